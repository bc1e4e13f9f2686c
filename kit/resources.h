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

struct DecodedPicture;

// A picture to be shown at one size: decoded when a frame is first asked for, and each frame fitted when
// it is first asked for, both once per process for all controls that show the same picture at the same
// size. Start-up then pays only for what the first frame shows.
class FittedPicture {
 public:
  FittedPicture() = default;
  // Nothing is decoded yet; the bytes must outlive the picture.
  FittedPicture(PictureBytes bytes, int width, int height, Fit fit);

  bool empty() const { return bytes_.empty(); }
  int frame_count() const;        // 0 until decoded, and for bytes that are not a picture
  int delay_ms(int frame) const;  // how long the frame stays; 0 until decoded and for a still picture
  // The frame fitted to the size, decoded and fitted now when it never was; nullptr when the bytes are
  // not a picture GDI+ can read or the frame cannot be fitted.
  Gdiplus::GpBitmap* Frame(int frame);

 private:
  void Decoded();  // decodes the picture the first time it is called

  PictureBytes bytes_;
  int width_ = 0, height_ = 0;
  Fit fit_ = Fit::Stretch;
  bool decode_tried_ = false;
  bool fitting_failed_ = false;
  DecodedPicture* decoded_ = nullptr;  // the process's, shared with every control showing these bytes
  // One per frame of the picture, nullptr until fitted; the decoded picture owns them.
  std::vector<Gdiplus::GpBitmap*> frames_;
};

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
