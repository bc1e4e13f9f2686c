// What the controls paint with: rectangles, brushes, string formats, fitted pictures and text, each call
// given its own brush, font and format so that no painting state carries from one control to the next.
#pragma once

#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out of windows.h.
#include <objidl.h>
#include <gdiplus.h>

#include <string_view>
#include <vector>

#include "kit/handles.h"
#include "kit/kit.h"
#include "kit/resources.h"

namespace kit {

inline int Width(const RECT& r) { return r.right - r.left; }
inline int Height(const RECT& r) { return r.bottom - r.top; }
Gdiplus::RectF ToRectF(const RECT& r);

unique_gp_brush MakeBrush(Argb colour);
// Formats start from GDI+'s typographic one: no extra sixth of an em on either side of the text, so a
// label's text starts at its left edge and a caption that fits the width is not wrapped.
unique_gp_string_format MakeFormat(Gdiplus::StringAlignment horizontal, Gdiplus::StringAlignment vertical,
                                   INT flags);

// Each draws nothing when what it needs is missing: no picture, no text, font, brush or format, an
// empty rectangle.
// A picture fitted to the size of `at`, drawn there: only its part inside `area`, since GDI+ takes as
// long for a picture drawn whole and clipped as for the whole picture.
void DrawBitmap(Gdiplus::GpGraphics* graphics, Gdiplus::GpBitmap* fitted, const RECT& at, const RECT& area);
void DrawString(Gdiplus::GpGraphics* graphics, std::wstring_view text, Gdiplus::GpFont* font,
                Gdiplus::GpSolidFill* brush, Gdiplus::GpStringFormat* format, const Gdiplus::RectF& layout,
                Gdiplus::TextRenderingHint hint);
void FillRectangle(Gdiplus::GpGraphics* graphics, Gdiplus::GpSolidFill* brush, const RECT& r);

}  // namespace kit
