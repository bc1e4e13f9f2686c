// The window zoom-fade effect: shows or hides a kit window with a timed zoom-and-fade animation drawn
// into an off-screen picture that the kit pushes to the layered window frame by frame.
#pragma once

#include <windows.h>

#include <cstdint>

#include "effects/effect_driver.h"
#include "effects/step_routine.h"
#include "effects/zoom_fade_plan.h"

namespace effects {

// Plays the whole show (EffectMode::Show) or hide (EffectMode::Hide) animation in one call: 0 after a
// show or for another mode, -1 after a hide (the window has been asked to hide; the off-screen picture
// stays in place).
std::int32_t ZoomFadeStep(const EffectContext& context);

// Opens the window with the zoom-and-fade-in animation; returns when the window shows its own picture.
void ShowWindowWithEffect(HWND window);
// Plays the reverse animation and hides the window. Its off-screen picture is left behind on purpose:
// the caller ends the program next.
void HideWindowWithEffect(HWND window);

}  // namespace effects
