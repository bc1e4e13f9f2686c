// The committed carried files: every fixed field of the archive, the list and the sounds, read straight
// from assets/ with parsers of our own. The pictures: pictures_test.cpp.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "asset_bytes.h"

namespace {

using namespace asset_test;

// --- interface archive ------------------------------------------------------------------------------

constexpr std::string_view kMemberName = "DATA\\Globals\\GameMutatorExpansions.inibin";
// The CRC-32 of the inflated member, checked three ways: in the local header, in the central
// directory, and against zlib's crc32 of what actually inflates.
constexpr std::uint32_t kCrc = 0x50318CBE;
// The deflated data starts after the 30-byte fixed local header, the 41-byte name and no extra
// field: 30 + 41 + 0 = 71. It runs for the 1196 bytes that both headers give as compressed size,
// so it ends at 71 + 1196 = 1267, where the central directory starts.
constexpr std::size_t kDataAt = 71, kDeflatedSize = 1196, kMemberSize = 2212;

// One fixed little-endian field of the archive: where it starts, its width in bytes (2 or 4), the
// value it must hold, and the name shown when it does not.
struct Field {
  std::size_t offset;
  int size;
  std::uint32_t value;
  const char* name;
};

// The offsets chain together. The central directory record's 46 fixed bytes plus its 41-byte name
// give the directory size 87, and 1267 + 87 = 1354, where the end record starts. That record's 22
// bytes end the file at 1376.
TEST(InterfaceArchive, HasEveryFieldOfItsThreeTables) {
  const Bytes zip = ReadAsset("interface_archive.zip");
  // Asserted, not expected: every offset below assumes this size, and Le reads through at(), which
  // throws on a shorter file.
  ASSERT_EQ(zip.size(), 1376u);
  const Field fields[] = {
      // Local file header.
      {0, 4, 0x04034B50, "signature"},
      {4, 2, 20, "version needed"},
      {6, 2, 0, "flags"},
      {8, 2, 8, "method"},
      {10, 2, 0xA9E1, "time"},
      {12, 2, 0x46E7, "date"},
      {14, 4, kCrc, "CRC-32"},
      {18, 4, 1196, "compressed size"},
      {22, 4, 2212, "uncompressed size"},
      {26, 2, 41, "name length"},
      {28, 2, 0, "extra length"},
      // Central directory.
      {1267, 4, 0x02014B50, "signature"},
      {1271, 2, 0x002D, "version made by"},
      {1273, 2, 20, "version needed"},
      {1275, 2, 0, "flags"},
      {1277, 2, 8, "method"},
      {1279, 2, 0xA9E1, "time"},
      {1281, 2, 0x46E7, "date"},
      {1283, 4, kCrc, "CRC-32"},
      {1287, 4, 1196, "compressed size"},
      {1291, 4, 2212, "uncompressed size"},
      {1295, 2, 41, "name length"},
      {1297, 2, 0, "extra length"},
      {1299, 2, 0, "comment length"},
      {1301, 2, 0, "disk number start"},
      {1303, 2, 0, "internal attributes"},
      {1305, 4, 0, "external attributes"},
      {1309, 4, 0, "local header offset"},
      // End of central directory.
      {1354, 4, 0x06054B50, "signature"},
      {1358, 2, 0, "this disk"},
      {1360, 2, 0, "directory disk"},
      {1362, 2, 1, "entries on this disk"},
      {1364, 2, 1, "entries"},
      {1366, 4, 87, "directory size"},
      {1370, 4, 1267, "directory offset"},
      {1374, 2, 0, "comment length"},
  };
  for (const Field& f : fields) EXPECT_EQ(Le(zip, f.offset, f.size), f.value) << f.name << " at " << f.offset;
  // Each copy of the name follows its fixed header: at 30 in the local header, and at 1267 + 46 =
  // 1313 in the central directory.
  EXPECT_EQ(Text(zip, 30, 41), kMemberName);
  EXPECT_EQ(Text(zip, 1313, 41), kMemberName);
}

// Negative window bits make zlib read raw deflate with no zlib header, as zip members carry. The
// stream is handed back through s so that callers can check how much input was consumed. total_out
// is read before inflateEnd releases the state.
Bytes InflateMember(const Bytes& zip, z_stream& s) {
  Bytes out(kMemberSize + 64);  // room to notice a member that is too long
  s = {};
  EXPECT_EQ(inflateInit2(&s, -MAX_WBITS), Z_OK);
  s.next_in = const_cast<Bytef*>(zip.data() + kDataAt);
  s.avail_in = kDeflatedSize;
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&s, Z_FINISH), Z_STREAM_END);
  out.resize(s.total_out);
  inflateEnd(&s);
  return out;
}

TEST(InterfaceArchive, MemberIsOneFinalDynamicBlockWithTheFixedCrc) {
  const Bytes zip = ReadAsset("interface_archive.zip");
  ASSERT_EQ(zip.size(), 1376u);
  // The first three bits of the stream: BFINAL = 1, then BTYPE = 2 (dynamic Huffman codes).
  const std::uint8_t header = zip[kDataAt];
  // Deflate packs bits from the least significant end, so bit 0 is BFINAL and bits 1 and 2 are
  // BTYPE.
  EXPECT_EQ(header & 1, 1) << "BFINAL";
  EXPECT_EQ((header >> 1) & 3, 2) << "BTYPE";
  z_stream s;
  const Bytes member = InflateMember(zip, s);
  // Z_STREAM_END after the final block with no input left: the stream is that one block, exactly.
  EXPECT_EQ(s.avail_in, 0u);
  EXPECT_EQ(s.total_in, kDeflatedSize);
  ASSERT_EQ(member.size(), kMemberSize);
  // Compares the CRC of the bytes that really inflated, not just the headers' claim.
  EXPECT_EQ(crc32(0, member.data(), static_cast<uInt>(member.size())), kCrc);
}

TEST(InterfaceArchive, MemberIsTheKeyedTextTable) {
  z_stream s;
  const Bytes m = InflateMember(ReadAsset("interface_archive.zip"), s);
  ASSERT_EQ(m.size(), kMemberSize);
  // Layout: byte 0, a 2-byte area size, a 2-byte field, a 2-byte key count, then 79 four-byte
  // keys, 79 two-byte offsets and the text area. Traced: keys at 7, offsets at 7 + 316 = 323, area
  // at 323 + 158 = 481, and 481 + 1731 = 2212, the whole member.
  constexpr std::size_t kKeys = 79, kAreaSize = 1731;
  EXPECT_EQ(m[0], 2);
  EXPECT_EQ(Le(m, 1, 2), kAreaSize);
  EXPECT_EQ(Le(m, 3, 2), 0x1000u);
  EXPECT_EQ(Le(m, 5, 2), kKeys);
  const std::size_t keys_at = 7, offsets_at = keys_at + 4 * kKeys, area_at = offsets_at + 2 * kKeys;
  ASSERT_EQ(area_at + kAreaSize, m.size());
  // Each key must be strictly greater than the one before, so the keys are sorted and none
  // repeats.
  for (std::size_t i = 1; i < kKeys; ++i) {
    EXPECT_LT(Le(m, keys_at + 4 * (i - 1), 4), Le(m, keys_at + 4 * i, 4)) << "key " << i;
  }
  // The area is NUL-terminated ASCII texts end to end.
  std::set<std::uint32_t> starts;
  bool at_start = true;
  // at_start is true for the first byte and after each NUL. Each byte there begins a text, and it
  // must not itself be NUL, since that would make an empty text.
  for (std::size_t i = 0; i < kAreaSize; ++i) {
    const std::uint8_t c = m[area_at + i];
    if (at_start) {
      EXPECT_NE(c, 0) << "empty text at " << i;
      starts.insert(static_cast<std::uint32_t>(i));
    }
    EXPECT_LE(c, 0x7F) << "at " << i;
    at_start = c == 0;
  }
  // This holds after the loop only if the area's last byte was a NUL.
  EXPECT_TRUE(at_start) << "the last text has no NUL";
  EXPECT_EQ(starts.size(), 68u);
  std::set<std::uint32_t> used;
  for (std::size_t i = 0; i < kKeys; ++i) {
    // Offsets count from the start of the area, so each one must land on a text start found above.
    const std::uint32_t offset = Le(m, offsets_at + 2 * i, 2);
    EXPECT_TRUE(starts.contains(offset)) << "offset " << offset << " of key " << i;
    used.insert(offset);
  }
  // Every text belongs to some key, so 79 keys share 68 texts.
  EXPECT_EQ(used, starts);
}

// --- stock archive list -----------------------------------------------------------------------------

TEST(StockArchiveList, IsTheThirtyTwoNamesEachWithCrLf) {
  const Bytes list = ReadAsset("stock_archive_list.txt");
  // Checking the exact size catches extra bytes that the name comparison would not see.
  ASSERT_EQ(list.size(), 622u);
  EXPECT_TRUE(std::all_of(list.begin(), list.end(), [](std::uint8_t c) { return c != 0 && c <= 0x7F; }));
  const std::vector<std::string> expected = {"Aatrox.zip",
                                             "Azir.zip",
                                             "CharacterAnimations.zip",
                                             "CharacterAnimations1.zip",
                                             "CharacterAnimations2.zip",
                                             "CharacterAnimations3.zip",
                                             "CharacterAnimations4.zip",
                                             "Characters.zip",
                                             "CharacterSkins.zip",
                                             "CharacterSkins1.zip",
                                             "CharacterTextures.zip",
                                             "CharacterTextures1.zip",
                                             "CharacterTextures2.zip",
                                             "CharacterTextures3.zip",
                                             "CharacterTextures4.zip",
                                             "CharacterTextures5.zip",
                                             "CharacterTextures6.zip",
                                             "CharacterTextures7.zip",
                                             "CharacterTextures8.zip",
                                             "Datas.zip",
                                             "Datas1.zip",
                                             "Datas2.zip",
                                             "Datas3.zip",
                                             "Jinx.zip",
                                             "Loading.zip",
                                             "Lucian.zip",
                                             "Particles.zip",
                                             "ParticleTextrues.zip",
                                             "ParticleTextrues1.zip",
                                             "ParticleTextrues2.zip",
                                             "ParticleTextrues3.zip",
                                             "Yasuo.zip"};
  std::vector<std::string> names;
  std::string text(list.begin(), list.end());
  std::size_t at = 0;
  // Each pass takes the name before the next CRLF and moves at past that pair. What is left after
  // the last CRLF must be empty, so the file ends with a line end and holds no unterminated name.
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    names.push_back(text.substr(at, end - at));
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(text.substr(at), "");
  // No CR or LF other than the line ends (a stray one would hide inside a name).
  for (const std::string& name : names) EXPECT_EQ(name.find_first_of("\r\n"), std::string::npos) << name;
}

// --- sounds -----------------------------------------------------------------------------------------

struct WavCase {
  // The expected header values of one sound file. frames is the data size divided by the 2-byte
  // block align.
  const char* file;
  std::size_t size;
  std::uint32_t channels, bits, data_size, frames;
};

// Both files use the plain 44-byte header. The RIFF size is the file size minus 8, and the byte
// rate 44100 is the rate 22050 times the block align 2. Both layouts make 2 bytes per frame: 2
// channels × 8 bits and 1 channel × 16 bits. Traced: 24000 / 2 = 12000 frames and 44 + 24000 =
// 24044; 17372 / 2 = 8686 frames and 44 + 17372 = 17416.
TEST(CarriedSounds, HeadersHoldEveryFieldOfTheTable) {
  const WavCase cases[] = {{"install_sound.wav", 24044, 2, 8, 24000, 12000},
                           {"restore_sound.wav", 17416, 1, 16, 17372, 8686}};
  for (const WavCase& c : cases) {
    SCOPED_TRACE(c.file);
    const Bytes w = ReadAsset(c.file);
    ASSERT_EQ(w.size(), c.size);
    EXPECT_EQ(Text(w, 0, 4), "RIFF");
    EXPECT_EQ(Le(w, 4, 4), c.size - 8);
    EXPECT_EQ(Text(w, 8, 4), "WAVE");
    EXPECT_EQ(Text(w, 12, 4), "fmt ");
    EXPECT_EQ(Le(w, 16, 4), 16u);
    EXPECT_EQ(Le(w, 20, 2), 1u);  // PCM
    EXPECT_EQ(Le(w, 22, 2), c.channels);
    EXPECT_EQ(Le(w, 24, 4), 22050u);
    EXPECT_EQ(Le(w, 28, 4), 44100u);
    EXPECT_EQ(Le(w, 32, 2), 2u);  // block align
    EXPECT_EQ(Le(w, 34, 2), c.bits);
    EXPECT_EQ(Text(w, 36, 4), "data");
    EXPECT_EQ(Le(w, 40, 4), c.data_size);
    EXPECT_EQ(44 + c.data_size, c.size) << "the data chunk runs to the end";
    EXPECT_EQ(c.data_size / Le(w, 32, 2), c.frames);
  }
}

// Each sample as a signed amplitude: 8-bit samples are unsigned around 128, 16-bit ones signed.
std::vector<int> Samples(const Bytes& w, int bits) {
  std::vector<int> out;
  // Starts at byte 44, where the header test puts the data, and steps by bytes per sample. For the
  // stereo 8-bit file, both channels' samples are interleaved in the result.
  for (std::size_t at = 44; at < w.size(); at += bits / 8) {
    out.push_back(bits == 8 ? int(w[at]) - 128 : int(std::int16_t(Le(w, at, 2))));
  }
  return out;
}

TEST(CarriedSounds, AreAudibleUnclippedAndEndAtRest) {
  const struct {
    const char* file;
    int bits, full_scale;
  } cases[] = {{"install_sound.wav", 8, 128}, {"restore_sound.wav", 16, 32768}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<int> s = Samples(ReadAsset(c.file), c.bits);
    ASSERT_FALSE(s.empty());
    int peak = 0;
    for (int v : s) peak = std::max(peak, std::abs(v));
    // Traced limits: the peak must exceed 16 for the 8-bit file and 4096 for the 16-bit one, and
    // stay below 127 and 32767.
    EXPECT_GT(peak, c.full_scale / 8) << "too quiet to hear";
    EXPECT_LT(peak, c.full_scale - 1) << "clipped";
    // Starting and stopping away from zero would click.
    EXPECT_LE(std::abs(s.front()), c.full_scale / 64);
    EXPECT_LE(std::abs(s.back()), c.full_scale / 64);
  }
}

}  // namespace
