// Owners for GDI, GDI+ and window-system handles, and guards for the paired calls of drawing code.
#pragma once

#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out of windows.h.
#include <objidl.h>
#include <gdiplus.h>

#include <utility>

namespace kit {

// One move-only owner per handle kind; the Close policy is the only thing that differs. A policy whose
// handle kind means "none" by something other than null (CreateFileW's INVALID_HANDLE_VALUE) says so
// with a static invalid().
template <typename T, typename Close>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(T handle) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  T get() const { return handle_; }
  explicit operator bool() const { return handle_ != None(); }
  // For out-parameters of creating calls: frees what is held and hands out the slot.
  T* put() {
    reset();
    return &handle_;
  }
  T release() { return std::exchange(handle_, None()); }
  void reset(T handle = None()) {
    if (handle_ != None()) Close{}(handle_);
    handle_ = handle;
  }

 private:
  static T None() {
    if constexpr (requires { Close::invalid(); }) {
      return Close::invalid();
    } else {
      return nullptr;
    }
  }
  T handle_ = None();
};

namespace close {
struct MemoryDc {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
struct GdiObject {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct Global {
  void operator()(HGLOBAL memory) const { GlobalFree(memory); }
};
struct Com {
  void operator()(IUnknown* object) const { object->Release(); }
};
struct GpImage {
  void operator()(Gdiplus::GpImage* image) const { Gdiplus::DllExports::GdipDisposeImage(image); }
};
struct GpGraphics {
  void operator()(Gdiplus::GpGraphics* graphics) const { Gdiplus::DllExports::GdipDeleteGraphics(graphics); }
};
struct GpFontFamily {
  void operator()(Gdiplus::GpFontFamily* family) const { Gdiplus::DllExports::GdipDeleteFontFamily(family); }
};
struct GpFont {
  void operator()(Gdiplus::GpFont* font) const { Gdiplus::DllExports::GdipDeleteFont(font); }
};
struct GpBrush {
  void operator()(Gdiplus::GpSolidFill* brush) const { Gdiplus::DllExports::GdipDeleteBrush(brush); }
};
struct GpStringFormat {
  void operator()(Gdiplus::GpStringFormat* format) const {
    Gdiplus::DllExports::GdipDeleteStringFormat(format);
  }
};
struct GpRegion {
  void operator()(Gdiplus::GpRegion* region) const { Gdiplus::DllExports::GdipDeleteRegion(region); }
};
struct GpImageAttributes {
  void operator()(Gdiplus::GpImageAttributes* attributes) const {
    Gdiplus::DllExports::GdipDisposeImageAttributes(attributes);
  }
};
}  // namespace close

using unique_hdc = UniqueHandle<HDC, close::MemoryDc>;  // memory DCs only; window DCs use WindowDc
using unique_hbitmap = UniqueHandle<HBITMAP, close::GdiObject>;
using unique_hrgn = UniqueHandle<HRGN, close::GdiObject>;
using unique_hglobal = UniqueHandle<HGLOBAL, close::Global>;
using unique_stream = UniqueHandle<IStream*, close::Com>;
using unique_gp_bitmap = UniqueHandle<Gdiplus::GpBitmap*, close::GpImage>;
using unique_gp_graphics = UniqueHandle<Gdiplus::GpGraphics*, close::GpGraphics>;
using unique_gp_font_family = UniqueHandle<Gdiplus::GpFontFamily*, close::GpFontFamily>;
using unique_gp_font = UniqueHandle<Gdiplus::GpFont*, close::GpFont>;
using unique_gp_brush = UniqueHandle<Gdiplus::GpSolidFill*, close::GpBrush>;
using unique_gp_string_format = UniqueHandle<Gdiplus::GpStringFormat*, close::GpStringFormat>;
using unique_gp_region = UniqueHandle<Gdiplus::GpRegion*, close::GpRegion>;
using unique_gp_image_attributes = UniqueHandle<Gdiplus::GpImageAttributes*, close::GpImageAttributes>;

// SelectObject, undone when the guard ends (or at reset()), unless release() leaves the object selected.
class SelectGuard {
 public:
  SelectGuard() = default;
  SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;
  SelectGuard(SelectGuard&& other) noexcept
      : dc_(std::exchange(other.dc_, nullptr)), previous_(std::exchange(other.previous_, nullptr)) {}
  SelectGuard& operator=(SelectGuard&& other) noexcept {
    if (this != &other) {
      reset();
      dc_ = std::exchange(other.dc_, nullptr);
      previous_ = std::exchange(other.previous_, nullptr);
    }
    return *this;
  }
  ~SelectGuard() { reset(); }
  bool ok() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }
  // What the DC held before, as SelectObject gave it.
  HGDIOBJ previous() const { return previous_; }

  // Puts the previous object back now.
  void reset() {
    if (dc_ != nullptr && ok()) SelectObject(dc_, previous_);
    dc_ = nullptr;
    previous_ = nullptr;
  }
  // Leaves the object selected for good.
  void release() {
    dc_ = nullptr;
    previous_ = nullptr;
  }

 private:
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// GetDC / ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// BeginPaint / EndPaint.
class PaintGuard {
 public:
  explicit PaintGuard(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
  PaintGuard(const PaintGuard&) = delete;
  PaintGuard& operator=(const PaintGuard&) = delete;
  ~PaintGuard() { EndPaint(window_, &paint_); }
  HDC dc() const { return dc_; }
  const RECT& area() const { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_ = nullptr;
};

// OpenClipboard / CloseClipboard.
class ClipboardGuard {
 public:
  explicit ClipboardGuard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ClipboardGuard(const ClipboardGuard&) = delete;
  ClipboardGuard& operator=(const ClipboardGuard&) = delete;
  ~ClipboardGuard() {
    if (open_) CloseClipboard();
  }
  bool open() const { return open_; }

 private:
  bool open_;
};

// GlobalLock / GlobalUnlock.
class GlobalLockGuard {
 public:
  explicit GlobalLockGuard(HGLOBAL memory) : memory_(memory), data_(GlobalLock(memory)) {}
  GlobalLockGuard(const GlobalLockGuard&) = delete;
  GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
  ~GlobalLockGuard() {
    if (data_ != nullptr) GlobalUnlock(memory_);
  }
  void* data() const { return data_; }

 private:
  HGLOBAL memory_;
  void* data_;
};

// Clips drawing to a rectangle within the clip already set (a control's inner area within the area
// being repainted), and puts the clip that was set back when the guard ends.
class ClipGuard {
 public:
  ClipGuard(Gdiplus::GpGraphics* graphics, const RECT& clip) : graphics_(graphics) {
    namespace flat = Gdiplus::DllExports;
    if (flat::GdipCreateRegion(previous_.put()) != Gdiplus::Ok ||
        flat::GdipGetClip(graphics, previous_.get()) != Gdiplus::Ok) {
      previous_.reset();
    }
    flat::GdipSetClipRectI(graphics, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top,
                           Gdiplus::CombineModeIntersect);
  }
  ClipGuard(const ClipGuard&) = delete;
  ClipGuard& operator=(const ClipGuard&) = delete;
  ~ClipGuard() {
    // Without a copy of the clip that was set, no clip is the nearest thing to it.
    if (previous_) {
      Gdiplus::DllExports::GdipSetClipRegion(graphics_, previous_.get(), Gdiplus::CombineModeReplace);
    } else {
      Gdiplus::DllExports::GdipResetClip(graphics_);
    }
  }

 private:
  Gdiplus::GpGraphics* graphics_;
  unique_gp_region previous_;
};

}  // namespace kit
