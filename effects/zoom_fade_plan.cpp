/*
 * Turns a window size into the zoom fade's amplitude, step and delay, and a frame counter into
 * that frame's alpha and centred destination rectangle.
 */
#include "effects/zoom_fade_plan.h"

namespace effects {

namespace {
// Every float-to-integer conversion of the animation truncates toward zero, as a C++ cast does.
std::int32_t Truncate(double v) { return static_cast<std::int32_t>(v); }
}  // namespace

ZoomFadeParameters ChooseZoomFadeParameters(std::int32_t width, std::int32_t height, std::int32_t given_step,
                                            std::int32_t given_delay) {
  ZoomFadeParameters p{};
  // For a 300 × 200 window: 200 / 1.5 = 133.33 truncates to 133, under the 250 cap; the chosen
  // step is then 133 / 12.0 = 11.08, so 11.
  p.amplitude = std::min(Truncate(std::min(width, height) / 1.5), 250);
  p.step = given_step != 0 ? given_step : Truncate(p.amplitude / 12.0);
  p.step = std::max<std::int32_t>(p.step, 1);
  p.delay = given_delay != 0 ? given_delay : 10;
  return p;
}

ZoomFadeFrame ZoomFadeFrameAt(EffectMode mode, std::int32_t t, std::int32_t amplitude, std::int32_t width,
                              std::int32_t height) {
  ZoomFadeFrame f{};
  f.t = t;
  f.alpha = mode == EffectMode::Show ? std::min(t, 255) : std::max(t, 0);
  f.margin = amplitude - f.alpha;
  // The rectangle grows by 2 per unit of alpha: with width 300 and A = 133, t = 1 gives width 36
  // and margin 132, and t = A gives the full 300 with margin 0.
  f.width = Truncate((width - 2.0 * amplitude) + 2.0 * f.alpha);
  f.height = Truncate((height - 2.0 * amplitude) + 2.0 * f.alpha);
  return f;
}

}  // namespace effects
