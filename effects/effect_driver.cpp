// The effect driver: sets up the off-screen picture over a kit window, runs a step over it and then
// gives the window its own picture back or leaves everything in place, as the step asks.
#include "effects/effect_driver.h"

#include "kit/dib.h"
#include "kit/handles.h"

namespace effects {

namespace {

using AlphaBlendEntry = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

// Set once by InitWindowEffect and never cleared; msimg32.dll stays loaded for the process.
AlphaBlendEntry g_alpha_blend = nullptr;

}  // namespace

void InitWindowEffect() {
  // Neither result is checked: a system without msimg32's AlphaBlend cannot run this tool anyway.
  const HMODULE msimg32 = LoadLibraryA("msimg32.dll");
  g_alpha_blend =
      reinterpret_cast<AlphaBlendEntry>(reinterpret_cast<void*>(GetProcAddress(msimg32, "AlphaBlend")));
}

std::int32_t BlendPicture(HDC destination, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height, HDC source, std::int32_t source_x, std::int32_t source_y,
                          std::int32_t source_width, std::int32_t source_height, std::int32_t alpha,
                          std::int32_t format) {
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha & 0xFF),
                            static_cast<BYTE>(format & 0xFF)};
  return g_alpha_blend(destination, x, y, width, height, source, source_x, source_y, source_width,
                       source_height, blend);
}

std::int32_t RunEffect(HWND window, FindServices find_services, EffectParameters parameters,
                       const EffectStep& step) {
  // Checking: nothing is made and the window is left alone until its element is known to have a size.
  // The width is asked for (and tested) before the height.
  kit::WindowServices* const services = find_services(window);
  if (services == nullptr) return 0;  // not a kit window: it has no element
  const std::int32_t width = services->width();
  if (width < 1) return 0;
  const std::int32_t height = services->height();
  if (height < 1) return 0;
  // The kit's own picture is handed on as the kit gives it, nullptr included: a blend from a null DC
  // just fails.
  HDC const scene_dc = services->scene_dc();
  Gdiplus::GpGraphics* const scene_graphics = services->scene_graphics();
  HBITMAP const scene_dib = services->scene_dib();
  const bool layered = services->layered();

  // Preparing: on a failure here the owners release what was made, in reverse order (previous object
  // selected back, DIB deleted, DC deleted) before the kit is touched.
  kit::unique_hdc offscreen_dc{CreateCompatibleDC(nullptr)};
  if (!offscreen_dc) return 0;
  kit::unique_hbitmap offscreen_dib =
      kit::CreateDib32(offscreen_dc.get(), width, height, kit::RowOrder::BottomUp);
  if (!offscreen_dib) return 0;
  kit::SelectGuard selection{offscreen_dc.get(), offscreen_dib.get()};
  Gdiplus::GpGraphics* graphics = nullptr;
  if (Gdiplus::DllExports::GdipCreateFromHDC(offscreen_dc.get(), &graphics) != Gdiplus::Ok) return 0;
  kit::unique_gp_graphics offscreen_graphics{graphics};

  // Showing the off-screen picture: a copy of the window's own, from which the kit now shows the window.
  BlendPicture(offscreen_dc.get(), 0, 0, width, height, scene_dc, 0, 0, width, height, 255, 0);
  services->SetTemporarySource(offscreen_dc.get());
  if (!layered) services->SetLayered(true);  // pushes the copy at once

  // Stepping: the same context on every call; the four parameters are this run's own variables.
  const EffectContext context{.window = window,
                              .find_services = find_services,
                              .width = width,
                              .height = height,
                              .scene_dc = scene_dc,
                              .scene_graphics = scene_graphics,
                              .scene_dib = scene_dib,
                              .offscreen_dc = offscreen_dc.get(),
                              .offscreen_graphics = offscreen_graphics.get(),
                              .offscreen_dib = offscreen_dib.get(),
                              .previous_object = selection.previous(),
                              .layered = layered,
                              .mode = parameters.mode,
                              .step = parameters.step,
                              .amplitude = parameters.amplitude,
                              .delay = parameters.delay};
  std::int32_t result;
  do {
    result = step(context);
  } while (result > 0);

  if (result == 0) {
    // Restored: the window shows its own picture in the layered state it had, then the off-screen
    // picture goes, in exactly this order (the graphics last). The step may have dispatched messages
    // that destroyed the window, its services with it: they are looked up again.
    if (kit::WindowServices* const now = find_services(window)) {
      now->SetTemporarySource(nullptr);
      if (layered) {
        now->Push();
      } else {
        now->SetLayered(false);
      }
    }
    selection.reset();
    offscreen_dib.reset();
    offscreen_dc.reset();
    offscreen_graphics.reset();
  } else {
    // Left in place: the kit keeps showing the window from the off-screen DC (a hidden window whose
    // program ends next), so none of it may be released; the objects last until the process ends.
    selection.release();
    offscreen_graphics.release();
    offscreen_dib.release();
    offscreen_dc.release();
  }
  return 1;
}

}  // namespace effects
