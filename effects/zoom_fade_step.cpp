// The zoom-fade step routine and the show and hide entries that run it through the effect driver.
#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include "effects/window_effect.h"
#include "effects/zoom_fade_plan.h"
#include "kit/exui.h"
#include "runtime/runtime.h"

namespace effects {

namespace {

// Chooses A, S and D for the window and stores them the way callers can see: A always replaces the
// amplitude; the step and the delay only when they were left at 0 ("choose").
ZoomFadeParameters StoreParameters(std::int32_t width, std::int32_t height, std::int32_t& step,
                                   std::int32_t& amplitude, std::int32_t& delay) {
  const ZoomFadeParameters p = ChooseZoomFadeParameters(width, height, step, delay);
  amplitude = p.amplitude;
  if (step == 0) step = p.step;
  if (delay == 0) delay = p.delay;
  return p;
}

void DrawFrames(EffectMode mode, HWND window, std::int32_t width, std::int32_t height, HDC scene_dc,
                HDC offscreen_dc, Gdiplus::GpGraphics* offscreen_graphics, const ZoomFadeParameters& p) {
  ForEachZoomFadeFrame(mode, width, height, p, [&](const ZoomFadeFrame& frame) {
    // Results are ignored throughout: a frame that fails to draw is simply not seen.
    Gdiplus::DllExports::GdipGraphicsClear(offscreen_graphics, 0);  // fully transparent
    // An empty destination draws nothing. AlphaBlend would refuse a negative extent anyway; not asking
    // it keeps such a frame independent of how a GDI treats one. The cleared frame is still pushed and
    // paced: the window is fully transparent for it.
    if (frame.Draws()) {
      BlendPicture(offscreen_dc, frame.margin, frame.margin, frame.width, frame.height, scene_dc, 0, 0, width,
                   height, frame.alpha, 0);
    }
    exui_chuangkoushuaxinxianshi_kuozhanjiekou(window);
    rt::ProcessEvents();
    rt::SleepMs(p.delay);
  });
}

}  // namespace

std::int32_t ZoomFadeStep(HWND window, std::int32_t width, std::int32_t height, HDC scene_dc,
                          Gdiplus::GpGraphics* /*scene_graphics*/, HBITMAP /*scene_dib*/, HDC offscreen_dc,
                          Gdiplus::GpGraphics* offscreen_graphics, HBITMAP /*offscreen_dib*/,
                          HGDIOBJ /*previous_object*/, std::int32_t /*layered*/, std::int32_t& mode,
                          std::int32_t& step, std::int32_t& amplitude, std::int32_t& delay) {
  const auto effect_mode = static_cast<EffectMode>(mode);
  if (effect_mode == EffectMode::Show) {
    // The window becomes visible with the first frame (it was created hidden).
    ShowWindowAsync(window, SW_RESTORE);
    const ZoomFadeParameters p = StoreParameters(width, height, step, amplitude, delay);
    DrawFrames(effect_mode, window, width, height, scene_dc, offscreen_dc, offscreen_graphics, p);
    return 0;
  }
  if (effect_mode == EffectMode::Hide) {
    const ZoomFadeParameters p = StoreParameters(width, height, step, amplitude, delay);
    DrawFrames(effect_mode, window, width, height, scene_dc, offscreen_dc, offscreen_graphics, p);
    ShowWindowAsync(window, SW_HIDE);
    return -1;
  }
  return 0;
}

std::int32_t CALLBACK ZoomFadeCallback(HWND window, std::int32_t width, std::int32_t height, HDC scene_dc,
                                       Gdiplus::GpGraphics* scene_graphics, HBITMAP scene_dib,
                                       HDC offscreen_dc, Gdiplus::GpGraphics* offscreen_graphics,
                                       HBITMAP offscreen_dib, HGDIOBJ previous_object, std::int32_t layered,
                                       std::int32_t& mode, std::int32_t& step, std::int32_t& amplitude,
                                       std::int32_t& delay) {
  return ZoomFadeStep(window, width, height, scene_dc, scene_graphics, scene_dib, offscreen_dc,
                      offscreen_graphics, offscreen_dib, previous_object, layered, mode, step, amplitude,
                      delay);
}

void ShowWindowWithEffect(HWND window) {
  RunWindowEffect(window, StepRoutineAddress(&ZoomFadeCallback), static_cast<std::int32_t>(EffectMode::Show),
                  1, 0, 0, 0, 0, 0, 0);
}

void HideWindowWithEffect(HWND window) {
  RunWindowEffect(window, StepRoutineAddress(&ZoomFadeCallback), static_cast<std::int32_t>(EffectMode::Hide),
                  1, 0, 0, 0, 0, 0, 0);
}

}  // namespace effects
