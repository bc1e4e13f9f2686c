#include "kit/drawing.h"

namespace kit {
namespace gp = Gdiplus;
namespace flat = Gdiplus::DllExports;

gp::RectF ToRectF(const RECT& r) {
  return gp::RectF(static_cast<gp::REAL>(r.left), static_cast<gp::REAL>(r.top),
                   static_cast<gp::REAL>(r.right - r.left), static_cast<gp::REAL>(r.bottom - r.top));
}

unique_gp_brush MakeBrush(Argb colour) {
  unique_gp_brush brush;
  if (flat::GdipCreateSolidFill(colour, brush.put()) != gp::Ok) return {};
  return brush;
}

unique_gp_string_format MakeFormat(gp::StringAlignment horizontal, gp::StringAlignment vertical, INT flags) {
  gp::GpStringFormat* typographic = nullptr;  // owned by GDI+
  unique_gp_string_format format;
  if (flat::GdipStringFormatGetGenericTypographic(&typographic) != gp::Ok ||
      flat::GdipCloneStringFormat(typographic, format.put()) != gp::Ok) {
    return {};
  }
  flat::GdipSetStringFormatFlags(format.get(), flags);
  flat::GdipSetStringFormatAlign(format.get(), horizontal);
  flat::GdipSetStringFormatLineAlign(format.get(), vertical);
  return format;
}

bool Fitted(PictureBytes bytes, const RECT& size, Fit fit, std::vector<FittedFrame>& out) {
  if (bytes.empty()) return true;
  out = DecodeFitted(bytes, Width(size), Height(size), fit);
  return !out.empty();
}

void DrawBitmap(gp::GpGraphics* graphics, const std::vector<FittedFrame>& frames, std::size_t index,
                const RECT& at) {
  if (index >= frames.size()) return;
  flat::GdipDrawImageRectI(graphics, frames[index].bitmap.get(), at.left, at.top, Width(at), Height(at));
}

void DrawString(gp::GpGraphics* graphics, std::wstring_view text, gp::GpFont* font, gp::GpSolidFill* brush,
                gp::GpStringFormat* format, const gp::RectF& layout, gp::TextRenderingHint hint) {
  if (text.empty() || font == nullptr || brush == nullptr || format == nullptr) return;
  flat::GdipSetTextRenderingHint(graphics, hint);
  flat::GdipDrawString(graphics, text.data(), static_cast<INT>(text.size()), font, &layout, format, brush);
}

void FillRectangle(gp::GpGraphics* graphics, gp::GpSolidFill* brush, const RECT& r) {
  if (brush != nullptr && Width(r) > 0 && Height(r) > 0) {
    flat::GdipFillRectangleI(graphics, brush, r.left, r.top, Width(r), Height(r));
  }
}

}  // namespace kit
