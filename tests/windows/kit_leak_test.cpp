// A host window's whole life, with every kind of control, leaves no GDI or USER handle behind.
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "tests/windows/kit_test_support.h"

namespace {

using namespace kit_test;

void HostLife(const Bytes& png, const Bytes& gif) {
  TestWindow window(387, 262, true);
  kit::Host* host = kit::Host::Attach(
      window.get(), {.settings = {.kind = kit::Kind::WindowSkin, .id = 1}, .text = L"skin"});
  ASSERT_NE(host, nullptr);
  const kit::Font font{L"微软雅黑", 15, true};
  ASSERT_TRUE(
      host->AddControl({.settings = {.kind = kit::Kind::ShapeFrame, .id = 2, .width = 385, .height = 260},
                        .pictures = {Span(png)}}));
  ASSERT_TRUE(host->AddControl(
      {.settings = {.kind = kit::Kind::PictureBox, .id = 3, .parent_id = 2, .width = 45, .height = 45},
       .pictures = {Span(gif)}}));
  ASSERT_TRUE(host->AddControl({.settings = {.kind = kit::Kind::Label,
                                             .id = 4,
                                             .parent_id = 2,
                                             .x = 50,
                                             .width = 200,
                                             .height = 40,
                                             .font = font,
                                             .text_colour = 0xFFFFFFFF},
                                .text = L"标签"}));
  ASSERT_TRUE(host->AddControl({.settings = {.kind = kit::Kind::EditBox,
                                             .id = 5,
                                             .parent_id = 2,
                                             .y = 60,
                                             .width = 250,
                                             .height = 30,
                                             .input_mode = kit::InputMode::ReadOnly},
                                .text = L"C:\\目录"}));
  ASSERT_TRUE(host->AddControl({.settings = {.kind = kit::Kind::Button,
                                             .id = 6,
                                             .parent_id = 2,
                                             .y = 100,
                                             .width = 120,
                                             .height = 40,
                                             .font = font},
                                .text = L"修改",
                                .pictures = {Span(png), Span(png), Span(png)},
                                .on_click = [] {}}));
  ASSERT_TRUE(host->AddControl({.settings = {.kind = kit::Kind::SuperButton,
                                             .id = 7,
                                             .parent_id = 2,
                                             .y = 150,
                                             .width = 32,
                                             .height = 32,
                                             .font = font},
                                .text = L"X",
                                .pictures = {Span(png)},
                                .icon = Span(png)}));
  HWND hwnd = window.get();
  // Exercise what allocates: timers, hover and press, caret, the layered switch and pushes.
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, At(20, 120));
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 120));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, At(20, 120));
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 75));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, At(20, 75));
  host->SetText(4, L"另一段文字");
  PumpFor(120);
  host->set_corner_radius(8);
  host->SetLayered(true);
  host->Push();
  host->SetLayered(false);
  PumpFor(50);
}

TEST(HostLifetime, LeavesNoGdiOrUserHandleBehind) {
  const Bytes png = SolidPng(16, 16, 0xFF336699);
  const Bytes gif = MakeGif(4, 4, {{0xFF0000, 2}, {0x00FF00, 2}});
  // The first life warms up what the process keeps once: GDI+, the font lookup, window classes.
  HostLife(png, gif);
  PumpFor(50);
  const int gdi_before = LiveGdiObjects(), user_before = LiveUserObjects();
  ASSERT_GT(gdi_before, 0) << "the count sees this process's objects";
  for (int life = 0; life < 3; ++life) HostLife(png, gif);
  // Wine frees some objects of a destroyed window when it gets to the window's pending X events: give
  // it time on a busy machine. A real leak never comes back down.
  for (int wait = 0; wait < 40 && (LiveGdiObjects() != gdi_before || LiveUserObjects() != user_before);
       ++wait)
    PumpFor(50);
  EXPECT_EQ(LiveGdiObjects(), gdi_before);
  EXPECT_EQ(LiveUserObjects(), user_before);
}

TEST(HostLifetime, TheCountSeesALeak) {
  // The measure itself: one brush and one window more are counted.
  const int gdi_before = LiveGdiObjects(), user_before = LiveUserObjects();
  const kit::UniqueHandle<HBRUSH, kit::close::GdiObject> brush(CreateSolidBrush(RGB(1, 2, 3)));
  TestWindow window(10, 10);
  EXPECT_EQ(LiveGdiObjects(), gdi_before + 1);
  EXPECT_GT(LiveUserObjects(), user_before);
}

}  // namespace
