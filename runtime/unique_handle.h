// Move-only owners for the Win32 handles the runtime keeps, one type per handle kind.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <shlobj.h>

#include <utility>

namespace rt {

template <class Traits>
class UniqueHandle {
 public:
  using pointer = typename Traits::pointer;

  UniqueHandle() noexcept = default;
  explicit UniqueHandle(pointer value) noexcept : value_(value) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  pointer get() const noexcept { return value_; }
  explicit operator bool() const noexcept { return value_ != Traits::invalid(); }
  pointer release() noexcept { return std::exchange(value_, Traits::invalid()); }
  void reset(pointer value = Traits::invalid()) noexcept {
    const pointer old = std::exchange(value_, value);
    if (old != Traits::invalid()) Traits::close(old);
  }
  // For out-parameters: frees what is held and hands out the slot.
  pointer* put() noexcept {
    reset();
    return &value_;
  }

 private:
  pointer value_ = Traits::invalid();
};

namespace handle_traits {

struct File {  // CreateFileW: INVALID_HANDLE_VALUE when none
  using pointer = HANDLE;
  static pointer invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void close(pointer h) noexcept { CloseHandle(h); }
};
struct Kernel {  // events, threads: nullptr when none
  using pointer = HANDLE;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer h) noexcept { CloseHandle(h); }
};
struct Key {
  using pointer = HKEY;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer h) noexcept { RegCloseKey(h); }
};
struct WaveOut {
  using pointer = HWAVEOUT;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer h) noexcept { waveOutClose(h); }
};
struct ItemIdList {
  using pointer = PIDLIST_ABSOLUTE;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer h) noexcept { CoTaskMemFree(h); }
};

}  // namespace handle_traits

using unique_hfile = UniqueHandle<handle_traits::File>;
using unique_handle = UniqueHandle<handle_traits::Kernel>;
using unique_hkey = UniqueHandle<handle_traits::Key>;
using unique_hwaveout = UniqueHandle<handle_traits::WaveOut>;
using unique_pidl = UniqueHandle<handle_traits::ItemIdList>;

}  // namespace rt
