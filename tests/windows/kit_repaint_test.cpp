// Repaints: a change is drawn into the window's picture and shown on screen over the changed control's
// rectangle only, with exactly the pixels that drawing the whole picture anew gives; the caret blinks on
// a timer of its own, and a window where nothing changes sets no timer at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "tests/windows/kit_test_support.h"

namespace {

using namespace kit_test;

constexpr int kWidth = 200, kHeight = 120;
constexpr std::uint32_t kMarker = 0xFF00FF;  // what the test paints on screen: the repaint paints over it
enum Id { kSkin = 1, kFrame, kAnimation, kOverlay, kTitle, kButton, kField, kFirstBlank };

// Window rectangles of the controls below.
constexpr RECT kAnimationArea{10, 10, 55, 55}, kTitleArea{40, 40, 170, 70}, kButtonArea{10, 75, 90, 105},
    kFieldArea{100, 75, 190, 105};

// A visible host, out of the way of other tests' windows, with controls that overlap: a frame over the
// top half, an animated picture on it under a half-transparent picture that reaches past the frame, a
// title half on the frame and half on the bare picture whose first letter reaches into the animated
// picture, a button with three faces and a field.
class Repaints : public ::testing::Test {
 protected:
  void SetUp() override {
    // The real pointer away from the window: over a control, it would light that control up.
    SetCursorPos(0, 0);
    SetWindowPos(window_.get(), nullptr, 1000, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    host_ = kit::Host::Attach(window_.get(), {.settings = {.kind = kit::Kind::WindowSkin, .id = kSkin}});
    ASSERT_NE(host_, nullptr);
    auto add = [&](kit::ControlArgs args) { ASSERT_TRUE(host_->AddControl(args)) << args.settings.id; };
    add({.settings = {.kind = kit::Kind::ShapeFrame, .id = kFrame, .width = kWidth, .height = 60},
         .pictures = {Span(panel_)}});
    add({.settings =
             {.kind = kit::Kind::PictureBox, .id = kAnimation, .x = 10, .y = 10, .width = 45, .height = 45},
         .pictures = {Span(animation_)}});
    add({.settings =
             {.kind = kit::Kind::PictureBox, .id = kOverlay, .x = 30, .y = 30, .width = 35, .height = 35},
         .pictures = {Span(overlay_)}});
    add({.settings = {.kind = kit::Kind::Label,
                      .id = kTitle,
                      .x = 40,
                      .y = 40,
                      .width = 130,
                      .height = 30,
                      .font = {L"微软雅黑", 15, true},
                      .text_colour = 0xFFFFFFFF},
         .text = L"Tavrel怀旧界面UI"});
    add({.settings = {.kind = kit::Kind::Button,
                      .id = kButton,
                      .x = 10,
                      .y = 75,
                      .width = 80,
                      .height = 30,
                      .font = {L"微软雅黑", 16, true},
                      .text_colour = 0xFFFFFFFF},
         .text = L"修改",
         .pictures = {Span(faces_[0]), Span(faces_[1]), Span(faces_[2])}});
    add({.settings = {.kind = kit::Kind::EditBox, .id = kField, .x = 100, .y = 75, .width = 90, .height = 30},
         .text = L"C:\\游戏"});
    host_->SetPushObserver([this](HDC) { ++pushes_; });
    ASSERT_TRUE(PumpUntil([&] { return pushes_ > 0; }, 2000)) << "the first frame is shown";
    PumpFor(300);  // the window's first events from the X server, which may repaint all of it
  }

  // Paints the marker over the whole window on screen, where the host's next repaint paints over it.
  void MarkScreen() {
    const kit::WindowDc screen(window_.get());
    const kit::UniqueHandle<HBRUSH, kit::close::GdiObject> marker(CreateSolidBrush(RGB(0xFF, 0x00, 0xFF)));
    const RECT all{0, 0, kWidth, kHeight};
    FillRect(screen.get(), &all, marker.get());
    GdiFlush();
  }

  // The window's picture drawn anew as a whole: a control that draws nothing, added over the whole
  // window, makes the next drawing cover all of it. Pumps until the screen has shown it.
  std::vector<std::uint32_t> WholePictureAnew() {
    EXPECT_TRUE(host_->AddControl(
        {.settings = {.kind = kit::Kind::Label, .id = next_blank_++, .width = kWidth, .height = kHeight}}));
    const Copy32 anew(*host_);
    pushes_ = 0;
    EXPECT_TRUE(PumpUntil([&] { return pushes_ > 0; }, 2000));
    return {anew.bits(), anew.bits() + kWidth * kHeight};
  }

  // Every pixel of the frame its own: a part of it drawn from the wrong place shows.
  Bytes panel_ = EncodePicture(120, 60, [](Gdiplus::Graphics& g) {
    Gdiplus::LinearGradientBrush fill(Gdiplus::Point(0, 0), Gdiplus::Point(120, 60),
                                      Gdiplus::Color(255, 40, 70, 120), Gdiplus::Color(255, 200, 30, 60));
    g.FillRectangle(&fill, 0, 0, 120, 60);
  });
  // Red for a second, then green for a minute: one change of frame while the test runs.
  Bytes animation_ = MakeGif(4, 4, {{0xC02020, 100}, {0x20C020, 6000}});
  Bytes overlay_ = SolidPng(8, 8, 0x804080FF);
  std::array<Bytes, 3> faces_{SolidPng(8, 8, 0xFFC62828), SolidPng(8, 8, 0xFF2E7D32),
                              SolidPng(8, 8, 0xFF1565C0)};
  TestWindow window_{kWidth, kHeight, true};
  kit::Host* host_ = nullptr;
  int pushes_ = 0;
  int next_blank_ = kFirstBlank;
};

TEST_F(Repaints, DrawAndShowOnlyTheChangedControlExactlyAsAWholeNewPicture) {
  HWND window = window_.get();
  RECT on_screen{};
  GetWindowRect(window, &on_screen);
  auto send_mouse = [&](UINT message, int x, int y) {
    // The real pointer goes there too, so that the window does not hear it has left.
    SetCursorPos(on_screen.left + x, on_screen.top + y);
    SendMessageW(window, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, At(x, y));
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    RECT area;  // what the change redraws: the changed control's rectangle
  };
  const Case cases[] = {
      {"the animated picture's next frame",
       [&] { EXPECT_TRUE(PumpUntil([&] { return host_->ActiveFrame(kAnimation) == 1; }, 3000)); },
       kAnimationArea},
      {"the mouse comes over the button", [&] { send_mouse(WM_MOUSEMOVE, 30, 90); }, kButtonArea},
      {"the button is pressed", [&] { send_mouse(WM_LBUTTONDOWN, 30, 90); }, kButtonArea},
      {"the button is released", [&] { send_mouse(WM_LBUTTONUP, 30, 90); }, kButtonArea},
      {"the mouse leaves the button", [&] { send_mouse(WM_MOUSEMOVE, 150, 20); }, kButtonArea},
      {"a text is written", [&] { host_->SetText(kTitle, L"请先选择游戏目录"); }, kTitleArea},
      {"the field takes the focus and shows its caret",
       [&] {
         SetFocus(window);
         send_mouse(WM_LBUTTONDOWN, 105, 90);
         send_mouse(WM_LBUTTONUP, 105, 90);
       },
       kFieldArea},
      {"the window loses the focus and the caret goes", [&] { SetFocus(nullptr); }, kFieldArea},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(host_->ActiveFrame(kAnimation), &c == &cases[0] ? 0 : 1) << "the test ran too slowly";
    MarkScreen();
    pushes_ = 0;
    c.change();
    ASSERT_TRUE(PumpUntil([&] { return pushes_ > 0; }, 2000)) << "the change is shown";

    const Copy32 picture(*host_);
    const WindowDcPixels shown(window);
    int wrong_inside = 0, wrong_outside = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t seen = shown.at(x, y) & 0xFFFFFF;
        if (PtInRect(&c.area, POINT{x, y})) {
          wrong_inside += seen != (picture.at(x, y) & 0xFFFFFF) ? 1 : 0;
        } else {
          wrong_outside += seen != kMarker ? 1 : 0;
        }
      }
    }
    EXPECT_EQ(wrong_inside, 0) << "pixels of the changed control that the screen does not show";
    EXPECT_EQ(wrong_outside, 0) << "pixels painted again outside the changed control";

    const std::vector<std::uint32_t> anew = WholePictureAnew();
    int differ = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (picture.at(x, y) != anew[y * kWidth + x] && differ++ < 5) {
          ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << picture.at(x, y)
                        << " drawn in part, " << anew[y * kWidth + x] << " drawn whole";
        }
      }
    }
    EXPECT_EQ(differ, 0);
  }
  EXPECT_EQ(ScenePixel(*host_, 12, 12), 0xFF20C020u) << "the animation's second frame";
}

// With the field focused, the caret shows and hides by itself: a pixel of its column in the field's
// vertical middle is seen dark and light in turn.
TEST_F(Repaints, TheCaretBlinksOnItsOwn) {
  const UINT blink = GetCaretBlinkTime();
  ASSERT_TRUE(blink != 0 && blink != INFINITE) << "this system blinks carets";
  SetFocus(window_.get());
  SendMessageW(window_.get(), WM_LBUTTONDOWN, MK_LBUTTON, At(101, 90));  // left of the text: caret 0
  SendMessageW(window_.get(), WM_LBUTTONUP, 0, At(101, 90));
  constexpr int kCaretX = 104, kMiddleY = 90;  // the field's left edge, border and padding, then the caret
  std::vector<bool> phases;
  pushes_ = 0;
  PumpUntil(
      [&] {
        if (pushes_ == 0) return false;
        pushes_ = 0;
        const bool dark = (ScenePixel(*host_, kCaretX, kMiddleY) & 0xFF) < 0x80;
        if (phases.empty() || phases.back() != dark) phases.push_back(dark);
        return phases.size() >= 4;
      },
      static_cast<int>(6 * blink));
  EXPECT_GE(phases.size(), 4u) << "shown, hidden, shown, hidden";
  EXPECT_EQ(phases.front(), true) << "the caret shows at once";
}

TEST(RepaintTimer, RunsOnlyWhileAChangeWaitsToBeShown) {
  TestWindow window(100, 60, true);
  kit::Host* host =
      kit::Host::Attach(window.get(), {.settings = {.kind = kit::Kind::WindowSkin, .id = kSkin}});
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(host->AddControl(
      {.settings = {.kind = kit::Kind::Label, .id = kTitle, .width = 100, .height = 60}, .text = L"标题"}));
  int pushes = 0;
  host->SetPushObserver([&](HDC) { ++pushes; });
  ASSERT_TRUE(PumpUntil([&] { return pushes > 0; }, 2000));
  PumpFor(100);
  auto timer_due = [&] {
    // Longer than the repaint interval: a running repaint timer would be due by now.
    Sleep(100);
    MSG msg;
    return PeekMessageW(&msg, window.get(), WM_TIMER, WM_TIMER, PM_NOREMOVE) != FALSE;
  };
  EXPECT_FALSE(timer_due()) << "nothing changed: no timer wakes the window";
  host->SetText(kTitle, L"另一个标题");
  EXPECT_TRUE(timer_due()) << "a change arms the repaint timer";
  pushes = 0;
  EXPECT_TRUE(PumpUntil([&] { return pushes > 0; }, 2000));
  PumpFor(50);
  EXPECT_FALSE(timer_due()) << "once shown, the timer stops again";
}

}  // namespace
