// The kit's layered-window services on one of its windows: the window's element and size, its own
// picture, its layered state and the temporary source it is shown from. kit::Host implements them; the
// window effect works through them, and its tests put a double in their place.
#pragma once

#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out of windows.h.
#include <objidl.h>
#include <gdiplus.h>

namespace kit {

class WindowServices {
 public:
  virtual ~WindowServices() = default;

  virtual int element() const = 0;  // > 0 while the window's host lives
  virtual int width() const = 0;    // the element's size in pixels
  virtual int height() const = 0;

  // The window's own picture: a 32-bit DIB section (premultiplied ARGB, alpha 255 where opaque) in a
  // memory DC with a GDI+ graphics on it; nullptr for a window of no size. Asking for the DC first
  // brings the picture up to date.
  virtual HDC scene_dc() = 0;
  virtual Gdiplus::GpGraphics* scene_graphics() = 0;
  virtual HBITMAP scene_dib() = 0;

  virtual bool layered() const = 0;
  // From now on the window is shown from `dc` instead of its own picture; nullptr: from its own again.
  // The DC stays its maker's.
  virtual void SetTemporarySource(HDC dc) = 0;
  // Layered: UpdateLayeredWindow from the temporary source, else the window's own picture. Otherwise:
  // invalidate and update, and WM_PAINT copies from that source.
  virtual void Push() = 0;
  // On: style bit, one push, rounded region. Off: style bit, invalidate and update (not a push), region.
  // Asking for the state the window is in already does nothing.
  virtual void SetLayered(bool on) = 0;
};

}  // namespace kit
