// A step routine's fixed contract, kept here and nowhere else: a routine travels as its address in a
// pointer-sized integer and is called (CALLBACK) with fifteen arguments, the context's eleven values
// and then references to the run's four parameters, so that what it stores is there on its next call.
// Its result means what an EffectStep's does. Typed code on either side works with EffectContext.
#pragma once

#include <cstdint>

#include "effects/effect_driver.h"

namespace effects {

using EffectStepRoutine = std::int32_t(CALLBACK*)(
    HWND window, std::int32_t width, std::int32_t height, HDC scene_dc, Gdiplus::GpGraphics* scene_graphics,
    HBITMAP scene_dib, HDC offscreen_dc, Gdiplus::GpGraphics* offscreen_graphics, HBITMAP offscreen_dib,
    HGDIOBJ previous_object, std::int32_t layered, std::int32_t& mode, std::int32_t& step,
    std::int32_t& amplitude, std::int32_t& delay);

inline std::intptr_t StepRoutineAddress(EffectStepRoutine routine) {
  return reinterpret_cast<std::intptr_t>(routine);
}

// Calls the routine at `step_routine` with the context's fifteen arguments and gives its result; when
// the address is 0 or negative, calls nothing and gives 0.
std::int32_t CallEffectStep(std::intptr_t step_routine, const EffectContext& context);

// RunEffect with the routine at `step_routine` as the step, on the kit's own services.
std::int32_t RunStepRoutine(HWND window, std::intptr_t step_routine, EffectParameters parameters);

// The same with each parameter followed by a flag that says whether the caller gave it; nothing reads
// the flags.
std::int32_t RunWindowEffect(HWND window, std::intptr_t step_routine, std::int32_t mode,
                             std::int32_t mode_given, std::int32_t step, std::int32_t step_given,
                             std::int32_t amplitude, std::int32_t amplitude_given, std::int32_t delay,
                             std::int32_t delay_given);

// The zoom fade as a step routine: ZoomFadeStep on the fifteen arguments.
std::int32_t CALLBACK ZoomFadeCallback(HWND window, std::int32_t width, std::int32_t height, HDC scene_dc,
                                       Gdiplus::GpGraphics* scene_graphics, HBITMAP scene_dib,
                                       HDC offscreen_dc, Gdiplus::GpGraphics* offscreen_graphics,
                                       HBITMAP offscreen_dib, HGDIOBJ previous_object, std::int32_t layered,
                                       std::int32_t& mode, std::int32_t& step, std::int32_t& amplitude,
                                       std::int32_t& delay);

}  // namespace effects
