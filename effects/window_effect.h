// The window zoom-fade effect: shows or hides a kit window with a timed zoom-and-fade animation drawn
// into an off-screen picture that the kit pushes to the layered window frame by frame.
#pragma once

#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>

#include "effects/zoom_fade_plan.h"

namespace effects {

// A step routine draws, pushes and paces frames into the off-screen picture that RunWindowEffect set
// up. Arguments 1 to 11 are the same on every call of a run; 12 to 15 are the run's own mode, step,
// amplitude and delay, so what a routine stores through them is there on its next call.
// Result > 0: call me again; 0: done, give the window its own picture back; < 0: done, leave it all.
using EffectStepRoutine = std::int32_t(CALLBACK*)(
    HWND window, std::int32_t width, std::int32_t height, HDC scene_dc, Gdiplus::GpGraphics* scene_graphics,
    HBITMAP scene_dib, HDC offscreen_dc, Gdiplus::GpGraphics* offscreen_graphics, HBITMAP offscreen_dib,
    HGDIOBJ previous_object, std::int32_t layered, std::int32_t& mode, std::int32_t& step,
    std::int32_t& amplitude, std::int32_t& delay);

// A step routine travels as a pointer-sized integer: one above 0 is called, anything else is not.
inline std::intptr_t StepRoutineAddress(EffectStepRoutine routine) {
  return reinterpret_cast<std::intptr_t>(routine);
}

// Looks AlphaBlend up in msimg32.dll once per process; call before any BlendPicture.
void InitWindowEffect();

// AlphaBlend with BLENDFUNCTION {AC_SRC_OVER, 0, low byte of alpha, low byte of format}; its result.
std::int32_t BlendPicture(HDC destination, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height, HDC source, std::int32_t source_x, std::int32_t source_y,
                          std::int32_t source_width, std::int32_t source_height, std::int32_t alpha,
                          std::int32_t format);

// Runs the step routine over `window` until it reports that it has finished. 0: the window is not a kit
// window, has no size or its off-screen picture could not be made; nothing was run. 1: it ran.
// The given flags say whether the caller passed a value; nothing reads them.
std::int32_t RunWindowEffect(HWND window, std::intptr_t step_routine, std::int32_t mode,
                             std::int32_t mode_given, std::int32_t step, std::int32_t step_given,
                             std::int32_t amplitude, std::int32_t amplitude_given, std::int32_t delay,
                             std::int32_t delay_given);

// Calls the routine at `step_routine` with the fifteen arguments and gives its result; when the address
// is 0 or negative, calls nothing and gives 0.
std::int32_t CallEffectStep(std::intptr_t step_routine, HWND window, std::int32_t width, std::int32_t height,
                            HDC scene_dc, Gdiplus::GpGraphics* scene_graphics, HBITMAP scene_dib,
                            HDC offscreen_dc, Gdiplus::GpGraphics* offscreen_graphics, HBITMAP offscreen_dib,
                            HGDIOBJ previous_object, std::int32_t layered, std::int32_t& mode,
                            std::int32_t& step, std::int32_t& amplitude, std::int32_t& delay);

// The zoom-fade step routine: forwards to ZoomFadeStep.
std::int32_t CALLBACK ZoomFadeCallback(HWND window, std::int32_t width, std::int32_t height, HDC scene_dc,
                                       Gdiplus::GpGraphics* scene_graphics, HBITMAP scene_dib,
                                       HDC offscreen_dc, Gdiplus::GpGraphics* offscreen_graphics,
                                       HBITMAP offscreen_dib, HGDIOBJ previous_object, std::int32_t layered,
                                       std::int32_t& mode, std::int32_t& step, std::int32_t& amplitude,
                                       std::int32_t& delay);

// Plays the whole show (mode 1) or hide (mode 2) animation in one call: 0 after a show or for another
// mode, -1 after a hide (the window has been asked to hide; the off-screen picture stays in place).
std::int32_t ZoomFadeStep(HWND window, std::int32_t width, std::int32_t height, HDC scene_dc,
                          Gdiplus::GpGraphics* scene_graphics, HBITMAP scene_dib, HDC offscreen_dc,
                          Gdiplus::GpGraphics* offscreen_graphics, HBITMAP offscreen_dib,
                          HGDIOBJ previous_object, std::int32_t layered, std::int32_t& mode,
                          std::int32_t& step, std::int32_t& amplitude, std::int32_t& delay);

// Opens the window with the zoom-and-fade-in animation; returns when the window shows its own picture.
void ShowWindowWithEffect(HWND window);
// Plays the reverse animation and hides the window. Its off-screen picture is left behind on purpose:
// the caller ends the program next.
void HideWindowWithEffect(HWND window);

}  // namespace effects
