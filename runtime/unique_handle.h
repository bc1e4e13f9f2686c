// Owners for the Win32 handles the runtime keeps, one type per handle kind, on the kit's owner template.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <shlobj.h>

#include "kit/handles.h"

namespace rt {

namespace close {
struct File {  // CreateFileW gives INVALID_HANDLE_VALUE when it fails
  static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct Kernel {  // events, threads: null when none
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct Key {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
struct WaveOut {
  void operator()(HWAVEOUT device) const { waveOutClose(device); }
};
struct ItemIdList {
  void operator()(PIDLIST_ABSOLUTE list) const { CoTaskMemFree(list); }
};
}  // namespace close

using unique_hfile = kit::UniqueHandle<HANDLE, close::File>;
using unique_handle = kit::UniqueHandle<HANDLE, close::Kernel>;
using unique_hkey = kit::UniqueHandle<HKEY, close::Key>;
using unique_hwaveout = kit::UniqueHandle<HWAVEOUT, close::WaveOut>;
using unique_pidl = kit::UniqueHandle<PIDLIST_ABSOLUTE, close::ItemIdList>;

}  // namespace rt
