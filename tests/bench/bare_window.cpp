// The floor for start-up timing: a bare Win32 program that opens an empty 387 x 262 window.
#include <windows.h>

namespace {
LRESULT CALLBACK BareProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = BareProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"QuendrixBare";
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  if (!RegisterClassW(&wc)) return 1;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - 387) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - 262) / 2;
  HWND w = CreateWindowExW(WS_EX_TOPMOST, L"QuendrixBare", L"QuendrixBare", WS_POPUP | WS_VISIBLE, x, y, 387,
                           262, nullptr, nullptr, instance, nullptr);
  if (!w) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
