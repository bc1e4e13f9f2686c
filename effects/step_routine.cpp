// A step routine's fixed contract: fifteen arguments from an EffectContext and back.
#include "effects/step_routine.h"

#include "effects/window_effect.h"
#include "kit/kit.h"

namespace effects {

// Unpacks the context into the routine's fifteen arguments and returns what the routine returns,
// so the routine alone decides whether RunEffect calls again, restores the window or leaves
// everything in place.
std::int32_t CallEffectStep(std::intptr_t step_routine, const EffectContext& context) {
  // An address of zero, or one that reads as negative, is a finished step: RunEffect then makes
  // one call and restores the window's own picture.
  if (step_routine <= 0) return 0;
  const auto routine = reinterpret_cast<EffectStepRoutine>(step_routine);
  // The layered flag travels as 1 or 0, and the four parameters go last, in the order of
  // EffectParameters.
  return routine(context.window, context.width, context.height, context.scene_dc, context.scene_graphics,
                 context.scene_dib, context.offscreen_dc, context.offscreen_graphics, context.offscreen_dib,
                 context.previous_object, context.layered ? 1 : 0, context.mode, context.step,
                 context.amplitude, context.delay);
}

// Uses the kit's own lookup of a window's services and returns RunEffect's 0 or 1 as it stands.
std::int32_t RunStepRoutine(HWND window, std::intptr_t step_routine, EffectParameters parameters) {
  // The address is captured by value, so every pass of the driver's loop calls the same routine
  // again.
  return RunEffect(window, &kit::ServicesOf, parameters, [step_routine](const EffectContext& context) {
    return CallEffectStep(step_routine, context);
  });
}

// Each value is used whether or not its flag says it was given.
std::int32_t RunWindowEffect(HWND window, std::intptr_t step_routine, std::int32_t mode,
                             std::int32_t /*mode_given*/, std::int32_t step, std::int32_t /*step_given*/,
                             std::int32_t amplitude, std::int32_t /*amplitude_given*/, std::int32_t delay,
                             std::int32_t /*delay_given*/) {
  return RunStepRoutine(window, step_routine,
                        {.mode = mode, .step = step, .amplitude = amplitude, .delay = delay});
}

// Binds its four reference arguments into the context, so what ZoomFadeStep stores there reaches
// the caller's variables and is found again on the next call.
std::int32_t CALLBACK ZoomFadeCallback(HWND window, std::int32_t width, std::int32_t height, HDC scene_dc,
                                       Gdiplus::GpGraphics* scene_graphics, HBITMAP scene_dib,
                                       HDC offscreen_dc, Gdiplus::GpGraphics* offscreen_graphics,
                                       HBITMAP offscreen_dib, HGDIOBJ previous_object, std::int32_t layered,
                                       std::int32_t& mode, std::int32_t& step, std::int32_t& amplitude,
                                       std::int32_t& delay) {
  // The arguments carry no way to the kit: the routine finds the window's services the kit's own way.
  return ZoomFadeStep({.window = window,
                       .find_services = &kit::ServicesOf,
                       .width = width,
                       .height = height,
                       .scene_dc = scene_dc,
                       .scene_graphics = scene_graphics,
                       .scene_dib = scene_dib,
                       .offscreen_dc = offscreen_dc,
                       .offscreen_graphics = offscreen_graphics,
                       .offscreen_dib = offscreen_dib,
                       .previous_object = previous_object,
                       .layered = layered != 0,
                       .mode = mode,
                       .step = step,
                       .amplitude = amplitude,
                       .delay = delay});
}

}  // namespace effects
