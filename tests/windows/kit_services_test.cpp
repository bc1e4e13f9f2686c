// The kit's layered-window services through their C entry points, as the window effect calls them.
#include <gtest/gtest.h>

#include <vector>

#include "kit/exui.h"
#include "kit/kit.h"
#include "tests/windows/kit_test_support.h"

namespace {

using namespace kit_test;

constexpr int kWidth = 200, kHeight = 100;
constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

LONG ExStyle(HWND window) { return GetWindowLongW(window, GWL_EXSTYLE); }

// A kit host whose whole picture is one red frame, with every push recorded.
class KitHost : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = kit::Host::Attach(window_.get(), {.kind = kit::Kind::WindowSkin, .id = 1});
    ASSERT_NE(host_, nullptr);
    ASSERT_TRUE(host_->AddControl({.kind = kit::Kind::ShapeFrame,
                                   .id = 2,
                                   .width = kWidth,
                                   .height = kHeight,
                                   .pictures = {Span(red_)}}));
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
  BlueFrame() {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    std::fill_n(static_cast<std::uint32_t*>(bits), kWidth * kHeight, kBlue);
  }
  ~BlueFrame() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

TEST(KitServicesOnOtherWindows, AnswerNothingAndChangeNothing) {
  TestWindow window(kWidth, kHeight);
  HWND plain = window.get();
  EXPECT_EQ(exui_chuangkouquchuangkouexjubing_kuozhanjiekou(plain), 0);
  EXPECT_EQ(exui_chuangkouquchuangkouexjubing_kuozhanjiekou(nullptr), 0);
  for (std::int32_t element : {0, -1, 0x7FFFFFFF}) {
    EXPECT_EQ(exui_zujianqukuandu_kuozhanjiekou(element), 0) << element;
    EXPECT_EQ(exui_zujianqugaodu_kuozhanjiekou(element), 0) << element;
  }
  EXPECT_EQ(exui_chuangkouquhuancundc_kuozhanjiekou(plain), nullptr);
  EXPECT_EQ(exui_chuangkouquhuancuntuxing_kuozhanjiekou(plain), nullptr);
  EXPECT_EQ(exui_chuangkouquhuancunweitu_kuozhanjiekou(plain), nullptr);
  EXPECT_EQ(exui_chuangkouqufenceng_kuozhanjiekou(plain), 0);

  const LONG style = ExStyle(plain);
  exui_chuangkouzhilinshidc_kuozhanjiekou(plain, GetDC(nullptr));
  exui_chuangkoushuaxinxianshi_kuozhanjiekou(plain);
  exui_chuangkouzhifenceng_kuozhanjiekou(plain, TRUE);
  EXPECT_EQ(ExStyle(plain), style);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(plain, region), ERROR) << "no region was given";
  DeleteObject(region);
}

TEST_F(KitHost, ReportsItsElementSizeAndPicture) {
  const std::int32_t element = exui_chuangkouquchuangkouexjubing_kuozhanjiekou(window_.get());
  ASSERT_GT(element, 0);
  EXPECT_EQ(exui_zujianqukuandu_kuozhanjiekou(element), kWidth);
  EXPECT_EQ(exui_zujianqugaodu_kuozhanjiekou(element), kHeight);

  HDC scene = exui_chuangkouquhuancundc_kuozhanjiekou(window_.get());
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(exui_chuangkouquhuancuntuxing_kuozhanjiekou(window_.get()), nullptr);
  HBITMAP dib = exui_chuangkouquhuancunweitu_kuozhanjiekou(window_.get());
  DIBSECTION section{};
  ASSERT_EQ(GetObjectW(dib, sizeof(section), &section), static_cast<int>(sizeof(section)));
  EXPECT_EQ(section.dsBm.bmWidth, kWidth);
  EXPECT_EQ(std::abs(section.dsBmih.biHeight), kHeight);
  EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
  EXPECT_EQ(GetCurrentObject(scene, OBJ_BITMAP), dib) << "the DIB is the one selected into the scene DC";
  EXPECT_EQ(DcPixel(scene, 10, 10), kRed);

  EXPECT_EQ(kit::Host::Attach(window_.get(), {}), nullptr) << "a window is a host once";
  // A second host gets an element of its own.
  TestWindow other(50, 40);
  ASSERT_NE(kit::Host::Attach(other.get(), {}), nullptr);
  const std::int32_t other_element = exui_chuangkouquchuangkouexjubing_kuozhanjiekou(other.get());
  EXPECT_NE(other_element, element);
  EXPECT_EQ(exui_zujianqukuandu_kuozhanjiekou(other_element), 50);

  DestroyWindow(window_.get());
  EXPECT_EQ(exui_chuangkouquchuangkouexjubing_kuozhanjiekou(window_.get()), 0);
  EXPECT_EQ(exui_zujianqukuandu_kuozhanjiekou(element), 0) << "the element went with its window";
}

TEST(KitServicesOnEmptyWindows, AHostWithoutSizeHasAnElementButNoPicture) {
  for (const SIZE size : {SIZE{0, 50}, SIZE{50, 0}}) {
    TestWindow window(size.cx, size.cy);
    ASSERT_NE(kit::Host::Attach(window.get(), {.kind = kit::Kind::WindowSkin, .id = 1}), nullptr);
    const std::int32_t element = exui_chuangkouquchuangkouexjubing_kuozhanjiekou(window.get());
    EXPECT_GT(element, 0);
    EXPECT_EQ(exui_zujianqukuandu_kuozhanjiekou(element), size.cx);
    EXPECT_EQ(exui_zujianqugaodu_kuozhanjiekou(element), size.cy);
    EXPECT_EQ(exui_chuangkouquhuancundc_kuozhanjiekou(window.get()), nullptr);
    exui_chuangkoushuaxinxianshi_kuozhanjiekou(window.get());  // nothing to show, nothing breaks
    PumpFor(50);
  }
}

TEST_F(KitHost, LayeredSwitchSetsStyleAndRoundedRegion) {
  HWND window = window_.get();
  host_->set_corner_radius(20);
  ASSERT_EQ(exui_chuangkouqufenceng_kuozhanjiekou(window), 0);

  exui_chuangkouzhifenceng_kuozhanjiekou(window, TRUE);
  EXPECT_EQ(exui_chuangkouqufenceng_kuozhanjiekou(window), 1);
  EXPECT_NE(ExStyle(window) & WS_EX_LAYERED, 0);
  EXPECT_EQ(pushes_.size(), 1u) << "switching on pushes once";
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(window, region), ERROR);
  RECT box{};
  GetRgnBox(region, &box);
  EXPECT_EQ(box.right, kWidth);
  EXPECT_EQ(box.bottom, kHeight);
  EXPECT_FALSE(PtInRegion(region, 1, 1)) << "a rounded corner";
  EXPECT_TRUE(PtInRegion(region, kWidth / 2, 1));
  EXPECT_TRUE(PtInRegion(region, kWidth - 1, kHeight / 2));

  exui_chuangkouzhifenceng_kuozhanjiekou(window, TRUE);
  EXPECT_EQ(pushes_.size(), 1u) << "on again does nothing";

  exui_chuangkouzhifenceng_kuozhanjiekou(window, FALSE);
  EXPECT_EQ(exui_chuangkouqufenceng_kuozhanjiekou(window), 0);
  EXPECT_EQ(ExStyle(window) & WS_EX_LAYERED, 0);
  EXPECT_EQ(pushes_.size(), 1u) << "switching off repaints without a push";
  ASSERT_NE(GetWindowRgn(window, region), ERROR) << "off keeps a rounded region too";
  EXPECT_FALSE(PtInRegion(region, 1, 1));
  DeleteObject(region);

  exui_chuangkouzhifenceng_kuozhanjiekou(window, FALSE);
  EXPECT_EQ(pushes_.size(), 1u) << "off again does nothing";
}

// Minimised while the effect runs, the window's rectangle is only its icon's: the switch back still
// gives the window a region of its whole size, so that all of it shows once it is restored.
TEST_F(KitHost, MinimisedDuringTheLayeredSwitchKeepsItsWholeRegion) {
  HWND window = window_.get();
  ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window));
  exui_chuangkouzhifenceng_kuozhanjiekou(window, TRUE);
  exui_chuangkoushuaxinxianshi_kuozhanjiekou(window);
  exui_chuangkouzhifenceng_kuozhanjiekou(window, FALSE);
  ShowWindow(window, SW_RESTORE);
  ASSERT_FALSE(IsIconic(window));
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(window, region), ERROR);
  RECT box{};
  GetRgnBox(region, &box);
  DeleteObject(region);
  EXPECT_EQ(box.right - box.left, kWidth);
  EXPECT_EQ(box.bottom - box.top, kHeight);
}

TEST_F(KitHost, PushShowsTheTemporarySourceUntilItIsCleared) {
  HWND window = window_.get();
  HDC scene = exui_chuangkouquhuancundc_kuozhanjiekou(window);
  BlueFrame frame;

  // Not layered: the push paints the window from the temporary source.
  exui_chuangkouzhilinshidc_kuozhanjiekou(window, frame.dc());
  exui_chuangkoushuaxinxianshi_kuozhanjiekou(window);
  ASSERT_FALSE(pushes_.empty());
  EXPECT_EQ(pushes_.back(), frame.dc());
  {
    WindowDcPixels shown(window);
    EXPECT_EQ(shown.at(kWidth / 2, kHeight / 2) & 0xFFFFFF, kBlue & 0xFFFFFF) << "painted from the frame";
  }

  // Layered: the push hands the temporary source to UpdateLayeredWindow.
  exui_chuangkouzhifenceng_kuozhanjiekou(window, TRUE);
  EXPECT_EQ(pushes_.back(), frame.dc());
  exui_chuangkoushuaxinxianshi_kuozhanjiekou(window);
  EXPECT_EQ(pushes_.back(), frame.dc());
  EXPECT_EQ(DcPixel(pushes_.back(), 5, 5), kBlue);

  // Cleared: the scene is shown again.
  exui_chuangkouzhilinshidc_kuozhanjiekou(window, nullptr);
  exui_chuangkoushuaxinxianshi_kuozhanjiekou(window);
  EXPECT_EQ(pushes_.back(), scene);
  EXPECT_EQ(DcPixel(pushes_.back(), 5, 5), kRed);
  exui_chuangkouzhifenceng_kuozhanjiekou(window, FALSE);
  EXPECT_EQ(pushes_.back(), scene);
  {
    WindowDcPixels shown(window);
    EXPECT_EQ(shown.at(kWidth / 2, kHeight / 2) & 0xFFFFFF, kRed & 0xFFFFFF) << "painted from the scene";
  }
}

TEST_F(KitHost, RepaintsFromItsTimerOnlyWhatChanged) {
  ASSERT_TRUE(host_->AddControl({.kind = kit::Kind::Label,
                                 .id = 3,
                                 .width = kWidth,
                                 .height = kHeight,
                                 .text = L"before",
                                 .font = {L"微软雅黑", 20, true},
                                 .text_colour = 0xFFFFFFFF}));
  PumpFor(100);
  pushes_.clear();
  PumpFor(200);
  EXPECT_TRUE(pushes_.empty()) << "ticks with nothing changed draw and push nothing";

  const std::uint32_t before =
      Copy32(*host_).Count(0, 0, kWidth, kHeight, [](std::uint32_t p) { return p != kRed; });
  ASSERT_TRUE(host_->SetText(3, L"after, a longer text"));
  EXPECT_TRUE(PumpUntil([&] { return !pushes_.empty(); }, 1000)) << "the next tick shows the new text";
  PumpFor(100);
  EXPECT_EQ(pushes_.size(), 1u);
  EXPECT_NE(Copy32(*host_).Count(0, 0, kWidth, kHeight, [](std::uint32_t p) { return p != kRed; }), before);
  EXPECT_EQ(host_->Text(3), L"after, a longer text");
}

}  // namespace
