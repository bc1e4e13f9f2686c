// The shell's folder browser.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <vector>

#include "runtime/runtime.h"
#include "runtime/unique_handle.h"
#include "runtime/utf16.h"

namespace rt {
namespace {

// Disables the thread's enabled top-level windows while a modal dialog runs, and enables them again.
class ThreadWindowsDisabled {
 public:
  ThreadWindowsDisabled() {
    EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(&disabled_));
    for (const HWND window : disabled_) EnableWindow(window, FALSE);
  }
  ~ThreadWindowsDisabled() {
    for (const HWND window : disabled_) {
      if (IsWindow(window)) EnableWindow(window, TRUE);
    }
  }
  ThreadWindowsDisabled(const ThreadWindowsDisabled&) = delete;
  ThreadWindowsDisabled& operator=(const ThreadWindowsDisabled&) = delete;

  // The window the dialog belongs to: the active one of ours, else the first we found.
  HWND owner() const {
    const HWND active = GetActiveWindow();
    for (const HWND window : disabled_) {
      if (window == active) return active;
    }
    return disabled_.empty() ? nullptr : disabled_.front();
  }

 private:
  static BOOL CALLBACK Collect(HWND window, LPARAM list) {
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
      reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    }
    return TRUE;
  }

  std::vector<HWND> disabled_;
};

class ComApartment {
 public:
  ComApartment() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    if (initialised_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialised_;
};

}  // namespace

std::string BrowseForFolder(std::string_view title, bool include_files) {
  // The browser asks for an apartment; it works without one, only less well, so a failure is ignored.
  const ComApartment apartment;
  const std::wstring wide_title = Widen(title);
  wchar_t display_name[MAX_PATH] = L"";

  BROWSEINFOW info{};
  info.pidlRoot = nullptr;  // the desktop
  info.pszDisplayName = display_name;
  info.lpszTitle = wide_title.c_str();
  info.ulFlags = BIF_EDITBOX | (include_files ? BIF_BROWSEINCLUDEFILES : 0);

  unique_pidl chosen;
  {
    const ThreadWindowsDisabled disabled;
    info.hwndOwner = disabled.owner();
    chosen.reset(SHBrowseForFolderW(&info));
  }
  if (!chosen) return {};
  wchar_t path[MAX_PATH] = L"";
  // A choice with no file-system path (a printer, the control panel) gives an empty text.
  if (!SHGetPathFromIDListW(chosen.get(), path)) return {};
  return Narrow(path);
}

}  // namespace rt
