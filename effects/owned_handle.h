// Owners for the GDI and GDI+ objects the effect makes, and a guard that puts a DC's previous object
// back. Each can also give its object up (release) when a run must leave it in place.
#pragma once

#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <utility>

namespace effects {

template <class Handle, auto Close>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }
  // Stops owning the object without closing it.
  Handle release() { return std::exchange(handle_, Handle{}); }
  void reset(Handle handle = Handle{}) {
    if (handle_ != Handle{}) Close(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_{};
};

namespace detail {
// The results of the closing calls are ignored: there is nothing left to do with an object that will
// not go away.
inline void DeleteDc(HDC dc) { DeleteDC(dc); }
inline void DeleteBitmap(HBITMAP bitmap) { DeleteObject(bitmap); }
inline void DeleteGraphics(Gdiplus::GpGraphics* graphics) {
  Gdiplus::DllExports::GdipDeleteGraphics(graphics);
}
}  // namespace detail

using UniqueHdc = UniqueHandle<HDC, &detail::DeleteDc>;
using UniqueHbitmap = UniqueHandle<HBITMAP, &detail::DeleteBitmap>;
using UniqueGraphics = UniqueHandle<Gdiplus::GpGraphics*, &detail::DeleteGraphics>;

// SelectObject(dc, object) now, SelectObject(dc, previous) when the guard ends.
class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;
  ~SelectGuard() { reset(); }

  HGDIOBJ previous() const { return previous_; }
  // Puts the previous object back now.
  void reset() {
    if (dc_ != nullptr) SelectObject(std::exchange(dc_, nullptr), previous_);
  }
  // Leaves the object selected.
  void release() { dc_ = nullptr; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace effects
