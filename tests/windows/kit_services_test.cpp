// The kit's layered-window services on a host: element, size and picture, the layered switch, the push
// and the temporary source it shows from.
#include <gtest/gtest.h>

#include <vector>

#include "kit/kit.h"
#include "tests/windows/kit_test_support.h"

namespace {

using namespace kit_test;

// Matches the frame and the blue picture, so every pixel of the window has one known colour.
constexpr int kWidth = 200, kHeight = 100;
// ARGB values with full alpha, compared whole or masked to their low 24 bits against what the
// screen shows.
constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// The extended style, read to see whether WS_EX_LAYERED is set.
LONG ExStyle(HWND window) { return GetWindowLongW(window, GWL_EXSTYLE); }

// A kit host whose whole picture is one red frame, with every push recorded.
class KitHost : public ::testing::Test {
 protected:
  // One ShapeFrame over the whole window stretches the 8 x 8 red PNG, so every scene pixel is
  // kRed.
  void SetUp() override {
    host_ = kit::Host::Attach(window_.get(), {.settings = {.kind = kit::Kind::WindowSkin, .id = 1}});
    ASSERT_NE(host_, nullptr);
    ASSERT_TRUE(host_->AddControl(
        {.settings = {.kind = kit::Kind::ShapeFrame, .id = 2, .width = kWidth, .height = kHeight},
         .pictures = {Span(red_)}}));
    // Records the DC each push shows from, so a test can tell the scene from the temporary source
    // by identity.
    host_->SetPushObserver([this](HDC source) { pushes_.push_back(source); });
  }

  Bytes red_ = SolidPng(8, 8, kRed);
  TestWindow window_{kWidth, kHeight, true};
  kit::Host* host_ = nullptr;
  std::vector<HDC> pushes_;
};

// A memory DC holding a blue picture of the window's size, standing in for the effect's frame.
class BlueFrame {
 public:
  // Every pixel is the same opaque blue, so the bottom-up row order does not change what any read
  // returns.
  BlueFrame() { std::fill_n(picture_.bits(), kWidth * kHeight, kBlue); }
  HDC dc() const { return picture_.dc(); }

 private:
  MemoryPicture picture_{kWidth, kHeight, kit::RowOrder::BottomUp};
};

// Only host windows have services, and the test expects none of these element numbers to name a
// host.
TEST_F(KitHost, OtherWindowsAndElementsHaveNoServices) {
  TestWindow plain(kWidth, kHeight);
  EXPECT_EQ(kit::ServicesOf(plain.get()), nullptr);
  EXPECT_EQ(kit::ServicesOf(nullptr), nullptr);
  for (const int element : {0, -1, host_->element() + 1}) {
    EXPECT_EQ(kit::Host::FromElement(element), nullptr) << element;
  }
}

TEST_F(KitHost, ReportsItsElementSizeAndPicture) {
  EXPECT_EQ(kit::ServicesOf(window_.get()), host_);
  const int element = host_->element();
  ASSERT_GT(element, 0);
  EXPECT_EQ(kit::Host::FromElement(element), host_);
  EXPECT_EQ(host_->width(), kWidth);
  EXPECT_EQ(host_->height(), kHeight);

  HDC scene = host_->scene_dc();
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(host_->scene_graphics(), nullptr);
  HBITMAP dib = host_->scene_dib();
  DIBSECTION section{};
  // GetObjectW returns the number of bytes it filled; a full DIBSECTION means the bitmap is a DIB
  // section.
  ASSERT_EQ(GetObjectW(dib, sizeof(section), &section), static_cast<int>(sizeof(section)));
  EXPECT_EQ(section.dsBm.bmWidth, kWidth);
  // A negative biHeight marks a top-down DIB, so only its size is compared.
  EXPECT_EQ(std::abs(section.dsBmih.biHeight), kHeight);
  EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
  EXPECT_EQ(GetCurrentObject(scene, OBJ_BITMAP), dib) << "the DIB is the one selected into the scene DC";
  // The red frame is already in the scene without any message pumping.
  EXPECT_EQ(DcPixel(scene, 10, 10), kRed);

  // A second Attach on the same window is refused; a new window with default arguments is
  // accepted.
  EXPECT_EQ(kit::Host::Attach(window_.get(), {}), nullptr) << "a window is a host once";
  // A second host gets an element of its own.
  TestWindow other(50, 40);
  const kit::Host* other_host = kit::Host::Attach(other.get(), {});
  ASSERT_NE(other_host, nullptr);
  EXPECT_NE(other_host->element(), element);
  EXPECT_EQ(other_host->width(), 50);

  // Destroying the window drops both its services and its element number.
  DestroyWindow(window_.get());
  EXPECT_EQ(kit::ServicesOf(window_.get()), nullptr);
  EXPECT_EQ(kit::Host::FromElement(element), nullptr) << "the element went with its window";
}

// With a zero width or height there is no scene DC, yet Push and the queued messages that PumpFor
// runs must still cause no failure.
TEST(KitServicesOnEmptyWindows, AHostWithoutSizeHasAnElementButNoPicture) {
  for (const SIZE size : {SIZE{0, 50}, SIZE{50, 0}}) {
    TestWindow window(size.cx, size.cy);
    kit::Host* host = kit::Host::Attach(window.get(), {.settings = {.kind = kit::Kind::WindowSkin, .id = 1}});
    ASSERT_NE(host, nullptr);
    EXPECT_GT(host->element(), 0);
    EXPECT_EQ(host->width(), size.cx);
    EXPECT_EQ(host->height(), size.cy);
    EXPECT_EQ(host->scene_dc(), nullptr);
    host->Push();  // nothing to show, nothing breaks
    PumpFor(50);
  }
}

TEST_F(KitHost, LayeredSwitchSetsStyleAndRoundedRegion) {
  HWND window = window_.get();
  // The radius is set first so that switching on shapes the region with it; 1, 1 falls outside a
  // corner of radius 20.
  host_->set_corner_radius(20);
  ASSERT_FALSE(host_->layered());

  host_->SetLayered(true);
  EXPECT_TRUE(host_->layered());
  EXPECT_NE(ExStyle(window) & WS_EX_LAYERED, 0);
  EXPECT_EQ(pushes_.size(), 1u) << "switching on pushes once";
  // GetWindowRgn copies into an existing region, so an empty one is made first; unique_hrgn
  // deletes it afterwards.
  const kit::unique_hrgn owned_region(CreateRectRgn(0, 0, 0, 0));
  const HRGN region = owned_region.get();
  ASSERT_NE(GetWindowRgn(window, region), ERROR);
  RECT box{};
  GetRgnBox(region, &box);
  EXPECT_EQ(box.right, kWidth);
  EXPECT_EQ(box.bottom, kHeight);
  EXPECT_FALSE(PtInRegion(region, 1, 1)) << "a rounded corner";
  EXPECT_TRUE(PtInRegion(region, kWidth / 2, 1));
  EXPECT_TRUE(PtInRegion(region, kWidth - 1, kHeight / 2));

  host_->SetLayered(true);
  EXPECT_EQ(pushes_.size(), 1u) << "on again does nothing";

  // Switching off repaints without recording a push and keeps the rounded region.
  host_->SetLayered(false);
  EXPECT_FALSE(host_->layered());
  EXPECT_EQ(ExStyle(window) & WS_EX_LAYERED, 0);
  EXPECT_EQ(pushes_.size(), 1u) << "switching off repaints without a push";
  ASSERT_NE(GetWindowRgn(window, region), ERROR) << "off keeps a rounded region too";
  EXPECT_FALSE(PtInRegion(region, 1, 1));

  host_->SetLayered(false);
  EXPECT_EQ(pushes_.size(), 1u) << "off again does nothing";
}

// Minimised while the effect runs, the window's rectangle is only its icon's: the switch back still
// gives the window a region of its whole size, so that all of it shows once it is restored.
TEST_F(KitHost, MinimisedDuringTheLayeredSwitchKeepsItsWholeRegion) {
  HWND window = window_.get();
  ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window));
  host_->SetLayered(true);
  host_->Push();
  host_->SetLayered(false);
  ShowWindow(window, SW_RESTORE);
  ASSERT_FALSE(IsIconic(window));
  // A raw region here, deleted by hand right after its box is read.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(window, region), ERROR);
  RECT box{};
  GetRgnBox(region, &box);
  DeleteObject(region);
  // The region is the whole window's size, not the minimised icon's.
  EXPECT_EQ(box.right - box.left, kWidth);
  EXPECT_EQ(box.bottom - box.top, kHeight);
}

TEST_F(KitHost, PushShowsTheTemporarySourceUntilItIsCleared) {
  HWND window = window_.get();
  HDC scene = host_->scene_dc();
  BlueFrame frame;

  // Not layered: the push paints the window from the temporary source.
  host_->SetTemporarySource(frame.dc());
  // With a temporary source set, the push reports that DC rather than the scene.
  host_->Push();
  ASSERT_FALSE(pushes_.empty());
  EXPECT_EQ(pushes_.back(), frame.dc());
  {
    // The screen read is kept inside its own scope, done before the window turns layered.
    WindowDcPixels shown(window);
    EXPECT_EQ(shown.at(kWidth / 2, kHeight / 2) & 0xFFFFFF, kBlue & 0xFFFFFF) << "painted from the frame";
  }

  // Layered: the push hands the temporary source to UpdateLayeredWindow.
  host_->SetLayered(true);
  EXPECT_EQ(pushes_.back(), frame.dc());
  host_->Push();
  EXPECT_EQ(pushes_.back(), frame.dc());
  // The recorded DC is the blue frame itself.
  EXPECT_EQ(DcPixel(pushes_.back(), 5, 5), kBlue);

  // Cleared: the scene is shown again.
  host_->SetTemporarySource(nullptr);
  // With the source cleared, pushes come from the scene DC again.
  host_->Push();
  EXPECT_EQ(pushes_.back(), scene);
  EXPECT_EQ(DcPixel(pushes_.back(), 5, 5), kRed);
  // Switching off records no push, so the last recorded source is still the scene, and the screen
  // is painted from it.
  host_->SetLayered(false);
  EXPECT_EQ(pushes_.back(), scene);
  {
    WindowDcPixels shown(window);
    EXPECT_EQ(shown.at(kWidth / 2, kHeight / 2) & 0xFFFFFF, kRed & 0xFFFFFF) << "painted from the scene";
  }
}

// A label over the whole window; after its first repaint settles, the recorded pushes are cleared
// so that idle ticks can be watched.
TEST_F(KitHost, RepaintsFromItsTimerOnlyWhatChanged) {
  ASSERT_TRUE(host_->AddControl({.settings = {.kind = kit::Kind::Label,
                                              .id = 3,
                                              .width = kWidth,
                                              .height = kHeight,
                                              .font = {L"微软雅黑", 20, true},
                                              .text_colour = 0xFFFFFFFF},
                                 .text = L"before"}));
  PumpFor(100);
  pushes_.clear();
  PumpFor(200);
  EXPECT_TRUE(pushes_.empty()) << "ticks with nothing changed draw and push nothing";

  // Pixels that are not red are the label's text, so a longer text changes their count.
  const std::uint32_t before =
      Copy32(*host_).Count(0, 0, kWidth, kHeight, [](std::uint32_t p) { return p != kRed; });
  ASSERT_TRUE(host_->SetText(3, L"after, a longer text"));
  EXPECT_TRUE(PumpUntil([&] { return !pushes_.empty(); }, 1000)) << "the next tick shows the new text";
  PumpFor(100);
  // The one change is shown by exactly one push.
  EXPECT_EQ(pushes_.size(), 1u);
  EXPECT_NE(Copy32(*host_).Count(0, 0, kWidth, kHeight, [](std::uint32_t p) { return p != kRed; }), before);
  EXPECT_EQ(host_->Text(3), L"after, a longer text");
}

}  // namespace
