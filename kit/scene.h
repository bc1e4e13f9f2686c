// The host window's own picture, which its controls are drawn into: a top-down 32-bit DIB section in a
// memory DC, with GDI+ drawing straight into its bits as premultiplied ARGB so that the alpha bytes are
// real. It knows which area of it is out of date and draws only that again; presenting it is
// kit/presenter.h's business.
#pragma once

#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out of windows.h.
#include <objidl.h>
#include <gdiplus.h>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "kit/controls.h"
#include "kit/handles.h"

namespace kit {

class Scene final : public DirtyAreas {
 public:
  // `changed` is called whenever an area is invalidated, so that the host repaints soon.
  explicit Scene(std::function<void()> changed) : changed_(std::move(changed)) {}

  // false when the picture cannot be made; a scene that was never made has no DC, graphics or DIB.
  // A new picture is out of date as a whole.
  bool Create(int width, int height);
  HDC dc() const { return dc_.get(); }
  HBITMAP dib() const { return dib_.get(); }
  Gdiplus::GpGraphics* graphics() const { return graphics_.get(); }

  // Something shown in `area` has changed: the next Render draws it again. The areas invalidated
  // before a Render are drawn as the one rectangle that holds them all.
  void Invalidate(const RECT& area) override;
  // Clears the out-of-date area and paints, clipped to it, every control that reaches into it, in
  // order; the two flags say how a focused edit box shows its caret (PaintContext). Gives the area
  // drawn, empty when the picture was up to date.
  RECT Render(const ControlList& controls, bool window_focused, bool caret_phase_on);

 private:
  // Declaration order is release order reversed: graphics, bitmap, DIB back out of the DC, DIB, DC.
  unique_hdc dc_;
  unique_hbitmap dib_;
  SelectGuard select_;
  unique_gp_bitmap bitmap_;
  unique_gp_graphics graphics_;
  std::uint32_t* bits_ = nullptr;
  int width_ = 0, height_ = 0;
  RECT dirty_{};
  std::function<void()> changed_;
};

}  // namespace kit
