// The effect driver: sets up the off-screen picture over a kit window, runs a step routine over it and
// then gives the window its own picture back or leaves everything in place, as the routine asks.
#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <utility>

#include "effects/window_effect.h"
#include "kit/exui.h"
#include "kit/handles.h"

namespace effects {

namespace {

// SelectObject(dc, object) now and SelectObject(dc, previous) when the guard ends, unless the guard is
// released first to leave the object selected; the driver hands the previous object to the step routine.
class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;
  ~SelectGuard() { reset(); }

  HGDIOBJ previous() const { return previous_; }
  // Puts the previous object back now.
  void reset() {
    if (dc_ != nullptr) SelectObject(std::exchange(dc_, nullptr), previous_);
  }
  void release() { dc_ = nullptr; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

using AlphaBlendEntry = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

// Set once by InitWindowEffect and never cleared; msimg32.dll stays loaded for the process.
AlphaBlendEntry g_alpha_blend = nullptr;

// A 32-bit, bottom-up DIB of the element's size with no colour table.
BITMAPINFO OffscreenBitmapInfo(std::int32_t width, std::int32_t height) {
  static_assert(sizeof(BITMAPINFO) == 44, "header and one RGBQUAD");
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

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

std::int32_t CallEffectStep(std::intptr_t step_routine, HWND window, std::int32_t width, std::int32_t height,
                            HDC scene_dc, Gdiplus::GpGraphics* scene_graphics, HBITMAP scene_dib,
                            HDC offscreen_dc, Gdiplus::GpGraphics* offscreen_graphics, HBITMAP offscreen_dib,
                            HGDIOBJ previous_object, std::int32_t layered, std::int32_t& mode,
                            std::int32_t& step, std::int32_t& amplitude, std::int32_t& delay) {
  if (step_routine <= 0) return 0;
  const auto routine = reinterpret_cast<EffectStepRoutine>(step_routine);
  return routine(window, width, height, scene_dc, scene_graphics, scene_dib, offscreen_dc, offscreen_graphics,
                 offscreen_dib, previous_object, layered, mode, step, amplitude, delay);
}

std::int32_t RunWindowEffect(HWND window, std::intptr_t step_routine, std::int32_t mode,
                             std::int32_t /*mode_given*/, std::int32_t step, std::int32_t /*step_given*/,
                             std::int32_t amplitude, std::int32_t /*amplitude_given*/, std::int32_t delay,
                             std::int32_t /*delay_given*/) {
  // Checking: nothing is made and the window is left alone until the element is known to have a size.
  // The width is asked for (and tested) before the height.
  const std::int32_t element = exui_chuangkouquchuangkouexjubing_kuozhanjiekou(window);
  const std::int32_t width = exui_zujianqukuandu_kuozhanjiekou(element);
  if (width < 1) return 0;
  const std::int32_t height = exui_zujianqugaodu_kuozhanjiekou(element);
  if (height < 1) return 0;
  // The kit's own picture is handed on as the kit gives it, 0 included: a blend from a null DC just fails.
  HDC const scene_dc = exui_chuangkouquhuancundc_kuozhanjiekou(window);
  Gdiplus::GpGraphics* const scene_graphics = exui_chuangkouquhuancuntuxing_kuozhanjiekou(window);
  HBITMAP const scene_dib = exui_chuangkouquhuancunweitu_kuozhanjiekou(window);
  const std::int32_t layered = exui_chuangkouqufenceng_kuozhanjiekou(window) != 0 ? 1 : 0;

  // Preparing: on a failure here the owners release what was made, in reverse order (previous object
  // selected back, DIB deleted, DC deleted) before the kit is touched.
  kit::unique_hdc offscreen_dc{CreateCompatibleDC(nullptr)};
  if (!offscreen_dc) return 0;
  const BITMAPINFO info = OffscreenBitmapInfo(width, height);
  kit::unique_hbitmap offscreen_dib{
      CreateDIBSection(offscreen_dc.get(), &info, DIB_RGB_COLORS, nullptr, nullptr, 0)};
  if (!offscreen_dib) return 0;
  SelectGuard selection{offscreen_dc.get(), offscreen_dib.get()};
  Gdiplus::GpGraphics* graphics = nullptr;
  if (Gdiplus::DllExports::GdipCreateFromHDC(offscreen_dc.get(), &graphics) != Gdiplus::Ok) return 0;
  kit::unique_gp_graphics offscreen_graphics{graphics};

  // Showing the off-screen picture: a copy of the window's own, from which the kit now shows the window.
  BlendPicture(offscreen_dc.get(), 0, 0, width, height, scene_dc, 0, 0, width, height, 255, 0);
  exui_chuangkouzhilinshidc_kuozhanjiekou(window, offscreen_dc.get());
  if (layered == 0) exui_chuangkouzhifenceng_kuozhanjiekou(window, TRUE);  // pushes the copy at once

  // Stepping: the same eleven values on every call; the four parameters are this run's own variables.
  std::int32_t result;
  do {
    result = CallEffectStep(step_routine, window, width, height, scene_dc, scene_graphics, scene_dib,
                            offscreen_dc.get(), offscreen_graphics.get(), offscreen_dib.get(),
                            selection.previous(), layered, mode, step, amplitude, delay);
  } while (result > 0);

  if (result == 0) {
    // Restored: the window shows its own picture in the layered state it had, then the off-screen
    // picture goes, in exactly this order (the graphics last).
    exui_chuangkouzhilinshidc_kuozhanjiekou(window, nullptr);
    if (layered == 1) {
      exui_chuangkoushuaxinxianshi_kuozhanjiekou(window);
    } else {
      exui_chuangkouzhifenceng_kuozhanjiekou(window, FALSE);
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
