// The runtime's file operations on real files in a scratch folder whose name holds Chinese.
#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "runtime/unique_handle.h"
#include "runtime_test_support.h"

namespace {

using rt_test::ReadBytes;
using rt_test::Utf8;
using rt_test::WriteBytes;

// Views the text's bytes without a terminator; AsBytes("") is an empty part.
rt::Bytes AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Open records only positive numbers, and TearDown closes them; closing a number already closed
// does nothing, as NumberZeroAndClosedNumbersDoNothing shows.
class FileNumberTest : public testing::Test {
 protected:
  void TearDown() override {
    for (const int number : opened_) rt::CloseFileNumber(number);
  }
  int Open(const std::filesystem::path& path) {
    // 0 means the file was not opened.
    const int number = rt::OpenFileNumber(Utf8(path));
    if (number > 0) opened_.push_back(number);
    return number;
  }

  rt_test::ScratchFolder folder_;
  std::vector<int> opened_;
};

// A missing file, a folder and an empty path all give 0.
TEST_F(FileNumberTest, OpensOnlyAnExistingFile) {
  const auto missing = folder_ / L"ClientZips.txt";
  EXPECT_EQ(Open(missing), 0);
  EXPECT_FALSE(std::filesystem::exists(missing)) << "opening must never create the file";
  EXPECT_EQ(Open(folder_.path()), 0) << "a folder is not a file";
  EXPECT_EQ(rt::OpenFileNumber(""), 0);
}

// Both an attribute and another holder can refuse; either gives 0.
TEST_F(FileNumberTest, RefusesAFileItCannotWrite) {
  const auto read_only = folder_ / L"只读.txt";
  WriteBytes(read_only, "ab");
  ASSERT_TRUE(SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(Open(read_only), 0);
  const auto held = folder_ / L"held.txt";
  WriteBytes(held, "ab");
  // Share mode 0 refuses every other open while `lock` lives.
  const rt::unique_hfile lock(
      CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(lock);
  EXPECT_EQ(Open(held), 0) << "another program holds it without sharing";
}

TEST_F(FileNumberTest, NumbersAreSmallAndDistinctAndTheFileStaysSharedBothWays) {
  const auto path = folder_ / L"列表.txt";
  WriteBytes(path, "abc");
  const int first = Open(path);
  const int second = Open(path);
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
  EXPECT_NE(first, second);
  // Two opens of one path give two numbers, both in 1 to 99.
  EXPECT_LT(second, 100);
  // Another program may read and write the list while we hold it.
  const rt::unique_hfile other(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
  // This open asks for read and write with both kinds of sharing, so it succeeds only if the
  // runtime's open shares reading and writing.
  EXPECT_TRUE(other);
}

TEST_F(FileNumberTest, AppendsTheEntryWhenTheListLacksIt) {
  const auto path = folder_ / L"ClientZips.txt";
  WriteBytes(path, "a.zip\r\nb.zip\r\n");
  const int number = Open(path);
  ASSERT_GT(number, 0);
  // The list is read, its last byte checked for a line end, and the entry sought; -1 means it is
  // absent.
  const std::string text = rt::ReadText(number);
  EXPECT_EQ(text, "a.zip\r\nb.zip\r\n");
  EXPECT_EQ(rt::LastByte(number), std::optional<std::uint8_t>('\n'));
  EXPECT_EQ(rt::FindText(text, "Quendrix.Zip"), -1);
  EXPECT_TRUE(rt::SeekToEnd(number));
  // The parts are written one after another with nothing between and no line end after.
  EXPECT_TRUE(rt::WriteText(number, {"Quendrix", ".Zip"}));
  rt::CloseFileNumber(number);
  EXPECT_EQ(ReadBytes(path), "a.zip\r\nb.zip\r\nQuendrix.Zip");
}

TEST_F(FileNumberTest, ReadTextStopsAtTheTerminatorAndLeavesThePositionThere) {
  const auto path = folder_ / L"list.txt";
  WriteBytes(path, std::string("a\xB0\0b\0tail", 9));  // the first NUL is a trail byte, the second ends
  const int number = Open(path);
  ASSERT_GT(number, 0);
  // Bytes are a, 0xB0, NUL, b, NUL, "tail": the text ends at the second NUL, 4 bytes in, and the
  // position rests on that NUL.
  EXPECT_EQ(rt::ReadText(number), std::string("a\xB0\0b", 4));
  EXPECT_TRUE(rt::WriteText(number, {"X"}));  // lands on the terminator
  EXPECT_EQ(rt::ReadText(number), "tail") << "reading goes on from the position";
  rt::CloseFileNumber(number);
  // "X" replaced the NUL at offset 4, so the file keeps its 9 bytes.
  EXPECT_EQ(ReadBytes(path), std::string("a\xB0\0bXtail", 9));
}

TEST_F(FileNumberTest, ReadToEndGivesEveryByteFromThePosition) {
  const std::string bytes = std::string("a.zip\r\n\0b.zip\x1A", 14) + std::string(300 * 1024, 'x');
  const auto path = folder_ / L"list.txt";
  WriteBytes(path, bytes);
  const auto empty_path = folder_ / L"empty.txt";
  WriteBytes(empty_path, "");
  const int number = Open(path);
  ASSERT_GT(number, 0);
  // 14 + 300 × 1024 bytes, the NUL and 0x1A included, come back whole.
  EXPECT_EQ(rt::ReadToEnd(number), std::optional<std::string>(bytes)) << "terminators do not end it";
  EXPECT_EQ(rt::ReadToEnd(number), std::optional<std::string>("")) << "the position is left at the end";
  rt::CloseFileNumber(number);
  const int again = Open(path);
  // ReadText stops at the NUL after 7 bytes and leaves the position on it, so ReadToEnd starts
  // with that NUL.
  EXPECT_EQ(rt::ReadText(again), "a.zip\r\n");
  EXPECT_EQ(rt::ReadToEnd(again), std::optional<std::string>(bytes.substr(7)));
  // An empty file gives "", not nullopt; nullopt is kept for numbers that name no open file.
  EXPECT_EQ(rt::ReadToEnd(Open(empty_path)), std::optional<std::string>(""));
}

TEST_F(FileNumberTest, ReadTextFollowsACharacterAcrossItsReadChunks) {
  // The last byte of the first 4 KiB is a lead byte: the 0x1A that opens the next is its trail byte.
  std::string bytes(4095, 'x');
  bytes += "\xC4\x1A";
  bytes += "y\x1Az";
  const auto path = folder_ / L"long.txt";
  WriteBytes(path, bytes);
  const int number = Open(path);
  ASSERT_GT(number, 0);
  // Bytes 0 to 4094 are 'x', 4095 is 0xC4, 4096 its trail 0x1A, 4097 'y' and 4098 the terminating
  // 0x1A: 4095 + 2 + 1 = 4098.
  EXPECT_EQ(rt::ReadText(number).size(), 4098u);
}

TEST_F(FileNumberTest, LastByteLeavesThePositionAlone) {
  const auto path = folder_ / L"list.txt";
  WriteBytes(path, "ab");
  const auto empty_path = folder_ / L"empty.txt";
  WriteBytes(empty_path, "");
  const int number = Open(path);
  const int empty = Open(empty_path);
  EXPECT_EQ(rt::LastByte(number), std::optional<std::uint8_t>('b'));
  // ReadText still starts at the beginning after LastByte.
  EXPECT_EQ(rt::ReadText(number), "ab");
  // An empty file has no last byte.
  EXPECT_EQ(rt::LastByte(empty), std::nullopt);
  EXPECT_EQ(rt::ReadText(empty), "");
}

TEST_F(FileNumberTest, NumberZeroAndClosedNumbersDoNothing) {
  const auto path = folder_ / L"list.txt";
  WriteBytes(path, "ab");
  const int closed = rt::OpenFileNumber(Utf8(path));
  ASSERT_GT(closed, 0);
  rt::CloseFileNumber(closed);
  // 0, a number already closed and -1 all take this path.
  for (const int number : {0, closed, -1}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(rt::ReadText(number), "");
    EXPECT_EQ(rt::LastByte(number), std::nullopt);
    EXPECT_EQ(rt::ReadToEnd(number), std::nullopt);
    EXPECT_FALSE(rt::SeekToEnd(number));
    EXPECT_FALSE(rt::WriteText(number, {"Quendrix.Zip"}));
    rt::CloseFileNumber(number);
  }
  // Nothing was written through any of them.
  EXPECT_EQ(ReadBytes(path), "ab");
}

class WriteWholeFileTest : public testing::Test {
 protected:
  rt_test::ScratchFolder folder_;
};

TEST_F(WriteWholeFileTest, CreatesANewFileFromItsParts) {
  const auto path = folder_ / L"游戏" / L"Quendrix.Zip";
  std::filesystem::create_directory(path.parent_path());
  // The empty middle part adds nothing: 4 + 0 + 4 bytes.
  EXPECT_TRUE(rt::WriteWholeFile(Utf8(path), {AsBytes("PK\x03\x04"), AsBytes(""), AsBytes("rest")}));
  EXPECT_EQ(ReadBytes(path), "PK\x03\x04rest");
  // The first entry of the new folder is the target itself.
  EXPECT_EQ(std::filesystem::directory_iterator(path.parent_path())->path().filename(), L"Quendrix.Zip");
}

TEST_F(WriteWholeFileTest, ReplacesAnExistingFileWhole) {
  const auto path = folder_ / L"ClientZips.txt";
  WriteBytes(path, "a much longer old content\r\n");
  EXPECT_TRUE(rt::WriteWholeFile(Utf8(path), {AsBytes("new")}));
  // The shorter content leaves none of the old tail behind.
  EXPECT_EQ(ReadBytes(path), "new");
  // No parts give an empty file rather than a refusal.
  EXPECT_TRUE(rt::WriteWholeFile(Utf8(path), {}));
  EXPECT_EQ(ReadBytes(path), "");
  // Nothing is left beside the target after either replacement.
  EXPECT_EQ(folder_.Names(), std::set<std::wstring>{L"ClientZips.txt"});
}

TEST_F(WriteWholeFileTest, RefusesWithoutAName) { EXPECT_FALSE(rt::WriteWholeFile("", {AsBytes("x")})); }

TEST_F(WriteWholeFileTest, RefusesAFolderThatDoesNotExist) {
  const auto path = folder_ / L"Game" / L"Quendrix.Zip";
  // Its parent folder does not exist.
  EXPECT_FALSE(rt::WriteWholeFile(Utf8(path), {AsBytes("x")}));
  EXPECT_TRUE(folder_.Names().empty()) << "no folder is created";
}

// Each way a target can refuse to be replaced: the old file stays byte for byte, nothing is left beside.
TEST_F(WriteWholeFileTest, AFileHeldOpenWithoutSharingStaysAsItWas) {
  const auto path = folder_ / L"Quendrix.Zip";
  WriteBytes(path, "old bytes");
  const rt::unique_hfile held(
      CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(held);
  EXPECT_FALSE(rt::WriteWholeFile(Utf8(path), {AsBytes("new bytes")}));
  EXPECT_EQ(folder_.Names(), std::set<std::wstring>{L"Quendrix.Zip"});
  // The handle must close before ReadBytes, as share mode 0 would refuse its open; `held` is
  // const, hence the cast.
  const_cast<rt::unique_hfile&>(held).reset();
  EXPECT_EQ(ReadBytes(path), "old bytes");
}

TEST_F(WriteWholeFileTest, AReadOnlyFileStaysAsItWas) {
  const auto path = folder_ / L"Quendrix.Zip";
  WriteBytes(path, "old bytes");
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(rt::WriteWholeFile(Utf8(path), {AsBytes("new bytes")}));
  EXPECT_EQ(ReadBytes(path), "old bytes");
  EXPECT_EQ(folder_.Names(), std::set<std::wstring>{L"Quendrix.Zip"});
  // The read-only attribute is kept too.
  EXPECT_TRUE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
}

TEST_F(WriteWholeFileTest, AFolderOfThatNameStaysAsItWas) {
  const auto path = folder_ / L"Quendrix.Zip";
  std::filesystem::create_directory(path);
  WriteBytes(path / L"inside", "kept");
  EXPECT_FALSE(rt::WriteWholeFile(Utf8(path), {AsBytes("new bytes")}));
  EXPECT_TRUE(std::filesystem::is_directory(path));
  // The folder's contents are untouched.
  EXPECT_EQ(ReadBytes(path / L"inside"), "kept");
  EXPECT_EQ(folder_.Names(), std::set<std::wstring>{L"Quendrix.Zip"});
}

TEST(RemoveFileTest, DeletesAFileAndReportsWhatHappened) {
  rt_test::ScratchFolder folder;
  const auto path = folder / L"Quendrix.Zip";
  WriteBytes(path, "x");
  // True only when a file was deleted; a second try on the same path and an empty path both give
  // false.
  EXPECT_TRUE(rt::RemoveFile(Utf8(path)));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(rt::RemoveFile(Utf8(path)));
  EXPECT_FALSE(rt::RemoveFile(""));
}

}  // namespace
