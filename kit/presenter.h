// Presenting the host window's picture on screen: painted (WM_PAINT copies it) while the window is
// normal, pushed with UpdateLayeredWindow while it is layered; the switch between the two; and the
// temporary source a window effect shows the window from instead of its own picture.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <utility>

namespace kit {

class Presenter {
 public:
  // `own_picture` gives the DC of the window's own picture brought up to date, nullptr for a window of
  // no size.
  Presenter(HWND window, int width, int height, std::function<HDC()> own_picture)
      : window_(window), width_(width), height_(height), own_picture_(std::move(own_picture)) {}

  bool layered() const { return layered_; }
  // A temporary source is shown instead of the window's own picture; nullptr: the own picture again.
  // The DC stays its maker's.
  void SetTemporarySource(HDC dc) { temporary_source_ = dc; }

  void Paint();  // WM_PAINT: copies the current source while the window is not layered
  // The whole picture: pushed while layered, else painted.
  void Push();
  // An area of the window's own picture that was drawn again: painted, just that area, while the window
  // is not layered; pushed whole while it is (UpdateLayeredWindow takes the whole picture); nothing
  // while a temporary source is shown, since the screen does not show the own picture then.
  void PushArea(const RECT& area);
  void SetLayered(bool on);

  void set_opacity(std::uint8_t opacity) { opacity_ = opacity; }
  void set_corner_radius(int radius);
  void SetPushObserver(std::function<void(HDC)> observer) { push_observer_ = std::move(observer); }

 private:
  // What the window shows now: the temporary source, else its own picture; nullptr when it has neither.
  HDC CurrentSource() const;
  void Present(const RECT* area);  // nullptr: the whole picture

  HWND window_;
  int width_, height_;
  std::function<HDC()> own_picture_;
  bool layered_ = false;
  std::uint8_t opacity_ = 255;
  int corner_radius_ = 0;
  HDC temporary_source_ = nullptr;  // not ours: the window effect makes and frees it
  std::function<void(HDC)> push_observer_;
};

}  // namespace kit
