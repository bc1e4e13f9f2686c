// Files: the whole-file write that replaces a file atomically, deletion, and numbered files that stay
// open between calls for reading and appending text.
#include <windows.h>

#include <array>
#include <cstring>
#include <limits>
#include <map>

#include "runtime/cp936_text.h"
#include "runtime/runtime.h"
#include "runtime/unique_handle.h"
#include "runtime/utf16.h"

namespace rt {
namespace {

// Large reads, so a list of several megabytes is read in a few calls; but not the whole file in one:
// under Wine one read of 10 MB takes half as long again as forty of 256 KiB.
constexpr std::size_t kReadChunk = 256 * 1024;

bool WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes = bytes.subspan(written);
  }
  return true;
}

std::wstring FullPath(const std::wstring& path) {
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  return full;
}

// A new, empty file beside `target` that nobody else may open while we write it.
unique_hfile CreateTemporaryBeside(const std::wstring& target, std::wstring& name) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name =
        target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + L".tmp";
    unique_hfile file(
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return {};
}

// Whether an existing target can be replaced: not a folder, not read-only, and not held open by
// anyone. Windows would refuse the replace in each case, but Wine's ReplaceFileW and MoveFileExW
// overwrite a read-only file, and on a sharing violation Wine leaves a stray empty rf*.tmp behind, so
// each is asked first.
bool ExistingTargetIsReplaceable(const std::wstring& target, DWORD attributes) {
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
  const unique_hfile probe(CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(probe);
}

// The files opened by number. Numbers are small and reused once closed, so they never alias a handle.
std::map<int, unique_hfile>& OpenFiles() {
  static std::map<int, unique_hfile> files;
  return files;
}

HANDLE FileOf(int number) {
  if (number <= 0) return nullptr;
  const auto it = OpenFiles().find(number);
  return it == OpenFiles().end() ? nullptr : it->second.get();
}

std::optional<std::int64_t> FilePosition(HANDLE file) {
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(file, LARGE_INTEGER{}, &position, FILE_CURRENT)) return std::nullopt;
  return position.QuadPart;
}

bool SetFilePosition(HANDLE file, std::int64_t position) {
  LARGE_INTEGER to{};
  to.QuadPart = position;
  return SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != 0;
}

}  // namespace

bool WriteWholeFile(std::string_view name, std::initializer_list<Bytes> parts) {
  if (name.empty()) return false;
  const std::wstring target = FullPath(Widen(name));
  if (target.empty()) return false;

  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && !ExistingTargetIsReplaceable(target, attributes)) return false;

  std::wstring temporary;
  {
    unique_hfile file = CreateTemporaryBeside(target, temporary);
    if (!file) return false;
    bool written = true;
    for (const Bytes part : parts) written = written && WriteAll(file.get(), part);
    if (!written || !FlushFileBuffers(file.get())) {
      file.reset();
      DeleteFileW(temporary.c_str());
      return false;
    }
  }

  // ReplaceFileW keeps the old file's attributes, security and creation time; a new file just moves.
  const bool replaced = exists ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                              REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                               : MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
  if (!replaced) {
    DeleteFileW(temporary.c_str());  // without a backup name a failed replace leaves the target alone
    return false;
  }
  return true;
}

bool RemoveFile(std::string_view name) {
  if (name.empty()) return false;
  return DeleteFileW(Widen(name).c_str()) != 0;
}

std::vector<std::uint8_t> ToBytes(std::string_view text) { return {text.begin(), text.end()}; }

int OpenFileNumber(std::string_view name) {
  if (name.empty()) return 0;
  const std::wstring path = Widen(name);
  // Windows refuses to open a read-only file for writing; Wine run as root would open it all the same.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return 0;
  unique_hfile file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return 0;
  auto& files = OpenFiles();
  int number = 1;
  for (const auto& [used, handle] : files) {  // the map is ordered: the first gap is the smallest
    if (used != number) break;
    ++number;
  }
  files.emplace(number, std::move(file));
  return number;
}

std::string ReadText(int number) {
  const HANDLE file = FileOf(number);
  if (!file) return {};
  const auto start = FilePosition(file);
  if (!start) return {};

  std::string text;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file, &size) && size.QuadPart > *start) text.reserve(static_cast<std::size_t>(size.QuadPart - *start));
  Cp936TextEnd end;
  std::vector<std::uint8_t> chunk(kReadChunk);
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr) || got == 0) break;
    const std::span<const std::uint8_t> bytes(chunk.data(), got);
    if (const auto stop = end.Feed(bytes)) {
      text.append(reinterpret_cast<const char*>(bytes.data()), *stop);
      SetFilePosition(file, *start + static_cast<std::int64_t>(text.size()));  // left at the terminator
      break;
    }
    text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  return text;
}

std::optional<std::uint8_t> LastByte(int number) {
  const HANDLE file = FileOf(number);
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  const auto position = FilePosition(file);
  if (!position || !GetFileSizeEx(file, &size) || size.QuadPart == 0) return std::nullopt;
  std::uint8_t byte = 0;
  DWORD got = 0;
  const bool read =
      SetFilePosition(file, size.QuadPart - 1) && ReadFile(file, &byte, 1, &got, nullptr) && got == 1;
  SetFilePosition(file, *position);
  if (!read) return std::nullopt;
  return byte;
}

std::optional<std::string> ReadToEnd(int number) {
  const HANDLE file = FileOf(number);
  if (!file) return std::nullopt;
  const auto start = FilePosition(file);
  LARGE_INTEGER size{};
  if (!start || !GetFileSizeEx(file, &size)) return std::nullopt;
  const std::uint64_t left = static_cast<std::uint64_t>(std::max<std::int64_t>(size.QuadPart - *start, 0));
  if (left >= std::numeric_limits<std::size_t>::max() / 2) return std::nullopt;  // more than memory can hold
  // Room for one byte more than the file holds, so the read that finds the end is seen; a file that
  // another program makes longer meanwhile is followed to its new end.
  std::string bytes(static_cast<std::size_t>(left) + 1, '\0');
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const DWORD want = static_cast<DWORD>(std::min(bytes.size() - used, kReadChunk));
    DWORD got = 0;
    if (!ReadFile(file, bytes.data() + used, want, &got, nullptr)) return std::nullopt;
    if (got == 0) break;
    used += got;
  }
  bytes.resize(used);
  return bytes;
}

bool SeekToEnd(int number) {
  const HANDLE file = FileOf(number);
  return file && SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END) != 0;
}

bool WriteText(int number, std::initializer_list<std::string_view> texts) {
  const HANDLE file = FileOf(number);
  if (!file) return false;
  for (const std::string_view text : texts) {
    if (!WriteAll(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()})) return false;
  }
  return true;
}

void CloseFileNumber(int number) { OpenFiles().erase(number); }

}  // namespace rt
