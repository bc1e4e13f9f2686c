// Reading a text value from the registry.
#include <windows.h>

#include <vector>

#include "runtime/runtime.h"
#include "runtime/unique_handle.h"
#include "runtime/utf16.h"

namespace rt {
namespace {

HKEY RootKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot:
      return HKEY_CLASSES_ROOT;
    case RegistryRoot::CurrentConfig:
      return HKEY_CURRENT_CONFIG;
    case RegistryRoot::LocalMachine:
      return HKEY_LOCAL_MACHINE;
    case RegistryRoot::Users:
      return HKEY_USERS;
    default:  // CurrentUser, and any value that names no root
      return HKEY_CURRENT_USER;
  }
}

// The value's text when it is a string; nothing for a missing value or one of another type.
std::optional<std::wstring> QueryString(HKEY key, const std::wstring& value_name, DWORD& type) {
  std::vector<BYTE> data(256);
  for (;;) {
    DWORD size = static_cast<DWORD>(data.size());
    const LSTATUS status = RegQueryValueExW(key, value_name.c_str(), nullptr, &type, data.data(), &size);
    if (status == ERROR_MORE_DATA) {
      data.resize(size + sizeof(wchar_t));  // the value may grow between two queries
      continue;
    }
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    // The stored data need not end in a NUL, and may hold several; the text ends at the first.
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
    if (const auto nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
    return text;
  }
}

std::optional<std::wstring> Expand(const std::wstring& text) {
  const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
  if (needed == 0) return std::nullopt;
  std::wstring expanded(needed, L'\0');
  const DWORD length = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed);
  if (length == 0 || length > needed) return std::nullopt;
  expanded.resize(length - 1);  // the count includes the terminating NUL
  return expanded;
}

}  // namespace

std::string ReadRegistryText(RegistryRoot root, std::string_view path, std::string_view default_text) {
  const std::wstring wide_path = Widen(path);
  const std::size_t split = wide_path.rfind(L'\\');
  const std::wstring key_path = split == std::wstring::npos ? std::wstring() : wide_path.substr(0, split);
  const std::wstring value_name = split == std::wstring::npos ? wide_path : wide_path.substr(split + 1);

  unique_hkey key;
  if (RegOpenKeyExW(RootKey(root), key_path.c_str(), 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) {
    return std::string(default_text);
  }
  DWORD type = REG_NONE;
  std::optional<std::wstring> text = QueryString(key.get(), value_name, type);
  if (text && type == REG_EXPAND_SZ) text = Expand(*text);
  return text ? Narrow(*text) : std::string(default_text);
}

}  // namespace rt
