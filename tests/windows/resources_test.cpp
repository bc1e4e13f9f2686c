// The resources that travel inside the programs: Quendrix.exe, read as a data file, carries each
// committed asset byte for byte plus our manifest and version; CarriedResource finds the same bytes in
// this test program, which embeds the carried files the same way; GDI+ decodes every carried picture.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shlwapi.h>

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
  // Each byte is widened on its own and '/' turned into '\': "/src/a.png" becomes "Z:\src\a.png".
  std::wstring path = L"Z:";
  for (char c : linux_path) path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return path;
}

// A file that cannot be opened fails the test and reads as empty bytes.
Bytes ReadSourceFile(const std::string& relative) {
  const std::filesystem::path path = WinePath(std::string(QUENDRIX_SOURCE_DIR) + "/" + relative);
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes ToBytes(std::span<const std::uint8_t> span) { return Bytes(span.begin(), span.end()); }

// A resource id and the name of its file under assets/.
struct Carried {
  int id;
  const char* file;
};

// Both the executable test and the CarriedResource test walk this list.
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

// Lets unique_hmodule free the module when reset or destroyed.
struct ModuleFree {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using unique_hmodule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFree>;

// Empty bytes when the resource is absent or cannot be locked; otherwise a copy of SizeofResource
// bytes.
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
    // QUENDRIX_APP_EXE is a Linux path, mapped through Z:.
    exe_path_ = WinePath(QUENDRIX_APP_EXE);
    // As a data file: its resources are readable, nothing of it runs.
    exe_.reset(LoadLibraryExW(exe_path_.c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    // A failed load stops the test before any resource is read.
    ASSERT_NE(exe_, nullptr) << "LoadLibraryExW failed: " << GetLastError();
  }

  std::wstring exe_path_;
  unique_hmodule exe_;
};

TEST_F(QuendrixExe, CarriesEveryAssetByteForByte) {
  for (const Carried& c : kCarried) {
    SCOPED_TRACE(c.file);
    const Bytes file = ReadSourceFile(std::string("assets/") + c.file);
    // A non-empty source file keeps an absent resource, which reads as empty, from matching by
    // accident.
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(ResourceOf(exe_.get(), MAKEINTRESOURCEW(c.id), RT_RCDATA), file);
  }
}

TEST_F(QuendrixExe, CarriesOurManifest) {
  const Bytes manifest = ResourceOf(exe_.get(), CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
  EXPECT_EQ(manifest, ReadSourceFile("assets/Quendrix.exe.manifest"));
}

// Reads one value from the single string table named in the query; "(missing)" makes a failed
// lookup show as a readable mismatch.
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
  // Asks for the size first, then fills a buffer of exactly that size.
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
  // The major version sits in the high word and the minor in the low: 1.2.3 gives 0x00010002 here
  // and 0x00030000 in the next check, whose low word is 0.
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

// Ids 0, -1 and 999 have no resource; the last id needs the full int to be compared.
TEST(CarriedResource, IsEmptyForAnIdWithoutResource) {
  // 0x10000 + IDR_INTERFACE_ARCHIVE would alias IDR_INTERFACE_ARCHIVE if only its low word counted.
  for (int id : {0, -1, 999, 0x10000 + IDR_INTERFACE_ARCHIVE}) {
    EXPECT_TRUE(CarriedResource(id).empty()) << id;
  }
}

// --- the pictures as the kit will see them --------------------------------------------------------

class GdiplusSession {
 public:
  // Starts GDI+ for the session's life; shutdown runs only with a token from a successful start,
  // and copying is barred so that happens once.
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiplusSession() {
    if (ok_) Gdiplus::GdiplusShutdown(token_);
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool ok() const { return ok_; }

 private:
  ULONG_PTR token_ = 0;
  bool ok_ = false;
};

// Lets unique_stream release the COM object when reset or destroyed.
struct ComRelease {
  void operator()(IUnknown* object) const { object->Release(); }
};
using unique_stream = std::unique_ptr<IStream, ComRelease>;

// A decoded picture with the stream it reads from (GDI+ keeps reading the stream while it lives).
struct Decoded {
  // Declared before the bitmap so it is destroyed after it, as the bitmap reads the stream until
  // it goes.
  unique_stream stream;
  std::unique_ptr<Gdiplus::Bitmap> bitmap;
};

Decoded Decode(int id) {
  const std::span<const std::uint8_t> bytes = CarriedResource(id);
  Decoded d;
  d.stream.reset(SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size())));
  // The bitmap stays null when no stream could be made; a bitmap may still exist with a failed
  // status, which callers check.
  if (d.stream) d.bitmap.reset(Gdiplus::Bitmap::FromStream(d.stream.get()));
  return d;
}

TEST(CarriedPictures, DecodeWithGdiplusAtTheirPixelSize) {
  GdiplusSession gdiplus;
  ASSERT_TRUE(gdiplus.ok());
  const struct {
    int id;
    UINT width, height;
  } cases[] = {
      {IDR_TITLE_BAR_SKIN, 600, 400},
      {IDR_PANEL_SKIN, 212, 69},
      {IDR_ACTION_FACE_NORMAL, 600, 400},
      {IDR_ACTION_FACE_HOVER, 600, 400},
      {IDR_ACTION_FACE_PRESSED, 600, 400},
      {IDR_BROWSE_FACE_NORMAL, 56, 23},
      {IDR_BROWSE_FACE_HOVER, 56, 23},
      {IDR_BROWSE_FACE_PRESSED, 56, 23},
      {IDR_ANIMATED_PICTURE, 96, 96},
      {IDR_TITLE_PICTURE, 200, 200},
      {IDR_SKIN_ICON, 48, 48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const Decoded d = Decode(c.id);
    ASSERT_NE(d.bitmap, nullptr);
    ASSERT_EQ(d.bitmap->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(d.bitmap->GetWidth(), c.width);
    EXPECT_EQ(d.bitmap->GetHeight(), c.height);
  }
}

TEST(CarriedPictures, AnimatedPictureIsFourteenFramesOfARingWithAClearMiddle) {
  GdiplusSession gdiplus;
  ASSERT_TRUE(gdiplus.ok());
  const Decoded d = Decode(IDR_ANIMATED_PICTURE);
  ASSERT_NE(d.bitmap, nullptr);
  ASSERT_EQ(d.bitmap->GetLastStatus(), Gdiplus::Ok);
  // Frames are counted along the time dimension, as GIF animation frames are.
  ASSERT_EQ(d.bitmap->GetFrameCount(&Gdiplus::FrameDimensionTime), 14u);

  const UINT size = d.bitmap->GetPropertyItemSize(PropertyTagFrameDelay);
  // The item holds its header plus the delay array, so this guards reading 14 LONGs from it.
  ASSERT_GE(size, sizeof(Gdiplus::PropertyItem) + 14 * sizeof(LONG));
  std::vector<std::uint8_t> buffer(size);
  auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
  ASSERT_EQ(d.bitmap->GetPropertyItem(PropertyTagFrameDelay, size, item), Gdiplus::Ok);
  const auto* delays = static_cast<const LONG*>(item->value);
  // Thirteen frames of 10 hundredths then a last one of 100, held ten times as long.
  std::vector<LONG> expected(13, 10);
  expected.push_back(100);
  EXPECT_EQ(std::vector<LONG>(delays, delays + 14), expected);

  for (UINT frame = 0; frame < 14; ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(d.bitmap->SelectActiveFrame(&Gdiplus::FrameDimensionTime, frame), Gdiplus::Ok);
    Gdiplus::Color middle, ring, corner;
    ASSERT_EQ(d.bitmap->GetPixel(48, 48, &middle), Gdiplus::Ok);
    // (5, 48) lies on the ring at the left edge, the middle is (48, 48) of the 96 × 96 picture.
    ASSERT_EQ(d.bitmap->GetPixel(5, 48, &ring), Gdiplus::Ok);
    ASSERT_EQ(d.bitmap->GetPixel(0, 0, &corner), Gdiplus::Ok);
    // The title picture shows through the middle and the title bar around the rounded corners.
    EXPECT_EQ(middle.GetA(), 0);
    EXPECT_EQ(corner.GetA(), 0);
    EXPECT_EQ(ring.GetA(), 255);
  }
}

}  // namespace
