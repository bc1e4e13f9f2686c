#include "effect_test_support.h"

#include "opaque_png.h"

#include <gtest/gtest.h>

namespace effect_test {

namespace {

// One entry of the GDI handle table as Wine lays it out (the 64-bit layout of Windows, for every
// architecture): an entry is in use while its type byte is not 0.
struct GdiHandleEntry {
  std::uint64_t object;
  std::uint32_t owner;
  std::uint16_t unique;
  std::uint8_t type;
  std::uint8_t flags;
  std::uint64_t user;
};
static_assert(sizeof(GdiHandleEntry) == 24);
constexpr int kGdiHandleCount = 0x10000;

int CountGdiTableEntries() {
  using GetPeb = void*(WINAPI*)();
  const auto get_peb = reinterpret_cast<GetPeb>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetCurrentPeb")));
  if (get_peb == nullptr) return -1;
  const auto* peb = static_cast<const BYTE*>(get_peb());
  // PEB::GdiSharedHandleTable
  const auto* table = *reinterpret_cast<GdiHandleEntry* const*>(peb + (sizeof(void*) == 8 ? 0xF8 : 0x94));
  if (table == nullptr) return -1;
  int in_use = 0;
  for (int i = 0; i < kGdiHandleCount; ++i) in_use += table[i].type != 0 ? 1 : 0;
  return in_use;
}

const wchar_t kHostClass[] = L"QuendrixEffectTestHost";

void RegisterHostClass() {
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

int GdiObjectCount() {
  SetLastError(0);
  const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (count != 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return static_cast<int>(count);
  return CountGdiTableEntries();
}

bool ReadPicture(HDC dc, Picture& out) {
  GdiFlush();
  const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  BITMAP header{};
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof(header), &header) != sizeof(header) ||
      header.bmBitsPixel != 32) {
    return false;
  }
  out.width = header.bmWidth;
  out.height = header.bmHeight;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  // Asked for top-down rows: GetObject does not tell a top-down DIB section from a bottom-up one.
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), out.width, -out.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  return GetDIBits(dc, bitmap, 0, static_cast<UINT>(out.height), out.pixels.data(), &info, DIB_RGB_COLORS) ==
         out.height;
}

HostWindow::HostWindow(int width, int height) : png_(OpaquePng(width, height)) {
  RegisterHostClass();
  EXPECT_FALSE(png_.empty());
  window_ = CreateWindowExW(0, kHostClass, L"Quendrix effect test", WS_POPUP, 100, 100, width, height,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  EXPECT_NE(window_, nullptr);
  kit::ControlArgs skin;
  skin.kind = kit::Kind::WindowSkin;
  skin.id = 1;
  skin.width = width;
  skin.height = height;
  host_ = kit::Host::Attach(window_, skin);
  EXPECT_NE(host_, nullptr);
  if (host_ == nullptr) return;
  kit::ControlArgs picture;
  picture.kind = kit::Kind::PictureBox;
  picture.id = 2;
  picture.width = width;
  picture.height = height;
  picture.pictures[0] = png_;
  EXPECT_TRUE(host_->AddControl(picture));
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
