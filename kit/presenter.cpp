#include "kit/presenter.h"

#include <algorithm>

#include "kit/handles.h"

namespace kit {

HDC Presenter::CurrentSource() const {
  return temporary_source_ != nullptr ? temporary_source_ : own_picture_();
}

void Presenter::Paint() {
  PaintGuard paint(window_);
  if (paint.dc() == nullptr || layered_) return;
  HDC source = CurrentSource();
  if (source == nullptr) return;
  const RECT& area = paint.area();
  BitBlt(paint.dc(), area.left, area.top, area.right - area.left, area.bottom - area.top, source, area.left,
         area.top, SRCCOPY);
}

void Presenter::Push() { Present(nullptr); }

void Presenter::PushArea(const RECT& area) {
  if (temporary_source_ != nullptr) return;
  Present(&area);
}

void Presenter::Present(const RECT* area) {
  HDC source = CurrentSource();
  if (source == nullptr) return;  // a window without size has nothing to show
  if (layered_) {
    // The host's own size, not the window's rectangle: a minimised window's rectangle is its icon's.
    SIZE size{width_, height_};
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity_, AC_SRC_ALPHA};
    WindowDc screen(window_);
    // A failed push leaves the last frame on screen; the next one tries again, nothing else to do.
    UpdateLayeredWindow(window_, screen.get(), nullptr, &size, source, &origin, 0, &blend, ULW_ALPHA);
  } else {
    InvalidateRect(window_, area, FALSE);
    UpdateWindow(window_);
  }
  if (push_observer_) {
    const auto observer = push_observer_;
    observer(source);
  }
}

void Presenter::SetLayered(bool on) {
  if (on == layered_) return;
  layered_ = on;
  const LONG style = GetWindowLongW(window_, GWL_EXSTYLE);
  SetWindowLongW(window_, GWL_EXSTYLE, on ? (style | WS_EX_LAYERED) : (style & ~WS_EX_LAYERED));
  if (on) {
    Push();
  } else {
    // Back to painting: WM_PAINT copies from the source, no push takes place.
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
  }
  // The host's own size again: a region cut to a minimised window's icon would clip the restored window.
  unique_hrgn region(
      CreateRoundRectRgn(0, 0, width_ + 1, height_ + 1, corner_radius_ + 1, corner_radius_ + 1));
  // The window owns the region once SetWindowRgn has taken it.
  if (region && SetWindowRgn(window_, region.get(), TRUE) != 0) region.release();
}

void Presenter::set_corner_radius(int radius) { corner_radius_ = std::max(0, radius); }

}  // namespace kit
