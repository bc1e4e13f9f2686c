// 32-bit DIB sections: the one way the kit, the window effect and the tests describe and make them.
#pragma once

#include <windows.h>

#include "kit/handles.h"

namespace kit {

// Which row comes first in memory. GDI's default is the bottom row; GDI+ and byte-wise reading want
// the top one.
enum class RowOrder { TopDown, BottomUp };

// A 32-bit, uncompressed picture of width × height pixels: a 40-byte header and one zeroed colour
// entry, every other field 0.
inline BITMAPINFO Dib32Info(int width, int height, RowOrder rows) {
  static_assert(sizeof(BITMAPINFO) == 44, "header and one RGBQUAD");
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = rows == RowOrder::TopDown ? -height : height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// A DIB section of that description for `dc`; `bits`, when given, receives where its pixels lie.
// Empty when the system cannot make it.
inline unique_hbitmap CreateDib32(HDC dc, int width, int height, RowOrder rows, void** bits = nullptr) {
  const BITMAPINFO info = Dib32Info(width, height, rows);
  return unique_hbitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0));
}

}  // namespace kit
