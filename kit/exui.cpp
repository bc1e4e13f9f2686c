// The C entry points of the kit's layered-window services: thin calls into kit::Host.
#include "kit/exui.h"

#include "kit/kit.h"

namespace {

kit::Host* HostOf(HWND window) { return window != nullptr ? kit::Host::From(window) : nullptr; }

}  // namespace

extern "C" {

std::int32_t exui_chuangkouquchuangkouexjubing_kuozhanjiekou(HWND window) {
  const kit::Host* host = HostOf(window);
  return host != nullptr ? host->element() : 0;
}

std::int32_t exui_zujianqukuandu_kuozhanjiekou(std::int32_t element) {
  const kit::Host* host = kit::Host::FromElement(element);
  return host != nullptr ? host->width() : 0;
}

std::int32_t exui_zujianqugaodu_kuozhanjiekou(std::int32_t element) {
  const kit::Host* host = kit::Host::FromElement(element);
  return host != nullptr ? host->height() : 0;
}

HDC exui_chuangkouquhuancundc_kuozhanjiekou(HWND window) {
  kit::Host* host = HostOf(window);
  return host != nullptr ? host->scene_dc() : nullptr;
}

Gdiplus::GpGraphics* exui_chuangkouquhuancuntuxing_kuozhanjiekou(HWND window) {
  kit::Host* host = HostOf(window);
  return host != nullptr ? host->scene_graphics() : nullptr;
}

HBITMAP exui_chuangkouquhuancunweitu_kuozhanjiekou(HWND window) {
  kit::Host* host = HostOf(window);
  return host != nullptr ? host->scene_dib() : nullptr;
}

std::int32_t exui_chuangkouqufenceng_kuozhanjiekou(HWND window) {
  const kit::Host* host = HostOf(window);
  return host != nullptr && host->layered() ? 1 : 0;
}

void exui_chuangkouzhilinshidc_kuozhanjiekou(HWND window, HDC dc) {
  if (kit::Host* host = HostOf(window)) host->SetTemporarySource(dc);
}

void exui_chuangkoushuaxinxianshi_kuozhanjiekou(HWND window) {
  if (kit::Host* host = HostOf(window)) host->Push();
}

void exui_chuangkouzhifenceng_kuozhanjiekou(HWND window, BOOL on) {
  if (kit::Host* host = HostOf(window)) host->SetLayered(on != FALSE);
}

}  // extern "C"
