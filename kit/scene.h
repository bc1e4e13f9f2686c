// The host window's own picture, which its controls are drawn into: a top-down 32-bit DIB section in a
// memory DC, with GDI+ drawing straight into its bits as premultiplied ARGB so that the alpha bytes are
// real. It knows whether it is up to date; presenting it is kit/presenter.h's business.
#pragma once

#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out of windows.h.
#include <objidl.h>
#include <gdiplus.h>

#include <cstddef>
#include <cstdint>

#include "kit/controls.h"
#include "kit/handles.h"

namespace kit {

class Scene {
 public:
  // false when the picture cannot be made; a scene that was never made has no DC, graphics or DIB.
  bool Create(int width, int height);
  HDC dc() const { return dc_.get(); }
  HBITMAP dib() const { return dib_.get(); }
  Gdiplus::GpGraphics* graphics() const { return graphics_.get(); }

  // Something shown has changed: the next Render draws the picture again.
  void Invalidate() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  // Clears the picture and paints every control over it in order; the two flags say how a focused edit
  // box shows its caret (PaintContext).
  void Render(const ControlList& controls, bool window_focused, bool caret_phase_on);

 private:
  // Declaration order is release order reversed: graphics, bitmap, DIB back out of the DC, DIB, DC.
  unique_hdc dc_;
  unique_hbitmap dib_;
  SelectGuard select_;
  unique_gp_bitmap bitmap_;
  unique_gp_graphics graphics_;
  std::uint32_t* bits_ = nullptr;
  std::size_t pixels_ = 0;
  bool dirty_ = true;
};

}  // namespace kit
