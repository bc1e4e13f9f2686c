// The lock that copies of the program run by one user share: a named mutex, taken while messages go on.
#include <windows.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/unique_handle.h"
#include "runtime/utf16.h"

namespace rt {
namespace {

// The SID of the user this process runs as, e.g. "S-1-5-21-…"; empty on failure.
std::wstring CurrentUserSid() {
  unique_handle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return {};
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);  // fails, telling the size
  if (size == 0) return {};
  std::vector<std::uint8_t> buffer(size);
  if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid, &text)) return {};
  std::wstring sid(text);
  LocalFree(text);
  return sid;
}

}  // namespace

UserLock::UserLock(std::string_view name) {
  const std::wstring sid = CurrentUserSid();
  if (sid.empty()) return;
  // Local\ is this log-on session's namespace; the SID keeps apart two users who share a session (a
  // program run as another user), whom the default security would otherwise lock out of each other's
  // mutex.
  unique_handle mutex(CreateMutexW(nullptr, FALSE, (L"Local\\" + Widen(name) + L"." + sid).c_str()));
  if (!mutex) return;
  switch (WaitWithEvents(mutex.get())) {
    case WaitEnd::Signalled:
    case WaitEnd::Abandoned:  // its last holder ended without releasing it: ours all the same
      held_ = mutex.release();
      break;
    case WaitEnd::Quit:
    case WaitEnd::Failed:
      break;
  }
}

UserLock::~UserLock() {
  if (held_ == nullptr) return;
  ReleaseMutex(held_);
  CloseHandle(held_);
}

}  // namespace rt
