// The zoom-fade animation as numbers: amplitude, step and delay for a window size, and each frame's
// counter, alpha and destination rectangle. Pure logic, shared by the drawing step and its tests.
#pragma once

#include <algorithm>
#include <cstdint>

namespace effects {

// What an effect run is asked to do; any other value draws nothing.
enum class EffectMode : std::int32_t { Show = 1, Hide = 2 };

struct ZoomFadeParameters {
  std::int32_t amplitude;  // A: the largest alpha, reached at full size
  std::int32_t step;       // S: how far the counter moves between frames, at least 1
  std::int32_t delay;      // D: milliseconds of pause after each frame
};

// A from the window's smaller side (capped at 250); S = A / 12 and D = 10 unless the caller gave them.
// A step below 1 is raised to 1 so that every animation ends.
ZoomFadeParameters ChooseZoomFadeParameters(std::int32_t width, std::int32_t height, std::int32_t given_step,
                                            std::int32_t given_delay);

struct ZoomFadeFrame {
  std::int32_t t;       // the frame counter
  std::int32_t alpha;   // constant alpha of the blend
  std::int32_t margin;  // distance of the destination rectangle from every edge
  std::int32_t width;   // destination width
  std::int32_t height;  // destination height

  // A frame with an empty destination only clears the picture: the window is transparent for it.
  bool Draws() const { return width > 0 && height > 0; }
};

ZoomFadeFrame ZoomFadeFrameAt(EffectMode mode, std::int32_t t, std::int32_t amplitude, std::int32_t width,
                              std::int32_t height);

// Calls frame(ZoomFadeFrame) for every frame of the animation in order: counters 1, 1 + S, ... up to A when
// showing, A, A - S, ... down to 1 when hiding; nothing for another mode.
template <class FrameFn>
void ForEachZoomFadeFrame(EffectMode mode, std::int32_t width, std::int32_t height,
                          const ZoomFadeParameters& p, FrameFn&& frame) {
  const std::int32_t step = std::max<std::int32_t>(p.step, 1);
  if (mode == EffectMode::Show) {
    for (std::int32_t t = 1; t <= p.amplitude; t += step) frame(ZoomFadeFrameAt(mode, t, p.amplitude, width, height));
  } else if (mode == EffectMode::Hide) {
    for (std::int32_t t = p.amplitude; t >= 1; t -= step) frame(ZoomFadeFrameAt(mode, t, p.amplitude, width, height));
  }
}

}  // namespace effects
