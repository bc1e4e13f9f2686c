// What GDI+ alone costs at start-up: the bare window of bare_window.cpp, opened only after GDI+ has
// started (gdiplus_floor.exe) and, built with FLOOR_FONT, made one font of the face, size and weight of
// the title label (font_floor.exe). The window takes Quendrix's class name and carries a filled field
// with the folder field's id, so that startup_bench times it in Quendrix's place:
//
//   startup_bench font_floor.exe bare_window.exe [RUNS]
#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

namespace {
LRESULT CALLBACK FloorProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 1;
#ifdef FLOOR_FONT
  namespace flat = Gdiplus::DllExports;
  Gdiplus::GpFontFamily* family = nullptr;
  Gdiplus::GpFont* font = nullptr;
  if (flat::GdipCreateFontFamilyFromName(L"微软雅黑", nullptr, &family) != Gdiplus::Ok ||
      flat::GdipCreateFont(family, 15, Gdiplus::FontStyleBold, Gdiplus::UnitPixel, &font) != Gdiplus::Ok) {
    return 1;
  }
#endif

  WNDCLASSW wc{};
  wc.lpfnWndProc = FloorProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"Quendrix";
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  if (!RegisterClassW(&wc)) return 1;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - 387) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - 262) / 2;
  HWND w = CreateWindowExW(WS_EX_TOPMOST, L"Quendrix", L"Quendrix", WS_POPUP | WS_VISIBLE, x, y, 387, 262,
                           nullptr, nullptr, instance, nullptr);
  if (!w || !CreateWindowExW(0, L"STATIC", L"filled", WS_CHILD, 0, 0, 1, 1, w,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(13)), instance, nullptr)) {
    return 1;
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
