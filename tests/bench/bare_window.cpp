// The floors for start-up timing.
//
// bare_window.exe: a bare Win32 program that opens an empty 387 x 262 window.
//
// gdiplus_floor.exe (built with FLOOR_GDIPLUS) and font_floor.exe (FLOOR_GDIPLUS and FLOOR_FONT): the same
// window, opened only after GDI+ has started and, for font_floor.exe, made one font of the face, size and
// weight of the title label. They show what GDI+ and text through GDI+ cost before anything is drawn.
// They take Quendrix's class name and carry a filled field with the folder field's id, so that
// startup_bench times them in Quendrix's place:
//
//   startup_bench font_floor.exe bare_window.exe [RUNS]
#include <windows.h>
#ifdef FLOOR_GDIPLUS
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>
#endif

namespace {

#ifdef FLOOR_GDIPLUS
constexpr wchar_t kClass[] = L"Quendrix";
#else
constexpr wchar_t kClass[] = L"QuendrixBare";
#endif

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

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  if (!PrepareGdiplus()) return 1;
  WNDCLASSW wc{};
  wc.lpfnWndProc = BareProc;
  wc.hInstance = instance;
  wc.lpszClassName = kClass;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  if (!RegisterClassW(&wc)) return 1;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - 387) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - 262) / 2;
  HWND w = CreateWindowExW(WS_EX_TOPMOST, kClass, kClass, WS_POPUP | WS_VISIBLE, x, y, 387, 262, nullptr,
                           nullptr, instance, nullptr);
  if (!w) return 1;
#ifdef FLOOR_GDIPLUS
  if (!CreateWindowExW(0, L"STATIC", L"filled", WS_CHILD, 0, 0, 1, 1, w,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(13)), instance, nullptr)) {
    return 1;
  }
#endif
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
