// Drawing resources: GDI+ start-up, pictures decoded once and fitted to their controls, fonts.
#pragma once

#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out of windows.h.
#include <objidl.h>
#include <gdiplus.h>

#include <string>
#include <vector>

#include "kit/handles.h"
#include "kit/kit.h"

namespace kit {

// Starts GDI+ the first time it is called; later calls only report whether that worked.
bool EnsureGdiplus();

// Stretch scales the whole picture. NineSlice keeps the corners at their own size, stretches the edges
// along their length and the centre both ways, so a panel's border stays crisp at any size.
enum class Fit { Stretch, NineSlice };

struct FittedFrame {
  unique_gp_bitmap bitmap;  // premultiplied ARGB, exactly the control's size
  int delay_ms = 0;         // how long the frame stays; 0 for a still picture
};

// Decodes an encoded picture (every frame of an animated GIF) and fits each frame to width × height.
// Empty when the bytes are not a picture GDI+ can read.
std::vector<FittedFrame> DecodeFitted(PictureBytes bytes, int width, int height, Fit fit);

// A GIF frame's delay in hundredths of a second, as milliseconds: 0 counts as 10 hundredths.
inline int FrameDelayMs(long hundredths) { return static_cast<int>(hundredths > 0 ? hundredths : 10) * 10; }

// The font family that serves `face`: the face itself when installed, else 宋体, 黑体, an installed
// Chinese family, and GDI+'s generic sans-serif. Empty when none of these exists.
std::wstring ResolveFontFamily(const wchar_t* face);

// Fonts of one host, made on first use and kept for the host's life.
class FontCache {
 public:
  // nullptr only when no font family at all can be found.
  Gdiplus::GpFont* Get(const Font& font);

 private:
  struct Entry {
    std::wstring face;
    int size_px;
    bool bold;
    unique_gp_font font;
  };
  std::vector<Entry> entries_;
};

// The kit's stock font, which a control without a face of its own uses.
inline constexpr const wchar_t* kStockFace = L"微软雅黑";
inline constexpr int kStockSizePx = 12;

}  // namespace kit
