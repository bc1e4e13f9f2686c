// Clicks on buttons and super buttons, driven by synthesised mouse messages.
#include <gtest/gtest.h>

#include <map>

#include "kit/kit.h"
#include "tests/windows/kit_test_support.h"

namespace {

using namespace kit_test;

// Opaque ARGB words, so Face can compare a scene pixel with them directly; each button gets solid
// pictures of these colours in the order normal, over, pressed, so the colour read back shows
// which face is drawn.
constexpr std::uint32_t kNormal = 0xFFC62828, kOver = 0xFF2E7D32, kPressed = 0xFF1565C0;
// Ids of the host and its controls; the button ids are also the keys of clicks_, so a test can
// tell which control fired.
enum Id { kSkin = 1, kFrame, kButton, kOther, kEdge, kSuper };

// A 200 × 100 host: a button, a second button, one reaching past the right edge, and a super button.
class Clicks : public ::testing::Test {
 protected:
  // Child controls are placed relative to kFrame, which sits at 10,10 in the window: kButton at
  // 10,10 inside the frame covers window columns 20..79 and rows 20..49.
  void SetUp() override {
    host_ = kit::Host::Attach(window_.get(), {.settings = {.kind = kit::Kind::WindowSkin, .id = kSkin}});
    ASSERT_NE(host_, nullptr);
    ASSERT_TRUE(host_->AddControl(
        {.settings =
             {.kind = kit::Kind::ShapeFrame, .id = kFrame, .x = 10, .y = 10, .width = 180, .height = 80},
         .pictures = {Span(panel_)}}));
    // Each on_click captures its own id by value, so a click counts only under the control that
    // fired; the lambda hands back AddControl's result for the ASSERTs below.
    auto button = [&](int id, kit::Kind kind, int x, int y, int width) {
      return host_->AddControl(
          {.settings =
               {.kind = kind, .id = id, .parent_id = kFrame, .x = x, .y = y, .width = width, .height = 30},
           .text = L"按钮",
           .pictures = {Span(faces_[0]), Span(faces_[1]), Span(faces_[2])},
           .on_click = [this, id] { ++clicks_[id]; }});
    };
    ASSERT_TRUE(button(kButton, kit::Kind::Button, 10, 10, 60));
    ASSERT_TRUE(button(kOther, kit::Kind::Button, 80, 10, 60));
    // Frame x 10 plus 150 puts the left edge at window column 160; 60 wide reaches 219, so only
    // columns 160..199 are visible in the 200-wide window.
    ASSERT_TRUE(
        button(kEdge, kit::Kind::Button, 150, 50, 60));  // window columns 160..219; the window ends at 199
    ASSERT_TRUE(button(kSuper, kit::Kind::SuperButton, 10, 45, 60));
  }

  // Only the press carries MK_LBUTTON; later moves and the release send 0, so the held state the
  // tests expect during a drag comes from the press the kit recorded, not from the message's key
  // flags.
  void Send(UINT message, int x, int y) {
    SendMessageW(window_.get(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, At(x, y));
  }
  std::uint32_t Face(int x, int y) { return ScenePixel(*host_, x, y); }

  Bytes panel_ = SolidPng(8, 8, 0xFF404040);
  std::array<Bytes, 3> faces_{SolidPng(8, 8, kNormal), SolidPng(8, 8, kOver), SolidPng(8, 8, kPressed)};
  TestWindow window_{200, 100};
  kit::Host* host_ = nullptr;
  std::map<int, int> clicks_;
};

// Window points: kButton covers 20..79 × 20..49, kOther 90..149, kEdge 160..219 × 60..89,
// kSuper 20..79 × 55..84.
TEST_F(Clicks, FireOnceOnlyWhenReleasedOverTheControlThatTookThePress) {
  // One press-and-release gesture and the control expected to fire for it.
  struct Case {
    const char* what;
    POINT press, release;
    int button;  // the one that should fire, 0 for none
  };
  // Worked case: pressing at 170,70 is inside kEdge, but releasing at 210,70 lies in kEdge's
  // rectangle past the window's last column 199, so nothing fires; 195,70 to 198,80 stays on the
  // visible columns and fires kEdge once.
  const Case cases[] = {
      {"press and release on a button", {30, 30}, {60, 40}, kButton},
      {"press and release on a super button", {30, 60}, {30, 60}, kSuper},
      {"release outside every control", {30, 30}, {5, 5}, 0},
      {"release on another button", {30, 30}, {100, 30}, 0},
      {"press elsewhere, release on the button", {5, 5}, {30, 30}, 0},
      {"release on the button's part outside the window", {170, 70}, {210, 70}, 0},
      {"press and release on the visible part of a button leaving the window", {195, 70}, {198, 80}, kEdge},
  };
  // Each case moves to the press point first, as a real mouse would, so hover is set before the
  // press arrives.
  for (const Case& c : cases) {
    clicks_.clear();
    Send(WM_MOUSEMOVE, c.press.x, c.press.y);
    Send(WM_LBUTTONDOWN, c.press.x, c.press.y);
    Send(WM_MOUSEMOVE, c.release.x, c.release.y);
    Send(WM_LBUTTONUP, c.release.x, c.release.y);
    // Summing every control's count catches a second control firing as well as the expected one.
    int fired = 0;
    for (const auto& [id, count] : clicks_) fired += count;
    if (c.button != 0) {
      EXPECT_EQ(clicks_[c.button], 1) << c.what;
      EXPECT_EQ(fired, 1) << c.what;
    } else {
      EXPECT_EQ(fired, 0) << c.what;
    }
  }
}

TEST_F(Clicks, FacesFollowTheMouseAndTheButton) {
  EXPECT_EQ(Face(30, 30), kNormal);
  Send(WM_MOUSEMOVE, 30, 30);
  EXPECT_EQ(Face(30, 30), kOver);
  Send(WM_LBUTTONDOWN, 30, 30);
  EXPECT_EQ(Face(30, 30), kPressed);
  // While held, leaving the button shows the normal face rather than the over face.
  Send(WM_MOUSEMOVE, 5, 5);
  EXPECT_EQ(Face(30, 30), kNormal) << "dragged off while held";
  Send(WM_MOUSEMOVE, 100, 30);
  EXPECT_EQ(Face(100, 30), kNormal) << "another button does not light up while one is held";
  Send(WM_MOUSEMOVE, 35, 30);
  EXPECT_EQ(Face(30, 30), kPressed) << "back on it, still held";
  Send(WM_LBUTTONUP, 35, 30);
  EXPECT_EQ(Face(30, 30), kOver);
  EXPECT_EQ(clicks_[kButton], 1);
  Send(WM_MOUSEMOVE, 5, 5);
  EXPECT_EQ(Face(30, 30), kNormal);
}

// The thief window only supplies a handle for WM_CAPTURECHANGED's lParam; after the cancelled
// press a release on the button fires nothing, and since the mouse is still over it the over face
// shows.
TEST_F(Clicks, LosingTheCaptureCancelsThePress) {
  Send(WM_LBUTTONDOWN, 30, 30);
  TestWindow thief(10, 10);
  SendMessageW(window_.get(), WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(thief.get()));
  Send(WM_LBUTTONUP, 30, 30);
  EXPECT_EQ(clicks_[kButton], 0);
  EXPECT_EQ(Face(30, 30), kOver);
}

// The handler dispatches messages and destroys the window before the click returns to the kit, so
// the kit must not reach the freed host afterwards; the element id is read up front because the
// host is gone by the end.
TEST(ClickHandlers, MayPumpMessagesAndDestroyTheWindow) {
  TestWindow window(200, 100);
  HWND hwnd = window.get();
  kit::Host* host = kit::Host::Attach(hwnd, {.settings = {.kind = kit::Kind::WindowSkin, .id = 1}});
  ASSERT_NE(host, nullptr);
  const int element = host->element();
  const Bytes face = SolidPng(8, 8, kNormal);
  int runs = 0;
  std::wstring seen_during_wait;
  ASSERT_TRUE(host->AddControl(
      {.settings = {.kind = kit::Kind::Label, .id = 2, .width = 100, .height = 20}, .text = L"title"}));
  ASSERT_TRUE(host->AddControl(
      {.settings = {.kind = kit::Kind::Button, .id = 3, .x = 20, .y = 40, .width = 60, .height = 30},
       .pictures = {Span(face)},
       .on_click = [&] {
         ++runs;
         // Like the notice: write a text, keep dispatching, then end the window from
         // inside the handler.
         host->SetText(2, L"请先选择游戏目录");
         // Messages are dispatched while the handler still runs, so the kit is re-entered in the
         // middle of a click.
         PumpFor(100);
         seen_during_wait = host->Text(2);
         DestroyWindow(hwnd);
       }}));
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(30, 50));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, At(30, 50));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen_during_wait, L"请先选择游戏目录");
  EXPECT_FALSE(IsWindow(hwnd));
  // After destruction neither the window handle nor the element id finds a host any more.
  EXPECT_EQ(kit::Host::From(hwnd), nullptr);
  EXPECT_EQ(kit::Host::FromElement(element), nullptr);
}

}  // namespace
