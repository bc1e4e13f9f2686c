/*
 * Wraps the GDI+ flat calls the controls paint with: rectangle conversion, owned brushes and
 * typographic formats, and draw helpers that return without drawing when an input they check is
 * missing or empty.
 */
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
  // A failed creation gives an empty brush, which DrawString and FillRectangle take as nothing to
  // draw.
  if (flat::GdipCreateSolidFill(colour, brush.put()) != gp::Ok) return {};
  return brush;
}

unique_gp_string_format MakeFormat(gp::StringAlignment horizontal, gp::StringAlignment vertical, INT flags) {
  // The shared typographic format is cloned before flags and alignment are set on it, so the
  // changes stay in the owned copy.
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

void DrawBitmap(gp::GpGraphics* graphics, gp::GpBitmap* fitted, const RECT& at, const RECT& area) {
  RECT part{};
  // For at = {10,10,110,60} and area = {50,0,200,40}, the part is {50,10,110,40}: a 60 × 30 block
  // taken from the picture at (40,0).
  if (fitted == nullptr || !IntersectRect(&part, &at, &area)) return;
  // One picture pixel to one window pixel: the part is the same pixels as the whole picture clipped.
  flat::GdipDrawImageRectRectI(graphics, fitted, part.left, part.top, Width(part), Height(part),
                               part.left - at.left, part.top - at.top, Width(part), Height(part),
                               gp::UnitPixel, nullptr, nullptr, nullptr);
}

void DrawString(gp::GpGraphics* graphics, std::wstring_view text, gp::GpFont* font, gp::GpSolidFill* brush,
                gp::GpStringFormat* format, const gp::RectF& layout, gp::TextRenderingHint hint) {
  if (text.empty() || font == nullptr || brush == nullptr || format == nullptr) return;
  // The hint is set on every call, so one control's text rendering does not inherit another's.
  flat::GdipSetTextRenderingHint(graphics, hint);
  flat::GdipDrawString(graphics, text.data(), static_cast<INT>(text.size()), font, &layout, format, brush);
}

void FillRectangle(gp::GpGraphics* graphics, gp::GpSolidFill* brush, const RECT& r) {
  if (brush != nullptr && Width(r) > 0 && Height(r) > 0) {
    flat::GdipFillRectangleI(graphics, brush, r.left, r.top, Width(r), Height(r));
  }
}

}  // namespace kit
