/*
 * Builds test pictures in memory and reads pixels and handle counts back for the kit's tests.
 * EncodePicture draws into a GDI+ bitmap and Save encodes it through a COM memory stream. MakeGif
 * writes a GIF89a byte by byte, with AppendImageData packing the LZW codes and Put16 writing
 * little-endian words. Copy32 blits a DC area into a top-down 32-bit memory picture; DcPixel,
 * ScenePixel and SaveScenePng read their pixels through it. LiveGdiObjects and LiveUserObjects
 * trust GetGuiResources unless it answers 0 under Wine, where they scan the GDI handle table or
 * enumerate this thread's windows instead.
 */
#include "tests/windows/kit_test_support.h"

#include "kit/resources.h"

#include <algorithm>
#include <array>

namespace kit_test {
namespace gp = Gdiplus;

bool StartGdiplus() { return kit::EnsureGdiplus(); }

namespace {

// Returns false when GDI+ fails, reports no encoders, or has none whose MIME type equals `mime`
// exactly.
bool EncoderFor(const wchar_t* mime, CLSID* clsid) {
  UINT count = 0, size = 0;
  if (gp::GetImageEncodersSize(&count, &size) != gp::Ok || size == 0) return false;
  // One block holds the ImageCodecInfo array followed by the strings its MimeType pointers refer
  // to, so `size` bytes are needed, not `count` structs.
  std::vector<std::uint8_t> buffer(size);
  auto* codecs = reinterpret_cast<gp::ImageCodecInfo*>(buffer.data());
  if (gp::GetImageEncoders(count, size, codecs) != gp::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (wcscmp(codecs[i].MimeType, mime) == 0) {
      *clsid = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

// Gives empty bytes if no encoder matches, the stream cannot be made, encoding fails, or fewer
// bytes are read back than the stream holds.
Bytes Save(gp::Image& image, const wchar_t* mime) {
  CLSID clsid;
  if (!EncoderFor(mime, &clsid)) return {};
  IStream* stream = nullptr;
  // TRUE makes the stream free its memory on Release, so nothing else needs releasing.
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return {};
  Bytes bytes;
  if (image.Save(stream, &clsid, nullptr) == gp::Ok) {
    STATSTG stat{};
    LARGE_INTEGER zero{};
    // Saving leaves the seek pointer at the end, so the size is taken and the pointer rewound
    // before reading.
    if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) &&
        SUCCEEDED(stream->Seek(zero, STREAM_SEEK_SET, nullptr))) {
      bytes.resize(static_cast<std::size_t>(stat.cbSize.QuadPart));
      ULONG read = 0;
      if (FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) ||
          read != bytes.size()) {
        // A short read yields empty bytes rather than a partial picture.
        bytes.clear();
      }
    }
  }
  stream->Release();
  return bytes;
}

// LZW data where a clear code precedes every pixel, so the code width never grows past 3 bits.
void AppendImageData(Bytes& out, int pixels, std::uint8_t index) {
  // With minimum code size 2, codes 0 to 3 are palette indices, 4 is clear and 5 is end, all 3
  // bits wide.
  constexpr unsigned kClear = 4, kEnd = 5, kWidth = 3;
  std::vector<std::uint8_t> packed;
  unsigned accumulator = 0, bits = 0;
  // Packs codes least significant bit first: clear 4 then index 1 gives 4 | 1 << 3 = 12 in 6 bits;
  // the next clear adds 4 << 6, making 268 in 9 bits, so byte 0x0C goes out and 1 stays in 1 bit.
  auto put = [&](unsigned code) {
    accumulator |= code << bits;
    bits += kWidth;
    while (bits >= 8) {
      packed.push_back(static_cast<std::uint8_t>(accumulator & 0xFF));
      accumulator >>= 8;
      bits -= 8;
    }
  };
  for (int i = 0; i < pixels; ++i) {
    put(kClear);
    put(index);
  }
  put(kEnd);
  // Flushes the last partial byte, its unused high bits zero.
  if (bits > 0) packed.push_back(static_cast<std::uint8_t>(accumulator & 0xFF));
  out.push_back(2);  // minimum code size
  // Sub-blocks hold at most 255 bytes, each after a length byte: 600 packed bytes become blocks of
  // 255, 255 and 90.
  for (std::size_t at = 0; at < packed.size(); at += 255) {
    const std::size_t block = std::min<std::size_t>(255, packed.size() - at);
    out.push_back(static_cast<std::uint8_t>(block));
    out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
               packed.begin() + static_cast<std::ptrdiff_t>(at + block));
  }
  // A zero-length block ends the image data.
  out.push_back(0);
}

// Only the low 16 bits of `value` are written, low byte first.
void Put16(Bytes& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

Bytes EncodePicture(int width, int height, const std::function<void(gp::Graphics&)>& draw,
                    const wchar_t* mime) {
  // Empty bytes when GDI+ cannot be started; no bitmap is made then.
  if (!StartGdiplus()) return {};
  gp::Bitmap bitmap(width, height, PixelFormat32bppARGB);
  {
    // The inner scope destroys the Graphics before Save reads the bitmap.
    gp::Graphics graphics(&bitmap);
    draw(graphics);
  }
  return Save(bitmap, mime);
}

Bytes MakeGif(int width, int height, const std::vector<GifFrame>& frames) {
  Bytes out{'G', 'I', 'F', '8', '9', 'a'};
  Put16(out, width);
  Put16(out, height);
  // Bit 0x80 flags the global table and the size field 1 gives 2^(1+1) = 4 entries.
  out.push_back(0x81);  // global colour table of 4 entries
  // Background colour index 0 and no pixel aspect ratio.
  out.push_back(0);
  out.push_back(0);
  std::array<std::uint32_t, 4> table{};
  // Entry i takes frame i's colour; frames past the fourth are dropped, and with fewer frames the
  // unused entries stay black.
  for (std::size_t i = 0; i < frames.size() && i < table.size(); ++i) table[i] = frames[i].rgb;
  for (std::uint32_t rgb : table) {
    // rgb is read as 0xRRGGBB and written red, green, blue.
    out.push_back(static_cast<std::uint8_t>(rgb >> 16));
    out.push_back(static_cast<std::uint8_t>(rgb >> 8));
    out.push_back(static_cast<std::uint8_t>(rgb));
  }
  for (std::size_t i = 0; i < frames.size() && i < table.size(); ++i) {
    out.insert(out.end(), {0x21, 0xF9, 0x04, 0x00});  // graphic control extension, no transparency
    Put16(out, frames[i].delay_hundredths);
    // Transparent colour index 0 (unused, as the flags byte is 0) and the extension's terminator.
    out.insert(out.end(), {0x00, 0x00});
    out.push_back(0x2C);  // image descriptor covering the whole screen
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    // No local colour table and no interlace, so frame i's pixels all use global entry i.
    out.push_back(0);
    AppendImageData(out, width * height, static_cast<std::uint8_t>(i));
  }
  // The GIF trailer.
  out.push_back(0x3B);
  return out;
}

Copy32::Copy32(HDC source, int x, int y, int width, int height)
    : width_(width), height_(height), picture_(width, height, kit::RowOrder::TopDown) {
  // ok_ is false when the memory picture failed or BitBlt did.
  ok_ = picture_.ok() && BitBlt(picture_.dc(), 0, 0, width, height, source, x, y, SRCCOPY) != FALSE;
  // Flushes GDI's batch so the blit has landed before pixels are read through bits().
  GdiFlush();
}

int Copy32::Count(int left, int top, int width, int height,
                  const std::function<bool(std::uint32_t)>& match) const {
  int count = 0;
  // The area is clipped to the copy: left -5, width 10 on a 100-wide copy visits x 0 to 4 only,
  // and an area wholly outside counts 0.
  for (int y = std::max(0, top); y < std::min(height_, top + height); ++y) {
    for (int x = std::max(0, left); x < std::min(width_, left + width); ++x) count += match(at(x, y)) ? 1 : 0;
  }
  return count;
}

std::uint32_t DcPixel(HDC dc, int x, int y) {
  Copy32 copy(dc, x, y, 1, 1);
  // A fixed value stands for a failed copy, so a failed read shows up as a mismatch.
  return copy.ok() ? copy.at(0, 0) : 0xDEADBEEF;
}

std::uint32_t ScenePixel(kit::Host& host, int x, int y) { return DcPixel(host.scene_dc(), x, y); }

bool SaveScenePng(kit::Host& host, const std::wstring& path) {
  if (!StartGdiplus()) return false;
  // The whole scene is copied first, so the saved picture does not depend on the scene's row
  // order.
  Copy32 copy(host.scene_dc(), 0, 0, host.width(), host.height());
  if (!copy.ok()) return false;
  // The scene's alpha is what a layered push shows; the saved file keeps it.
  gp::Bitmap view(copy.width(), copy.height(), copy.width() * 4, PixelFormat32bppPARGB,
                  reinterpret_cast<BYTE*>(copy.bits()));
  CLSID clsid;
  return EncoderFor(L"image/png", &clsid) && view.Save(path.c_str(), &clsid, nullptr) == gp::Ok;
}

namespace {

// Only Wine's ntdll exports wine_get_version.
bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// The GDI handle table that the system maps into every process (PEB's GdiSharedHandleTable), 64-bit
// layout: 24-byte entries with the object type in byte 14. Wine keeps one table per process.
int WineGdiTableEntries() {
  if constexpr (sizeof(void*) != 8) {
    // The table layout read below is the 64-bit one, so 32-bit builds get -1.
    return -1;
  } else {
// GCC takes NtCurrentTeb's gs-relative read for a read through a null pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    const auto* peb = reinterpret_cast<const std::uint8_t*>(NtCurrentTeb()->ProcessEnvironmentBlock);
#pragma GCC diagnostic pop
    const auto* table = *reinterpret_cast<const std::uint8_t* const*>(peb + 0xF8);
    // -1 when no table is mapped.
    if (table == nullptr) return -1;
    int live = 0;
    // Counts 0x10000 entries whose type byte is nonzero.
    for (std::size_t i = 0; i < 0x10000; ++i) live += table[i * 24 + 14] != 0 ? 1 : 0;
    return live;
  }
}

// `count` carries a pointer to the caller's int; returning TRUE keeps the enumeration going.
BOOL CALLBACK CountChild(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  // EnumChildWindows visits every descendant, so each top-level window adds itself and all windows
  // below it.
  EnumChildWindows(window, CountChild, count);
  return TRUE;
}

}  // namespace

int LiveGdiObjects() {
  const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  // A nonzero answer, or any answer outside Wine, is returned as is; under Wine the table scan may
  // give -1.
  if (reported != 0 || !UnderWine()) return static_cast<int>(reported);
  return WineGdiTableEntries();
}

int LiveUserObjects() {
  const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  if (reported != 0 || !UnderWine()) return static_cast<int>(reported);
  int windows = 0;
  // Only windows of the calling thread are counted.
  EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace kit_test
