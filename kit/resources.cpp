#include "kit/resources.h"

#include <shlwapi.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

namespace kit {
namespace gp = Gdiplus;
namespace flat = Gdiplus::DllExports;

namespace {

// FrameDimensionTime; spelled out so that no import library has to provide it.
constexpr GUID kFrameDimensionTime = {
    0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};
constexpr PROPID kFrameDelayTag = 0x5100;  // PropertyTagFrameDelay
constexpr int kSliceMargin = 6;

std::vector<int> FrameDelays(gp::GpImage* image, UINT count) {
  std::vector<int> delays(count, count > 1 ? FrameDelayMs(0) : 0);
  if (count < 2) return delays;
  UINT size = 0;
  if (flat::GdipGetPropertyItemSize(image, kFrameDelayTag, &size) != gp::Ok ||
      size < sizeof(gp::PropertyItem)) {
    return delays;
  }
  std::vector<std::uint8_t> buffer(size);
  auto* item = reinterpret_cast<gp::PropertyItem*>(buffer.data());
  if (flat::GdipGetPropertyItem(image, kFrameDelayTag, size, item) != gp::Ok) return delays;
  // The value is one 32-bit count of hundredths per frame.
  const UINT values = std::min<UINT>(count, item->length / 4);
  const auto* hundredths = static_cast<const std::int32_t*>(item->value);
  for (UINT i = 0; i < values; ++i) delays[i] = FrameDelayMs(hundredths[i]);
  return delays;
}

bool DrawPart(gp::GpGraphics* graphics, gp::GpImage* source, gp::GpImageAttributes* attributes, int dx,
              int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return true;
  return flat::GdipDrawImageRectRectI(graphics, source, dx, dy, dw, dh, sx, sy, sw, sh, gp::UnitPixel,
                                      attributes, nullptr, nullptr) == gp::Ok;
}

unique_gp_bitmap FitFrame(gp::GpImage* source, int width, int height, Fit fit) {
  UINT source_width = 0, source_height = 0;
  if (flat::GdipGetImageWidth(source, &source_width) != gp::Ok ||
      flat::GdipGetImageHeight(source, &source_height) != gp::Ok || source_width == 0 || source_height == 0) {
    return {};
  }
  unique_gp_bitmap target;
  if (flat::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppPARGB, nullptr, target.put()) !=
      gp::Ok) {
    return {};
  }
  unique_gp_graphics graphics;
  if (flat::GdipGetImageGraphicsContext(target.get(), graphics.put()) != gp::Ok) return {};
  unique_gp_image_attributes attributes;
  if (flat::GdipCreateImageAttributes(attributes.put()) != gp::Ok) return {};
  // Mirrored edges keep the bicubic filter from pulling transparent black into the picture's border.
  flat::GdipSetImageAttributesWrapMode(attributes.get(), gp::WrapModeTileFlipXY, 0, FALSE);
  flat::GdipGraphicsClear(graphics.get(), 0);
  flat::GdipSetInterpolationMode(graphics.get(), gp::InterpolationModeHighQualityBicubic);
  flat::GdipSetPixelOffsetMode(graphics.get(), gp::PixelOffsetModeHalf);

  const int sw = static_cast<int>(source_width), sh = static_cast<int>(source_height);
  const int margin = std::min({kSliceMargin, sw / 3, sh / 3, width / 2, height / 2});
  if (fit == Fit::Stretch || margin <= 0) {
    return DrawPart(graphics.get(), source, attributes.get(), 0, 0, width, height, 0, 0, sw, sh)
               ? std::move(target)
               : unique_gp_bitmap{};
  }
  const std::array<int, 4> dx{0, margin, width - margin, width}, dy{0, margin, height - margin, height};
  const std::array<int, 4> sx{0, margin, sw - margin, sw}, sy{0, margin, sh - margin, sh};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const int slice_width = sx[column + 1] - sx[column], slice_height = sy[row + 1] - sy[row];
      // Each slice is drawn as a picture of its own. Drawn as a rectangle of the whole picture, the
      // filter reaches past the rectangle into the neighbouring slice (and Wine's GDI+ leaves the first
      // column or row of the rectangle empty): one-pixel seams across the fitted material. Its own
      // picture's mirrored edges give the filter only the slice's own pixels.
      unique_gp_bitmap slice;
      if (flat::GdipCloneBitmapAreaI(sx[column], sy[row], slice_width, slice_height, PixelFormat32bppARGB,
                                     static_cast<gp::GpBitmap*>(source), slice.put()) != gp::Ok ||
          !DrawPart(graphics.get(), slice.get(), attributes.get(), dx[column], dy[row],
                    dx[column + 1] - dx[column], dy[row + 1] - dy[row], 0, 0, slice_width, slice_height)) {
        return {};
      }
    }
  }
  return target;
}

bool FamilyExists(const std::wstring& name) {
  unique_gp_font_family family;
  return flat::GdipCreateFontFamilyFromName(name.c_str(), nullptr, family.put()) == gp::Ok;
}

int CALLBACK TakeFirstHorizontalFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM found) {
  // '@' names are the vertical-writing variants.
  if (font->lfFaceName[0] == L'@') return 1;
  *reinterpret_cast<std::wstring*>(found) = font->lfFaceName;
  return 0;
}

// An installed family with Chinese glyphs, for machines (and Wine prefixes) without the usual faces.
std::wstring InstalledChineseFamily() {
  WindowDc screen(nullptr);
  if (screen.get() == nullptr) return {};
  LOGFONTW query{};
  query.lfCharSet = GB2312_CHARSET;
  std::wstring found;
  EnumFontFamiliesExW(screen.get(), &query, TakeFirstHorizontalFace, reinterpret_cast<LPARAM>(&found), 0);
  return !found.empty() && FamilyExists(found) ? found : std::wstring{};
}

std::wstring GenericSansSerif() {
  // GDI+ keeps the generic families itself; this one is only asked for its name.
  gp::GpFontFamily* family = nullptr;
  if (flat::GdipGetGenericFontFamilySansSerif(&family) != gp::Ok || family == nullptr) return {};
  std::array<wchar_t, LF_FACESIZE> name{};
  if (flat::GdipGetFamilyName(family, name.data(), LANG_NEUTRAL) != gp::Ok) return {};
  return name.data();
}

std::wstring ResolveUncached(const std::wstring& face) {
  // Each Chinese face also goes by an English name; Windows knows both, other systems maybe one.
  static constexpr std::array<std::array<const wchar_t*, 2>, 3> kAliases{{
      {L"微软雅黑", L"Microsoft YaHei"},
      {L"宋体", L"SimSun"},
      {L"黑体", L"SimHei"},
  }};
  std::vector<std::wstring> candidates{face};
  for (const auto& alias : kAliases) {
    if (face == alias[0]) candidates.emplace_back(alias[1]);
    if (face == alias[1]) candidates.emplace_back(alias[0]);
  }
  for (const wchar_t* fallback : {L"宋体", L"SimSun", L"黑体", L"SimHei"}) candidates.emplace_back(fallback);
  for (const auto& candidate : candidates) {
    if (!candidate.empty() && FamilyExists(candidate)) return candidate;
  }
  if (std::wstring chinese = InstalledChineseFamily(); !chinese.empty()) return chinese;
  return GenericSansSerif();
}

}  // namespace

bool EnsureGdiplus() {
  // Started once and never shut down: GDI+ objects of hosts may live until the process ends.
  static const bool started = [] {
    gp::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    return gp::GdiplusStartup(&token, &input, nullptr) == gp::Ok;
  }();
  return started;
}

// A picture decoded once for the whole process: several controls show the same picture (the two action
// buttons share their faces, four controls the panel skin), so each distinct picture is decoded once,
// and fitted once to each size it is shown at. Pictures are told apart by their bytes, so a caller's
// buffer may go away after the call.
struct DecodedPicture {
  unique_stream stream;  // a copy of the bytes, which GDI+ reads lazily
  unique_gp_bitmap bitmap;
  UINT frame_count = 1;
  std::vector<int> delays;
  std::map<std::tuple<int, int, Fit, int>, unique_gp_bitmap> fitted;  // by width, height, fit and frame
};

namespace {

// Pictures are decoded and fitted on the GUI thread only; the lock keeps the shared decoder safe anyway.
std::mutex& DecoderLock() {
  static std::mutex mutex;
  return mutex;
}

DecodedPicture* Decode(PictureBytes bytes) {
  static std::map<std::string, std::unique_ptr<DecodedPicture>> decoded;
  const std::string key(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (auto it = decoded.find(key); it != decoded.end()) return it->second.get();
  auto picture = std::make_unique<DecodedPicture>();
  picture->stream.reset(SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size())));
  if (!picture->stream) return nullptr;
  if (flat::GdipCreateBitmapFromStream(picture->stream.get(), picture->bitmap.put()) != gp::Ok) return nullptr;
  GUID time = kFrameDimensionTime;
  if (flat::GdipImageGetFrameCount(picture->bitmap.get(), &time, &picture->frame_count) != gp::Ok ||
      picture->frame_count == 0) {
    picture->frame_count = 1;
  }
  picture->delays = FrameDelays(picture->bitmap.get(), picture->frame_count);
  return decoded.emplace(key, std::move(picture)).first->second.get();
}

// A frame of the picture fitted anew; empty when that fails.
unique_gp_bitmap FitDecodedFrame(DecodedPicture& picture, int frame, int width, int height, Fit fit) {
  GUID time = kFrameDimensionTime;
  // The decoded picture is shared: its frame is chosen anew for every fitting.
  if (picture.frame_count > 1 &&
      flat::GdipImageSelectActiveFrame(picture.bitmap.get(), &time, static_cast<UINT>(frame)) != gp::Ok) {
    return {};
  }
  return FitFrame(picture.bitmap.get(), width, height, fit);
}

}  // namespace

FittedPicture::FittedPicture(PictureBytes bytes, int width, int height, Fit fit)
    : bytes_(bytes), width_(width), height_(height), fit_(fit) {}

void FittedPicture::Decoded() {
  if (std::exchange(decode_tried_, true) || bytes_.empty() || width_ <= 0 || height_ <= 0) return;
  std::lock_guard lock(DecoderLock());
  decoded_ = Decode(bytes_);
  if (decoded_ != nullptr) frames_.resize(decoded_->frame_count);
}

int FittedPicture::frame_count() const { return static_cast<int>(frames_.size()); }

int FittedPicture::delay_ms(int frame) const {
  return frame >= 0 && frame < frame_count() ? decoded_->delays[static_cast<std::size_t>(frame)] : 0;
}

gp::GpBitmap* FittedPicture::Frame(int frame) {
  Decoded();
  if (frame < 0 || frame >= frame_count()) return nullptr;
  gp::GpBitmap*& fitted = frames_[static_cast<std::size_t>(frame)];
  // A frame that could not be fitted is not tried again at every repaint.
  if (fitted != nullptr || fitting_failed_) return fitted;
  std::lock_guard lock(DecoderLock());
  unique_gp_bitmap& shared = decoded_->fitted[{width_, height_, fit_, frame}];
  if (!shared) shared = FitDecodedFrame(*decoded_, frame, width_, height_, fit_);
  fitted = shared.get();
  fitting_failed_ = fitted == nullptr;
  return fitted;
}

std::wstring ResolveFontFamily(const wchar_t* face) {
  // Looking families up enumerates the installed fonts; every host asks for the same few faces.
  static std::mutex mutex;
  static std::map<std::wstring, std::wstring> resolved;
  const std::wstring key = face != nullptr ? face : kStockFace;
  std::lock_guard lock(mutex);
  auto [it, inserted] = resolved.try_emplace(key);
  if (inserted) it->second = ResolveUncached(key);
  return it->second;
}

gp::GpFont* FontCache::Get(const Font& font) {
  const std::wstring face = ResolveFontFamily(font.face);
  const int size_px = font.face != nullptr || font.size_px > 0 ? font.size_px : kStockSizePx;
  for (const auto& entry : entries_) {
    if (entry.face == face && entry.size_px == size_px && entry.bold == font.bold) return entry.font.get();
  }
  if (face.empty() || size_px <= 0) return nullptr;
  unique_gp_font_family family;
  if (flat::GdipCreateFontFamilyFromName(face.c_str(), nullptr, family.put()) != gp::Ok) return nullptr;
  // The font keeps a family of its own, so the one made here can go.
  unique_gp_font made;
  if (flat::GdipCreateFont(family.get(), static_cast<gp::REAL>(size_px),
                           font.bold ? gp::FontStyleBold : gp::FontStyleRegular, gp::UnitPixel,
                           made.put()) != gp::Ok) {
    return nullptr;
  }
  entries_.push_back({face, size_px, font.bold, std::move(made)});
  return entries_.back().font.get();
}

}  // namespace kit
