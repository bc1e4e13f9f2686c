// The resources that travel inside the programs: Quendrix.exe, read as a data file, carries each
// committed asset byte for byte plus our manifest and version; CarriedResource finds the same bytes in
// this test program, which embeds the carried files the same way.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "assets/carried.h"
#include "quendrix_version.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Wine maps the Linux file system to drive Z:.
std::wstring WinePath(std::string_view linux_path) {
  std::wstring path = L"Z:";
  for (char c : linux_path) path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return path;
}

Bytes ReadSourceFile(const std::string& relative) {
  const std::filesystem::path path = WinePath(std::string(QUENDRIX_SOURCE_DIR) + "/" + relative);
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes ToBytes(std::span<const std::uint8_t> span) { return Bytes(span.begin(), span.end()); }

struct Carried {
  int id;
  const char* file;
};

constexpr Carried kCarried[] = {
    {IDR_INTERFACE_ARCHIVE, "interface_archive.zip"},
    {IDR_STOCK_ARCHIVE_LIST, "stock_archive_list.txt"},
    {IDR_INSTALL_SOUND, "install_sound.wav"},
    {IDR_RESTORE_SOUND, "restore_sound.wav"},
    {IDR_TITLE_BAR_SKIN, "title_bar_skin.jpg"},
    {IDR_PANEL_SKIN, "panel_skin.png"},
    {IDR_ACTION_FACE_NORMAL, "action_face_normal.jpg"},
    {IDR_ACTION_FACE_HOVER, "action_face_hover.jpg"},
    {IDR_ACTION_FACE_PRESSED, "action_face_pressed.jpg"},
    {IDR_BROWSE_FACE_NORMAL, "browse_face_normal.png"},
    {IDR_BROWSE_FACE_HOVER, "browse_face_hover.png"},
    {IDR_BROWSE_FACE_PRESSED, "browse_face_pressed.png"},
    {IDR_ANIMATED_PICTURE, "animated_picture.gif"},
    {IDR_TITLE_PICTURE, "title_picture.jpg"},
    {IDR_SKIN_ICON, "skin_icon.png"},
};

struct ModuleFree {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using unique_hmodule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFree>;

Bytes ResourceOf(HMODULE module, LPCWSTR name, LPCWSTR type) {
  HRSRC info = FindResourceW(module, name, type);
  if (info == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, info);
  const auto* bytes = loaded ? static_cast<const std::uint8_t*>(LockResource(loaded)) : nullptr;
  if (bytes == nullptr) return {};
  return Bytes(bytes, bytes + SizeofResource(module, info));
}

class QuendrixExe : public testing::Test {
 protected:
  void SetUp() override {
    exe_path_ = WinePath(QUENDRIX_APP_EXE);
    // As a data file: its resources are readable, nothing of it runs.
    exe_.reset(LoadLibraryExW(exe_path_.c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_NE(exe_, nullptr) << "LoadLibraryExW failed: " << GetLastError();
  }

  std::wstring exe_path_;
  unique_hmodule exe_;
};

TEST_F(QuendrixExe, CarriesEveryAssetByteForByte) {
  for (const Carried& c : kCarried) {
    SCOPED_TRACE(c.file);
    const Bytes file = ReadSourceFile(std::string("assets/") + c.file);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(ResourceOf(exe_.get(), MAKEINTRESOURCEW(c.id), RT_RCDATA), file);
  }
}

TEST_F(QuendrixExe, CarriesOurManifest) {
  const Bytes manifest = ResourceOf(exe_.get(), CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
  EXPECT_EQ(manifest, ReadSourceFile("assets/Quendrix.exe.manifest"));
}

std::wstring VersionString(const Bytes& info, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring query = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
  if (!VerQueryValueW(info.data(), query.c_str(), &value, &length) || value == nullptr || length == 0) {
    return L"(missing)";
  }
  return std::wstring(static_cast<const wchar_t*>(value), length - 1);  // length counts the NUL
}

TEST_F(QuendrixExe, VersionInformationNamesTheProduct) {
  exe_.reset();  // GetFileVersionInfoW maps the file itself
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe_path_.c_str(), &ignored);
  ASSERT_GT(size, 0u) << GetLastError();
  Bytes info(size);
  ASSERT_TRUE(GetFileVersionInfoW(exe_path_.c_str(), 0, size, info.data()));

  EXPECT_EQ(VersionString(info, L"ProductName"), L"Quendrix");
  EXPECT_EQ(VersionString(info, L"FileDescription"), L"Tavrel怀旧界面UI");
  EXPECT_EQ(VersionString(info, L"OriginalFilename"), L"Quendrix.exe");
  EXPECT_EQ(VersionString(info, L"ProductVersion"), L"" QUENDRIX_VERSION_TEXT);

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
  EXPECT_EQ(fixed->dwFileVersionMS, DWORD(QUENDRIX_VERSION_MAJOR << 16 | QUENDRIX_VERSION_MINOR));
  EXPECT_EQ(fixed->dwFileVersionLS, DWORD(QUENDRIX_VERSION_PATCH << 16));
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
}

TEST(CarriedResource, FindsEachCarriedFileInThisProgram) {
  for (const Carried& c : kCarried) {
    SCOPED_TRACE(c.file);
    const std::span<const std::uint8_t> bytes = CarriedResource(c.id);
    EXPECT_EQ(ToBytes(bytes), ReadSourceFile(std::string("assets/") + c.file));
    // The same memory every time: the bytes live in the image, nothing is copied.
    EXPECT_EQ(CarriedResource(c.id).data(), bytes.data());
  }
}

TEST(CarriedResource, IsEmptyForAnIdWithoutResource) {
  // 0x10000 + IDR_INTERFACE_ARCHIVE would alias IDR_INTERFACE_ARCHIVE if only its low word counted.
  for (int id : {0, -1, 999, 0x10000 + IDR_INTERFACE_ARCHIVE}) {
    EXPECT_TRUE(CarriedResource(id).empty()) << id;
  }
}

}  // namespace
