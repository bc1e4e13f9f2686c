// Shared helpers of the runtime's Windows tests: a scratch folder, whole-file reads and writes, and a
// helper program started beside the test.
#pragma once

#include <windows.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "runtime/unique_handle.h"

namespace rt_test {

// A fresh folder under the temporary folder, with Chinese in its name, removed with all it holds.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::wstring& name) const { return path_ / name; }
  std::set<std::wstring> Names() const;  // what the folder holds

 private:
  std::filesystem::path path_;
};

std::string Utf8(const std::filesystem::path& path);  // the path as the runtime takes it
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// A program in this test program's folder, started with `arguments`; when the object ends, a program
// still running `grace_ms` later is terminated.
class ChildProgram {
 public:
  ChildProgram(std::wstring_view file_name, const std::wstring& arguments, DWORD grace_ms);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool started() const { return static_cast<bool>(process_); }
  HANDLE process() const { return process_.get(); }
  DWORD id() const { return id_; }

 private:
  rt::unique_handle process_;
  DWORD id_ = 0;
  DWORD grace_ms_;
};

}  // namespace rt_test
