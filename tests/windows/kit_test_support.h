// Helpers of the kit's Windows tests: a host window like the runtime's, message pumping, pictures made
// in memory (PNG through GDI+, GIF written byte by byte), reading the scene picture, counting handles.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <winternl.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kit/dib.h"
#include "kit/handles.h"
#include "kit/kit.h"

namespace kit_test {

using Bytes = std::vector<std::uint8_t>;

// A top-level window as the runtime makes it: popup, topmost, its own proc turning Esc into WM_CLOSE.
class TestWindow {
 public:
  explicit TestWindow(int width = 387, int height = 262, bool visible = false) {
    static const ATOM atom = [] {
      WNDCLASSEXW window_class{};
      window_class.cbSize = sizeof(window_class);
      window_class.lpfnWndProc = Proc;
      window_class.hInstance = GetModuleHandleW(nullptr);
      window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      window_class.lpszClassName = L"QuendrixKitTest";
      return RegisterClassExW(&window_class);
    }();
    (void)atom;
    window_ = CreateWindowExW(WS_EX_TOPMOST, L"QuendrixKitTest", L"Quendrix", WS_POPUP | WS_MINIMIZEBOX, 20,
                              20, width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (visible && window_ != nullptr) ShowWindow(window_, SW_SHOWNOACTIVATE);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  ~TestWindow() {
    if (IsWindow(window_)) DestroyWindow(window_);
  }
  HWND get() const { return window_; }
  static int& destroyed_count() {
    static int count = 0;
    return count;
  }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_KEYDOWN && wparam == VK_ESCAPE) {
      PostMessageW(window, WM_CLOSE, 0, 0);
      return 0;
    }
    if (message == WM_DESTROY) ++destroyed_count();
    return DefWindowProcW(window, message, wparam, lparam);
  }
  HWND window_ = nullptr;
};

inline void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Dispatches messages until `done` holds or the time is up; true when it held.
inline bool PumpUntil(const std::function<bool()>& done, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    PumpMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

inline void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

inline LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

inline std::span<const std::uint8_t> Span(const Bytes& bytes) { return {bytes.data(), bytes.size()}; }

// A control of `kind` that covers a whole window of width × height: its skin, or a picture behind the rest.
inline kit::ControlArgs WholeWindow(kit::Kind kind, int id, int width, int height,
                                    const Bytes* picture = nullptr) {
  kit::ControlArgs args{.settings = {.kind = kind, .id = id, .width = width, .height = height}};
  if (picture != nullptr) args.pictures[0] = Span(*picture);
  return args;
}

bool StartGdiplus();

// A picture drawn with GDI+ and encoded in memory; `mime` is "image/png" or "image/jpeg".
Bytes EncodePicture(int width, int height, const std::function<void(Gdiplus::Graphics&)>& draw,
                    const wchar_t* mime = L"image/png");
inline Bytes SolidPng(int width, int height, Gdiplus::ARGB colour) {
  return EncodePicture(width, height, [colour](Gdiplus::Graphics& g) { g.Clear(Gdiplus::Color(colour)); });
}

// A GIF89a whose frames are each one colour, with the given delays in hundredths of a second.
struct GifFrame {
  std::uint32_t rgb;
  std::uint16_t delay_hundredths;
};
Bytes MakeGif(int width, int height, const std::vector<GifFrame>& frames);

// A 32-bit DIB section selected into a memory DC of its own, with its pixels at hand: the kit's own
// DIB set-up and owners.
class MemoryPicture {
 public:
  MemoryPicture(int width, int height, kit::RowOrder rows) : dc_(CreateCompatibleDC(nullptr)) {
    void* bits = nullptr;
    dib_ = kit::CreateDib32(dc_.get(), width, height, rows, &bits);
    if (!dib_) return;
    select_ = kit::SelectGuard(dc_.get(), dib_.get());
    bits_ = static_cast<std::uint32_t*>(bits);
  }
  bool ok() const { return bits_ != nullptr && select_.ok(); }
  HDC dc() const { return dc_.get(); }
  std::uint32_t* bits() const { return bits_; }

 private:
  // Declaration order is release order reversed: the DIB back out of the DC, the DIB, the DC.
  kit::unique_hdc dc_;
  kit::unique_hbitmap dib_;
  kit::SelectGuard select_;
  std::uint32_t* bits_ = nullptr;
};

// A top-down 32-bit copy of a DC's area, read through BitBlt so that the source's row order (which
// Wine does not report for top-down sections) does not matter. Pixels are premultiplied ARGB.
class Copy32 {
 public:
  Copy32(HDC source, int x, int y, int width, int height);
  explicit Copy32(kit::Host& host) : Copy32(host.scene_dc(), 0, 0, host.width(), host.height()) {}
  bool ok() const { return ok_; }
  std::uint32_t at(int x, int y) const { return bits()[y * width_ + x]; }
  std::uint32_t* bits() const { return picture_.bits(); }
  int width() const { return width_; }
  int height() const { return height_; }
  // How many pixels of the area match.
  int Count(int left, int top, int width, int height, const std::function<bool(std::uint32_t)>& match) const;

 private:
  int width_, height_;
  MemoryPicture picture_;
  bool ok_ = false;
};

// What a window shows, read back from its own DC.
class WindowDcPixels {
 public:
  explicit WindowDcPixels(HWND window) : dc_(window) {
    RECT rect{};
    GetClientRect(window, &rect);
    copy_ = std::make_unique<Copy32>(dc_.get(), 0, 0, rect.right, rect.bottom);
  }
  std::uint32_t at(int x, int y) const { return copy_->at(x, y); }

 private:
  kit::WindowDc dc_;
  std::unique_ptr<Copy32> copy_;
};

// A pixel of a host's scene picture, as stored (premultiplied ARGB).
std::uint32_t ScenePixel(kit::Host& host, int x, int y);
// A pixel of any DC, through a 32-bit copy, as premultiplied ARGB.
std::uint32_t DcPixel(HDC dc, int x, int y);

// Saves the host's scene picture as PNG; false on failure.
bool SaveScenePng(kit::Host& host, const std::wstring& path);

// Handles the process holds. GetGuiResources where the system implements it; under Wine, which
// answers 0, the live entries of the process's GDI handle table and the windows of this thread.
int LiveGdiObjects();
int LiveUserObjects();

}  // namespace kit_test
