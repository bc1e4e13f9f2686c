// The floors for start-up and idle timing: what a window like Quendrix's costs with nothing of Quendrix
// around it. One source, four programs, each a step more than the one before:
//
// bare_window.exe: a bare Win32 program that opens an empty 387 x 262 window.
// gdiplus_floor.exe (FLOOR_GDIPLUS): the same window, opened only after GDI+ has started.
// font_floor.exe (FLOOR_GDIPLUS, FLOOR_FONT): ... and after one font of the title's face, size and weight.
// zoom_floor.exe (FLOOR_GDIPLUS, FLOOR_FONT, FLOOR_ZOOM): ... and opened with the zoom-and-fade-in that
//   Quendrix opens with, its 13 frames and their 10 ms pauses: each frame clears an off-screen picture,
//   blends an opaque picture of the window's size into it, pushes it to the layered window and dispatches
//   what waits. This is the floor Quendrix's start-up is measured against.
//
// Each takes Quendrix's class name and caption and, once ready (for zoom_floor after its last frame),
// carries a child with the folder field's id and a text, so that startup_bench and the idle benchmark
// treat it exactly as they treat Quendrix.
#include <windows.h>
#ifdef FLOOR_GDIPLUS
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>
#endif
#include "app/main_form.h"  // the folder field's id; nothing of Quendrix runs
#ifdef FLOOR_ZOOM
#include <algorithm>
#include <cstdint>

#include "effects/zoom_fade_plan.h"
#endif

namespace {

constexpr wchar_t kClass[] = L"Quendrix";
constexpr int kWidth = 387;
constexpr int kHeight = 262;
constexpr int kFolderFieldId = app::Id(app::Unit::FolderField);

LRESULT CALLBACK BareProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

bool PrepareGdiplus() {
#ifdef FLOOR_GDIPLUS
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
#endif
#ifdef FLOOR_FONT
  namespace flat = Gdiplus::DllExports;
  Gdiplus::GpFontFamily* family = nullptr;
  Gdiplus::GpFont* font = nullptr;
  if (flat::GdipCreateFontFamilyFromName(L"微软雅黑", nullptr, &family) != Gdiplus::Ok ||
      flat::GdipCreateFont(family, 15, Gdiplus::FontStyleBold, Gdiplus::UnitPixel, &font) != Gdiplus::Ok) {
    return false;
  }
#endif
  return true;
}

#ifdef FLOOR_ZOOM
// A 32-bit picture of the window's size in a memory DC, as the scene and the off-screen picture are,
// filled with one premultiplied ARGB colour.
struct Picture {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = nullptr;
  HGDIOBJ previous = nullptr;

  explicit Picture(std::uint32_t colour) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib == nullptr) return;
    previous = SelectObject(dc, dib);
    std::fill_n(static_cast<std::uint32_t*>(bits), kWidth * kHeight, colour);
  }
  ~Picture() {
    if (previous != nullptr) SelectObject(dc, previous);
    if (dib != nullptr) DeleteObject(dib);
    if (dc != nullptr) DeleteDC(dc);
  }
  bool ok() const { return dc != nullptr && dib != nullptr; }
};

// The show animation's frames on a layered window, paced as Quendrix paces them.
bool Zoom(HWND window) {
  // An opaque scene, as the skin mostly is: each frame shows it shrunk and faded, as Quendrix's frames do.
  const Picture scene(0xFF3060A0), offscreen(0);
  if (!scene.ok() || !offscreen.ok()) return false;
  Gdiplus::GpGraphics* graphics = nullptr;
  if (Gdiplus::DllExports::GdipCreateFromHDC(offscreen.dc, &graphics) != Gdiplus::Ok) return false;
  HDC screen = GetDC(window);
  ShowWindowAsync(window, SW_RESTORE);
  const auto p = effects::ChooseZoomFadeParameters(kWidth, kHeight, 0, 0);
  effects::ForEachZoomFadeFrame(
      effects::EffectMode::Show, kWidth, kHeight, p, [&](const effects::ZoomFadeFrame& f) {
        Gdiplus::DllExports::GdipGraphicsClear(graphics, 0);
        if (f.Draws()) {
          const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(f.alpha), 0};
          AlphaBlend(offscreen.dc, f.margin, f.margin, f.width, f.height, scene.dc, 0, 0, kWidth, kHeight,
                     blend);
        }
        SIZE size{kWidth, kHeight};
        POINT origin{0, 0};
        BLENDFUNCTION push{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        UpdateLayeredWindow(window, screen, nullptr, &size, offscreen.dc, &origin, 0, &push, ULW_ALPHA);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
          TranslateMessage(&msg);
          DispatchMessageW(&msg);
        }
        Sleep(p.delay);
      });
  ReleaseDC(window, screen);
  Gdiplus::DllExports::GdipDeleteGraphics(graphics);
  return true;
}
#endif

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  if (!PrepareGdiplus()) return 1;
  WNDCLASSW wc{};
  wc.lpfnWndProc = BareProc;
  wc.hInstance = instance;
  wc.lpszClassName = kClass;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  if (!RegisterClassW(&wc)) return 1;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2,
            y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
#ifdef FLOOR_ZOOM
  // Hidden and layered: the window appears with the animation's first frame.
  const DWORD ex_style = WS_EX_TOPMOST | WS_EX_LAYERED, style = WS_POPUP;
#else
  const DWORD ex_style = WS_EX_TOPMOST, style = WS_POPUP | WS_VISIBLE;
#endif
  HWND w = CreateWindowExW(ex_style, kClass, kClass, style, x, y, kWidth, kHeight, nullptr, nullptr, instance,
                           nullptr);
  if (!w) return 1;
#ifdef FLOOR_ZOOM
  if (!Zoom(w)) return 1;
#endif
  if (!CreateWindowExW(0, L"STATIC", L"filled", WS_CHILD, 0, 0, 1, 1, w,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFolderFieldId)), instance, nullptr)) {
    return 1;
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
