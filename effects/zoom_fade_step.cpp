// The zoom-fade step and the show and hide entries that run it through the effect driver.
#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include "effects/window_effect.h"
#include "runtime/runtime.h"

namespace effects {

namespace {

// Chooses A, S and D for the window and stores them the way callers can see: A always replaces the
// amplitude; the step and the delay only when they were left at 0 ("choose").
ZoomFadeParameters StoreParameters(const EffectContext& context) {
  const ZoomFadeParameters p =
      ChooseZoomFadeParameters(context.width, context.height, context.step, context.delay);
  context.amplitude = p.amplitude;
  if (context.step == 0) context.step = p.step;
  if (context.delay == 0) context.delay = p.delay;
  return p;
}

void DrawFrames(EffectMode mode, const EffectContext& context, const ZoomFadeParameters& p) {
  ForEachZoomFadeFrame(mode, context.width, context.height, p, [&](const ZoomFadeFrame& frame) {
    // Results are ignored throughout: a frame that fails to draw is simply not seen.
    Gdiplus::DllExports::GdipGraphicsClear(context.offscreen_graphics, 0);  // fully transparent
    // An empty destination draws nothing. AlphaBlend would refuse a negative extent anyway; not asking
    // it keeps such a frame independent of how a GDI treats one. The cleared frame is still pushed and
    // paced: the window is fully transparent for it.
    if (frame.Draws()) {
      BlendPicture(context.offscreen_dc, frame.margin, frame.margin, frame.width, frame.height,
                   context.scene_dc, 0, 0, context.width, context.height, frame.alpha, 0);
    }
    // A handler run between two frames may have destroyed the window: then the frame goes nowhere, and
    // the animation still runs its count and its pacing.
    if (kit::WindowServices* const services = context.services()) services->Push();
    rt::ProcessEvents();
    rt::SleepMs(p.delay);
  });
}

}  // namespace

std::int32_t ZoomFadeStep(const EffectContext& context) {
  const auto effect_mode = static_cast<EffectMode>(context.mode);
  if (effect_mode == EffectMode::Show) {
    // The window becomes visible with the first frame (it was created hidden).
    ShowWindowAsync(context.window, SW_RESTORE);
    const ZoomFadeParameters p = StoreParameters(context);
    DrawFrames(effect_mode, context, p);
    return 0;
  }
  if (effect_mode == EffectMode::Hide) {
    const ZoomFadeParameters p = StoreParameters(context);
    DrawFrames(effect_mode, context, p);
    ShowWindowAsync(context.window, SW_HIDE);
    return -1;
  }
  return 0;
}

void ShowWindowWithEffect(HWND window) {
  RunStepRoutine(window, StepRoutineAddress(&ZoomFadeCallback),
                 {.mode = static_cast<std::int32_t>(EffectMode::Show)});
}

void HideWindowWithEffect(HWND window) {
  RunStepRoutine(window, StepRoutineAddress(&ZoomFadeCallback),
                 {.mode = static_cast<std::int32_t>(EffectMode::Hide)});
}

}  // namespace effects
