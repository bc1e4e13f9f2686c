// The committed carried pictures: the format, pixel size, byte size and frames of each, read straight
// from assets/ with parsers of our own.
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "asset_bytes.h"

namespace {

using namespace asset_test;

// Each parser returns {0, 0, message} at the first fault it finds, so a non-empty error leaves the
// size at zero.
struct Picture {
  int width = 0, height = 0;
  std::string error;  // empty when the headers are sound
};

// Baseline JPEG: walks the marker segments up to the scan and requires SOF0 with 8-bit, 3 components.
Picture ParseJpeg(const Bytes& b) {
  Picture p;
  // A JPEG must begin with FF D8 (start of image) and end with FF D9 (end of image).
  if (b.size() < 4 || Be(b, 0, 2) != 0xFFD8) return {0, 0, "no SOI"};
  if (Be(b, b.size() - 2, 2) != 0xFFD9) return {0, 0, "no EOI at the end"};
  std::size_t at = 2;
  bool sof0 = false;
  // Each segment is FF, a marker byte, and a two-byte length that counts itself but not the
  // marker. The next segment therefore starts 2 + length further on; for example, a segment at 2
  // with length 16 is followed by one at 20. The loop needs four bytes for the marker and the
  // length.
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return {0, 0, "broken marker chain"};
    const std::uint8_t marker = b[at + 1];
    const std::size_t length = Be(b, at + 2, 2);
    // The SOF0 fields come in this order: precision at +4, height at +5, width at +7, then the
    // component count at +9. Height comes before width.
    if (marker == 0xC0) {
      if (b[at + 4] != 8) return {0, 0, "not 8-bit"};
      p.height = int(Be(b, at + 5, 2));
      p.width = int(Be(b, at + 7, 2));
      if (b[at + 9] != 3) return {0, 0, "not 3 components"};
      sof0 = true;
    } else if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      return {0, 0, "a frame other than baseline"};
    }
    // Entropy-coded data follows the start of scan rather than more segments, so the walk ends
    // here.
    if (marker == 0xDA) break;  // start of scan: the headers are over
    at += 2 + length;
  }
  // Here the walk has reached the scan or run out of bytes without meeting SOF0.
  if (!sof0) p.error = "no SOF0";
  return p;
}

// PNG: signature, IHDR first (8-bit RGBA), every chunk's CRC, IEND last and at the end of the file.
Picture ParsePng(const Bytes& b) {
  static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 8 || !std::equal(kSignature.begin(), kSignature.end(), b.begin()))
    return {0, 0, "signature"};
  Picture p;
  std::size_t at = 8;
  bool first = true, idat = false;
  // Each chunk holds a 4-byte length, a 4-byte type, the data and a 4-byte CRC, which is 12 bytes
  // beyond its data. The CRC covers the type and the data, hence length + 4 bytes starting at at +
  // 4.
  while (at + 12 <= b.size()) {
    const std::size_t length = Be(b, at, 4);
    if (at + 12 + length > b.size()) return {0, 0, "chunk runs past the end"};
    const std::string type = Text(b, at + 4, 4);
    if (crc32(0, b.data() + at + 4, static_cast<uInt>(length + 4)) != Be(b, at + 8 + length, 4)) {
      return {0, 0, "bad CRC in " + type};
    }
    if (first) {
      // IHDR data is 13 bytes: width, height, then bit depth at +16 and colour type at +17, where
      // 6 is RGBA.
      if (type != "IHDR" || length != 13) return {0, 0, "IHDR is not first"};
      p.width = int(Be(b, at + 8, 4));
      p.height = int(Be(b, at + 12, 4));
      if (b[at + 16] != 8 || b[at + 17] != 6) return {0, 0, "not 8-bit RGBA"};
    }
    first = false;
    idat = idat || type == "IDAT";
    at += 12 + length;
    // IEND ends the walk. The file is sound only if IEND takes up its last bytes and at least one
    // IDAT came before it.
    if (type == "IEND") return at == b.size() && idat ? p : Picture{0, 0, "IEND not at the end or no IDAT"};
  }
  // Fewer than 12 bytes were left before any IEND appeared.
  return {0, 0, "no IEND"};
}

// delays and transparent gain one entry per image. transparent_index gathers the distinct
// transparent indices across all frames.
struct Gif {
  Picture picture;
  int palette_size = 0;
  std::vector<int> delays;        // per frame, in hundredths of a second
  std::vector<bool> transparent;  // per frame
  std::set<int> transparent_index;
};

// Each sub-block is a size byte followed by that many bytes, and a zero size ends the chain. The
// result is the position just past that zero; for example, 03 x y z 00 at position p gives p + 5.
std::size_t SkipSubBlocks(const Bytes& b, std::size_t at) {
  while (at < b.size() && b[at] != 0) at += 1 + b[at];
  return at + 1;
}

// GIF89a: logical screen, global palette, then extensions and images up to the trailer.
Gif ParseGif(const Bytes& b) {
  Gif g;
  // 13 bytes is the 6-byte signature plus the 7-byte logical screen descriptor, with fields stored
  // little-endian.
  if (b.size() < 13 || Text(b, 0, 6) != "GIF89a") return {{0, 0, "not GIF89a"}};
  g.picture.width = int(Le(b, 6, 2));
  g.picture.height = int(Le(b, 8, 2));
  const std::uint8_t packed = b[10];
  if (!(packed & 0x80)) return {{0, 0, "no global palette"}};
  // The global table holds 2^(N+1) colours, where N is the packed byte's low three bits; 2 << N
  // computes this. For example, N = 6 gives 128 colours of 3 bytes each, so blocks start at 13 +
  // 384.
  g.palette_size = 2 << (packed & 7);
  std::size_t at = 13 + 3 * std::size_t(g.palette_size);
  // -1 means no graphic control extension has come since the last image; each image uses up one.
  int pending_delay = -1;
  bool pending_transparent = false;
  while (at < b.size()) {
    const std::uint8_t block = b[at];
    if (block == 0x3B) {
      if (at + 1 != b.size()) g.picture.error = "bytes after the trailer";
      return g;
    }
    if (block == 0x21 && at + 2 < b.size()) {
      const std::uint8_t label = b[at + 1];
      // The graphic control extension has block size 4, the transparency flag in bit 0 of +3, the
      // delay at +4 and the transparent index at +6.
      if (label == 0xF9) {
        if (b[at + 2] != 4) return {{0, 0, "bad graphic control extension"}};
        pending_transparent = b[at + 3] & 1;
        pending_delay = int(Le(b, at + 4, 2));
        if (pending_transparent) g.transparent_index.insert(b[at + 6]);
      }
      // The walk starts at the block-size byte, so the extension's fixed block is skipped like any
      // other sub-block.
      at = SkipSubBlocks(b, at + 2);
    } else if (block == 0x2C && at + 10 < b.size()) {
      // The image descriptor holds left, top, width and height, then the packed byte at +9 with
      // the local palette flag 0x80. The LZW minimum code size sits at +10, so the data sub-blocks
      // start at +11.
      const int left = int(Le(b, at + 1, 2)), top = int(Le(b, at + 3, 2));
      const int width = int(Le(b, at + 5, 2)), height = int(Le(b, at + 7, 2));
      if (left + width > g.picture.width || top + height > g.picture.height) {
        return {{0, 0, "frame outside the picture"}};
      }
      if (b[at + 9] & 0x80) return {{0, 0, "a frame with its own palette"}};
      if (pending_delay < 0) return {{0, 0, "a frame without a graphic control extension"}};
      g.delays.push_back(pending_delay);
      g.transparent.push_back(pending_transparent);
      pending_delay = -1;
      at = SkipSubBlocks(b, at + 11);  // after the LZW minimum code size
    } else {
      return {{0, 0, "unknown block"}};
    }
  }
  // The bytes ran out before the 0x3B trailer.
  g.picture.error = "no trailer";
  return g;
}

TEST(CarriedPictures, EachHasItsFormatPixelSizeAndByteSize) {
  enum Format { kJpeg, kPng };
  const struct {
    const char* file;
    Format format;
    int width, height;
    std::size_t bytes;
  } cases[] = {
      {"title_bar_skin.jpg", kJpeg, 600, 400, 7222},      {"panel_skin.png", kPng, 212, 69, 1058},
      {"action_face_normal.jpg", kJpeg, 600, 400, 7227},  {"action_face_hover.jpg", kJpeg, 600, 400, 7224},
      {"action_face_pressed.jpg", kJpeg, 600, 400, 7221}, {"browse_face_normal.png", kPng, 56, 23, 677},
      {"browse_face_hover.png", kPng, 56, 23, 529},       {"browse_face_pressed.png", kPng, 56, 23, 644},
      {"title_picture.jpg", kJpeg, 200, 200, 3422},       {"skin_icon.png", kPng, 48, 48, 2309},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Bytes b = ReadAsset(c.file);
    EXPECT_EQ(b.size(), c.bytes);
    const Picture p = c.format == kJpeg ? ParseJpeg(b) : ParsePng(b);
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
  }
}

TEST(CarriedPictures, AnimatedPictureHasItsFramesDelaysAndPalette) {
  const Bytes b = ReadAsset("animated_picture.gif");
  EXPECT_EQ(b.size(), 13981u);
  const Gif g = ParseGif(b);
  EXPECT_EQ(g.picture.error, "");
  EXPECT_EQ(g.picture.width, 96);
  EXPECT_EQ(g.picture.height, 96);
  EXPECT_EQ(g.palette_size, 128);
  ASSERT_EQ(g.delays.size(), 14u);
  std::map<int, int> delay_count;
  for (int d : g.delays) ++delay_count[d];
  EXPECT_EQ(delay_count, (std::map<int, int>{{10, 13}, {100, 1}}));
  // One transparent colour, from the palette, in every frame.
  EXPECT_EQ(std::count(g.transparent.begin(), g.transparent.end(), true), 14);
  // 13 frames last 10 hundredths of a second and one lasts 100. All 14 frames share one
  // transparent index.
  ASSERT_EQ(g.transparent_index.size(), 1u);
  EXPECT_LT(*g.transparent_index.begin(), g.palette_size);
}

}  // namespace
