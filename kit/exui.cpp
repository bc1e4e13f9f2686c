// The C entry points of the kit's layered-window services: each finds the window's (or the element's)
// services and asks them; a window or element the kit does not know answers 0 and changes nothing.
#include "kit/exui.h"

#include "kit/kit.h"

namespace {

// FromElement answers null for 0, negative and unknown elements, and the callers turn that into 0
// or nullptr.
kit::WindowServices* OfElement(std::int32_t element) { return kit::Host::FromElement(element); }

}  // namespace

extern "C" {

// ServicesOf answers null for a window that has no host, so a foreign window yields element 0.
std::int32_t exui_chuangkouquchuangkouexjubing_kuozhanjiekou(HWND window) {
  const kit::WindowServices* services = kit::ServicesOf(window);
  return services != nullptr ? services->element() : 0;
}

// For a host this is the window rectangle's size taken at Attach, clamped so it never falls below
// 0.
std::int32_t exui_zujianqukuandu_kuozhanjiekou(std::int32_t element) {
  const kit::WindowServices* services = OfElement(element);
  return services != nullptr ? services->width() : 0;
}

std::int32_t exui_zujianqugaodu_kuozhanjiekou(std::int32_t element) {
  const kit::WindowServices* services = OfElement(element);
  return services != nullptr ? services->height() : 0;
}

// A host first draws its pending changes into the picture and arms a repaint, so the DC is up to
// date.
HDC exui_chuangkouquhuancundc_kuozhanjiekou(HWND window) {
  kit::WindowServices* services = kit::ServicesOf(window);
  return services != nullptr ? services->scene_dc() : nullptr;
}

Gdiplus::GpGraphics* exui_chuangkouquhuancuntuxing_kuozhanjiekou(HWND window) {
  kit::WindowServices* services = kit::ServicesOf(window);
  return services != nullptr ? services->scene_graphics() : nullptr;
}

HBITMAP exui_chuangkouquhuancunweitu_kuozhanjiekou(HWND window) {
  kit::WindowServices* services = kit::ServicesOf(window);
  return services != nullptr ? services->scene_dib() : nullptr;
}

// The bool becomes 1 or 0 for C callers.
std::int32_t exui_chuangkouqufenceng_kuozhanjiekou(HWND window) {
  const kit::WindowServices* services = kit::ServicesOf(window);
  return services != nullptr && services->layered() ? 1 : 0;
}

void exui_chuangkouzhilinshidc_kuozhanjiekou(HWND window, HDC dc) {
  if (kit::WindowServices* services = kit::ServicesOf(window)) services->SetTemporarySource(dc);
}

void exui_chuangkoushuaxinxianshi_kuozhanjiekou(HWND window) {
  if (kit::WindowServices* services = kit::ServicesOf(window)) services->Push();
}

// Any non-zero BOOL switches layered mode on.
void exui_chuangkouzhifenceng_kuozhanjiekou(HWND window, BOOL on) {
  if (kit::WindowServices* services = kit::ServicesOf(window)) services->SetLayered(on != FALSE);
}

}  // extern "C"
