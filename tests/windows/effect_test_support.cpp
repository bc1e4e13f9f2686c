/*
 * Test helpers for the window-effect tests: reading the 32-bit picture selected into a device
 * context, a kit-hosted popup window showing a painted picture, a plain window the kit does not
 * know, and a timeline that logs pushes and layered-style flips. A Timeline reaches its hook
 * callback through one global pointer, so only one can be live at a time; its destructor removes
 * both the push observer and the hook.
 */
#include "effect_test_support.h"

#include <gtest/gtest.h>

namespace effect_test {

namespace {

const wchar_t kHostClass[] = L"QuendrixEffectTestHost";

void RegisterHostClass() {
  // The static initializer registers the class once per process; later calls only re-check the
  // stored result.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kHostClass;
    return RegisterClassExW(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
}

Timeline* g_timeline = nullptr;

}  // namespace

bool ReadPicture(HDC dc, Picture& out) {
  // Flushes pending GDI drawing so the bitmap bits are current before they are read.
  GdiFlush();
  const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  BITMAP header{};
  // Returns false without touching out when no bitmap is selected or it is not 32 bits per pixel.
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof(header), &header) != sizeof(header) ||
      header.bmBitsPixel != 32) {
    return false;
  }
  out.width = header.bmWidth;
  out.height = header.bmHeight;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  // Asked for top-down rows: GetObject does not tell a top-down DIB section from a bottom-up one.
  BITMAPINFO info = kit::Dib32Info(out.width, out.height, kit::RowOrder::TopDown);
  // Succeeds only when GetDIBits copies every row.
  return GetDIBits(dc, bitmap, 0, static_cast<UINT>(out.height), out.pixels.data(), &info, DIB_RGB_COLORS) ==
         out.height;
}

HostWindow::HostWindow(int width, int height)
    : png_(kit_test::EncodePicture(width, height, [&](Gdiplus::Graphics& g) {
        // Every colour has alpha 0xFF, so the whole picture is opaque, which the frame checks rely
        // on.
        g.Clear(Gdiplus::Color(0xFF3060A0));
        Gdiplus::SolidBrush yellow(Gdiplus::Color(0xFFF0C040)), green(Gdiplus::Color(0xFF40A060));
        g.FillRectangle(&yellow, 20, 20, width / 3, height / 3);
        g.FillRectangle(&green, width / 2, height / 2, width / 3, height / 4);
      })) {
  RegisterHostClass();
  EXPECT_FALSE(png_.empty());
  window_ = CreateWindowExW(0, kHostClass, L"Quendrix effect test", WS_POPUP, 100, 100, width, height,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  EXPECT_NE(window_, nullptr);
  host_ = kit::Host::Attach(window_, kit_test::WholeWindow(kit::Kind::WindowSkin, 1, width, height));
  EXPECT_NE(host_, nullptr);
  // Without a host no control is added; the destructor still destroys the window.
  if (host_ == nullptr) return;
  EXPECT_TRUE(host_->AddControl(kit_test::WholeWindow(kit::Kind::PictureBox, 2, width, height, &png_)));
}

HostWindow::~HostWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

bool HostWindow::layered_style() const { return (GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

HWND CreatePlainWindow() {
  RegisterHostClass();
  return CreateWindowExW(0, kHostClass, L"not a kit window", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

Timeline::Timeline(HostWindow& host) : host_(host), scene_dc_(host.host().scene_dc()) {
  g_timeline = this;
  hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &Timeline::HookProc, nullptr, GetCurrentThreadId());
  EXPECT_NE(hook_, nullptr);
  host_.host().SetPushObserver([this](HDC source) {
    push_sources_.push_back(source);
    // Any source other than the host's scene DC is logged as the off-screen picture.
    Add(source == scene_dc_ ? "push scene" : "push offscreen");
  });
}

Timeline::~Timeline() {
  host_.host().SetPushObserver(nullptr);
  if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  g_timeline = nullptr;
}

LRESULT CALLBACK Timeline::HookProc(int code, WPARAM wparam, LPARAM lparam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);
  // Only extended-style changes on the host window are examined; for example, an old style without
  // WS_EX_LAYERED and a new one with it logs "layered on".
  if (code == HC_ACTION && g_timeline != nullptr && message->hwnd == g_timeline->host_.window() &&
      message->message == WM_STYLECHANGED && message->wParam == static_cast<WPARAM>(GWL_EXSTYLE)) {
    const auto* change = reinterpret_cast<const STYLESTRUCT*>(message->lParam);
    const bool was = (change->styleOld & WS_EX_LAYERED) != 0;
    const bool is = (change->styleNew & WS_EX_LAYERED) != 0;
    if (was != is) g_timeline->Add(is ? "layered on" : "layered off");
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace effect_test
