/*
 * Gives the Windows tests a scratch folder, whole-file reads and writes, and a helper program
 * started from this test program's own folder. ScratchFolder names each folder from the process id
 * and a per-process counter, so folders made by one run or by runs side by side do not collide.
 * ReadBytes and WriteBytes use the raw file calls rather than streams, and either throws
 * std::runtime_error with the path in UTF-8. ChildProgram keeps only the process handle and id,
 * and its destructor waits the grace time before it terminates the child.
 */
#include "runtime_test_support.h"

#include <stdexcept>

#include "runtime/unique_handle.h"
#include "runtime/utf16.h"

namespace rt_test {

ScratchFolder::ScratchFolder() {
  static int counter = 0;
  path_ = std::filesystem::temp_directory_path() /
          (L"quendrix 测试-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
  // Anything left over from an earlier process that had the same id and count is cleared before
  // the folder is made again.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Read-only files would stop remove_all, so every entry's attributes are reset first; the error
  // code keeps a missing folder from throwing in a destructor.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::set<std::wstring> ScratchFolder::Names() const {
  std::set<std::wstring> names;
  // Only direct children are listed, by file name alone; a folder that is gone makes the iterator
  // throw.
  for (const auto& entry : std::filesystem::directory_iterator(path_)) names.insert(entry.path().filename());
  return names;
}

std::string Utf8(const std::filesystem::path& path) { return rt::Narrow(path.wstring()); }

std::string ReadBytes(const std::filesystem::path& path) {
  const rt::unique_hfile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw std::runtime_error("cannot open " + Utf8(path));
  std::string bytes;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  return bytes;
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  const rt::unique_hfile file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  // A short write counts as a failure just as a failed open or call does.
  if (!file || !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size()) {
    throw std::runtime_error("cannot write " + Utf8(path));
  }
}

ChildProgram::ChildProgram(std::wstring_view file_name, const std::wstring& arguments, DWORD grace_ms)
    : grace_ms_(grace_ms) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring program(path, length);
  // The module path is cut after its last backslash and the file name is added; with no backslash,
  // npos + 1 wraps to 0 and the file name alone remains.
  program = program.substr(0, program.rfind(L'\\') + 1) + std::wstring(file_name);
  // The program is quoted because the folder may hold spaces.
  std::wstring command = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &info)) {
    process_.reset(info.hProcess);
    // Only the process handle is kept; when CreateProcessW fails, process_ stays empty and id_
    // stays 0, so started() reports false.
    CloseHandle(info.hThread);
    id_ = info.dwProcessId;
  }
}

ChildProgram::~ChildProgram() {
  if (process_ && WaitForSingleObject(process_.get(), grace_ms_) == WAIT_TIMEOUT) {
    // A child that has not ended within grace_ms_ is ended with exit code 99.
    TerminateProcess(process_.get(), 99);
  }
}

}  // namespace rt_test
