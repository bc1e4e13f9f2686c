// Shared helpers of the runtime's Windows tests: a scratch folder and whole-file reads and writes.
#pragma once

#include <windows.h>

#include <filesystem>
#include <set>
#include <string>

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

}  // namespace rt_test
