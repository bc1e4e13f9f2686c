// Shared by the effect tests: a kit host window, the picture behind a DC and a timeline of what happens
// to a window (layered switches, pushes, step calls) in the order it happens.
#pragma once

#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "tests/windows/kit_test_support.h"

namespace effect_test {

// A 32-bit picture read from the DIB section selected into a DC, rows top-down, one premultiplied
// BGRA word per pixel. Unlike a GDI copy it makes no GDI object, so it can be taken inside a push.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  static std::uint8_t Alpha(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 24); }
  static std::uint8_t Channel(std::uint32_t pixel, int shift) {
    return static_cast<std::uint8_t>(pixel >> shift);
  }
};
// Reads into `out`, reusing its storage; false when the DC holds no 32-bit DIB section.
bool ReadPicture(HDC dc, Picture& out);

// A top-level popup window made a kit host, hidden until something shows it; destroyed with the object.
// Its picture is opaque everywhere (the kit clears a window's picture to transparent): a picture box of
// the window's size with blocks of colour on it.
class HostWindow {
 public:
  HostWindow(int width, int height);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  HWND window() const { return window_; }
  kit::Host& host() const { return *host_; }
  bool layered_style() const;  // WS_EX_LAYERED in the extended style

 private:
  kit_test::Bytes png_;  // the kit keeps a view of the bytes
  HWND window_ = nullptr;
  kit::Host* host_ = nullptr;
};

// A plain top-level window that no kit knows.
HWND CreatePlainWindow();

// Records, for one window, the switches of WS_EX_LAYERED ("layered on" / "layered off") and every push
// ("push offscreen" when the push shows another DC than the kit's scene, "push scene" otherwise), and
// lets a test add its own events in between.
class Timeline {
 public:
  explicit Timeline(HostWindow& host);
  ~Timeline();
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;

  void Add(std::string event) { events_.push_back(std::move(event)); }
  const std::vector<std::string>& events() const { return events_; }
  const std::vector<HDC>& push_sources() const { return push_sources_; }

 private:
  static LRESULT CALLBACK HookProc(int code, WPARAM wparam, LPARAM lparam);
  HostWindow& host_;
  HDC scene_dc_ = nullptr;
  HHOOK hook_ = nullptr;
  std::vector<std::string> events_;
  std::vector<HDC> push_sources_;
};

}  // namespace effect_test
