// The C entry points of the kit's layered-window services: each reaches the services of the window (or
// element) it names, and one the kit does not know answers 0 and changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "kit/exui.h"
#include "kit/kit.h"
#include "tests/windows/kit_test_support.h"

namespace {

using namespace kit_test;

// The window size the width and height entry points are checked against.
constexpr int kWidth = 200, kHeight = 100;

LONG ExStyle(HWND window) { return GetWindowLongW(window, GWL_EXSTYLE); }

// A window never attached to a host, and element ids 0, -1 and the largest int32 with nothing
// behind them.
TEST(KitEntryPointsOnOtherWindows, AnswerNothingAndChangeNothing) {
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

  // The setters are called on the plain window too; afterwards its extended style must be
  // unchanged and it must have no window region.
  const LONG style = ExStyle(plain);
  const kit::WindowDc screen(nullptr);
  exui_chuangkouzhilinshidc_kuozhanjiekou(plain, screen.get());
  exui_chuangkoushuaxinxianshi_kuozhanjiekou(plain);
  exui_chuangkouzhifenceng_kuozhanjiekou(plain, TRUE);
  EXPECT_EQ(ExStyle(plain), style);
  const kit::unique_hrgn region(CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(GetWindowRgn(plain, region.get()), ERROR) << "no region was given";
}

TEST(KitEntryPointsOnAHost, ReachItsServices) {
  TestWindow window(kWidth, kHeight, true);
  HWND hwnd = window.get();
  kit::Host* host = kit::Host::Attach(hwnd, {.settings = {.kind = kit::Kind::WindowSkin, .id = 1}});
  ASSERT_NE(host, nullptr);
  std::vector<HDC> pushes;
  // The observer records the source DC of each push, in order.
  host->SetPushObserver([&](HDC source) { pushes.push_back(source); });

  const std::int32_t element = exui_chuangkouquchuangkouexjubing_kuozhanjiekou(hwnd);
  EXPECT_EQ(element, host->element());
  EXPECT_EQ(exui_zujianqukuandu_kuozhanjiekou(element), kWidth);
  EXPECT_EQ(exui_zujianqugaodu_kuozhanjiekou(element), kHeight);
  EXPECT_EQ(exui_chuangkouquhuancundc_kuozhanjiekou(hwnd), host->scene_dc());
  EXPECT_EQ(exui_chuangkouquhuancuntuxing_kuozhanjiekou(hwnd), host->scene_graphics());
  EXPECT_EQ(exui_chuangkouquhuancunweitu_kuozhanjiekou(hwnd), host->scene_dib());

  // The layered switch and its answer, both ways.
  exui_chuangkouzhifenceng_kuozhanjiekou(hwnd, TRUE);
  EXPECT_TRUE(host->layered());
  EXPECT_EQ(exui_chuangkouqufenceng_kuozhanjiekou(hwnd), 1);
  // The temporary source, shown by the push until it is cleared.
  const MemoryPicture frame(kWidth, kHeight, kit::RowOrder::BottomUp);
  exui_chuangkouzhilinshidc_kuozhanjiekou(hwnd, frame.dc());
  // Cleared so only the push that follows is compared.
  pushes.clear();
  exui_chuangkoushuaxinxianshi_kuozhanjiekou(hwnd);
  EXPECT_EQ(pushes, std::vector<HDC>{frame.dc()});
  // Passing null clears the temporary source, so the next push shows the scene DC again.
  exui_chuangkouzhilinshidc_kuozhanjiekou(hwnd, nullptr);
  exui_chuangkoushuaxinxianshi_kuozhanjiekou(hwnd);
  EXPECT_EQ(pushes, (std::vector<HDC>{frame.dc(), host->scene_dc()}));
  exui_chuangkouzhifenceng_kuozhanjiekou(hwnd, FALSE);
  EXPECT_FALSE(host->layered());
  EXPECT_EQ(exui_chuangkouqufenceng_kuozhanjiekou(hwnd), 0);

  // After destruction the window and its element both answer 0 again.
  DestroyWindow(hwnd);
  EXPECT_EQ(exui_chuangkouquchuangkouexjubing_kuozhanjiekou(hwnd), 0);
  EXPECT_EQ(exui_zujianqukuandu_kuozhanjiekou(element), 0) << "the element went with its window";
}

}  // namespace
