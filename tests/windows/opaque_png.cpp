/*
 * Draws a fully opaque picture with GDI+'s flat API, a cleared background and two filled
 * rectangles sized from the picture, and encodes it as PNG in memory. GDI+ is started once for the
 * process on first call and never shut down, and PngEncoder finds the PNG encoder's class id in
 * the encoder list. A failed start, a missing encoder or a failed bitmap gives an empty vector.
 */
#include "opaque_png.h"

#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <cwchar>

namespace effect_test {

namespace {

namespace flat = Gdiplus::DllExports;

// The PNG encoder's class id; GDI+ must be started.
bool PngEncoder(CLSID& clsid) {
  // Asks for the size first, as the block holds the codec array plus the strings its pointers
  // refer to.
  UINT count = 0, size = 0;
  if (flat::GdipGetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
  std::vector<std::uint8_t> buffer(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (flat::GdipGetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (wcscmp(codecs[i].MimeType, L"image/png") == 0) {
      clsid = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<std::uint8_t> OpaquePng(int width, int height) {
  // The start runs once; if it fails, every later call also returns empty.
  static const bool started = [] {
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;  // kept for the process
  }();
  CLSID png{};
  if (!started || !PngEncoder(png)) return {};
  Gdiplus::GpBitmap* bitmap = nullptr;
  if (flat::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap) !=
      Gdiplus::Ok) {
    return {};
  }
  Gdiplus::GpGraphics* graphics = nullptr;
  flat::GdipGetImageGraphicsContext(bitmap, &graphics);
  flat::GdipGraphicsClear(graphics, 0xFF3060A0);
  // For 300 × 200 the blocks are (20, 20, 100, 66) and (150, 100, 100, 50); both sit on an opaque
  // background, so every pixel has alpha 255.
  const struct {
    Gdiplus::ARGB colour;
    int x, y, w, h;
  } blocks[] = {{0xFFF0C040, 20, 20, width / 3, height / 3},
                {0xFF40A060, width / 2, height / 2, width / 3, height / 4}};
  for (const auto& block : blocks) {
    Gdiplus::GpSolidFill* brush = nullptr;
    flat::GdipCreateSolidFill(block.colour, &brush);
    flat::GdipFillRectangleI(graphics, brush, block.x, block.y, block.w, block.h);
    flat::GdipDeleteBrush(brush);
  }
  flat::GdipDeleteGraphics(graphics);

  std::vector<std::uint8_t> bytes;
  IStream* stream = nullptr;
  // TRUE lets the stream free its HGLOBAL on Release.
  if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) == S_OK) {
    HGLOBAL memory = nullptr;
    if (flat::GdipSaveImageToStream(bitmap, stream, &png, nullptr) == Gdiplus::Ok &&
        GetHGlobalFromStream(stream, &memory) == S_OK) {
      STATSTG stat{};
      stream->Stat(&stat, STATFLAG_NONAME);
      // The encoded bytes are copied out of the locked memory, their count taken from the stream's
      // size.
      const auto* data = static_cast<const std::uint8_t*>(GlobalLock(memory));
      if (data != nullptr) {
        bytes.assign(data, data + stat.cbSize.QuadPart);
        GlobalUnlock(memory);
      }
    }
    stream->Release();
  }
  // The bitmap is disposed on every path once it exists.
  flat::GdipDisposeImage(bitmap);
  return bytes;
}

}  // namespace effect_test
