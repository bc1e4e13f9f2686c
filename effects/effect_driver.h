// The effect driver: sets up an off-screen picture over a kit window, has the kit show the window from
// it, runs a step again and again until the step reports that it has finished, then gives the window
// its own picture back or leaves everything in place, as the step asks. Also the one-time AlphaBlend
// lookup and the blend every step draws with. Typed C++; step_routine.h holds the fixed contract of a
// step routine called through its address.
#pragma once

#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <functional>

#include "kit/services.h"

namespace effects {

// Looks AlphaBlend up in msimg32.dll once per process; call before any BlendPicture.
void InitWindowEffect();

// AlphaBlend with BLENDFUNCTION {AC_SRC_OVER, 0, low byte of alpha, low byte of format}; its result.
std::int32_t BlendPicture(HDC destination, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height, HDC source, std::int32_t source_x, std::int32_t source_y,
                          std::int32_t source_width, std::int32_t source_height, std::int32_t alpha,
                          std::int32_t format);

// How the effect finds a window's kit services: kit::ServicesOf, or a test's double. nullptr for a
// window that is not (or no longer) a kit window.
using FindServices = kit::WindowServices* (*)(HWND window);

// What a caller gives a run. The run keeps its own copy, which a step may store into and finds again
// on its next call; what the values mean is the step's business (the zoom fade's: effects::EffectMode,
// the counter's step, the amplitude, the delay after each frame in ms).
struct EffectParameters {
  std::int32_t mode = 0;
  std::int32_t step = 0;
  std::int32_t amplitude = 0;
  std::int32_t delay = 0;
};

// What a step works with. All but the four parameters are the same on every call of a run.
struct EffectContext {
  HWND window;
  FindServices find_services;
  std::int32_t width, height;  // the element's size, and the off-screen picture's
  // The window's own picture as the kit gave it, nullptr included: the source of every frame.
  HDC scene_dc;
  Gdiplus::GpGraphics* scene_graphics;
  HBITMAP scene_dib;
  // The driver's off-screen picture, from which the kit shows the window while the effect runs.
  HDC offscreen_dc;
  Gdiplus::GpGraphics* offscreen_graphics;
  HBITMAP offscreen_dib;    // 32 bits, bottom-up
  HGDIOBJ previous_object;  // what offscreen_dc held before the off-screen DIB
  bool layered;             // the window was layered before the run began
  // The run's own parameters.
  std::int32_t& mode;
  std::int32_t& step;
  std::int32_t& amplitude;
  std::int32_t& delay;

  // The window's services now: a step that dispatches messages may see its window destroyed.
  kit::WindowServices* services() const { return find_services(window); }
};

// A step's result. > 0: call me again; 0: done, give the window its own picture back; < 0: done,
// leave everything in place.
using EffectStep = std::function<std::int32_t(const EffectContext& context)>;

// Runs `step` over `window` until it reports that it has finished. 0: the window is not a kit window,
// has no size or its off-screen picture could not be made; nothing was run and nothing changed.
// 1: it ran.
std::int32_t RunEffect(HWND window, FindServices find_services, EffectParameters parameters,
                       const EffectStep& step);

}  // namespace effects
