// The kit's layered-window services (kit::WindowServices) as plain C entry points with fixed names: an
// adapter for callers that need this fixed interface. Typed code uses kit::WindowServices.
#pragma once

#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out of windows.h.
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>

extern "C" {

// The kit element of a window; 0 when the window is not a kit host.
std::int32_t exui_chuangkouquchuangkouexjubing_kuozhanjiekou(HWND window);
// An element's width and height in pixels; 0 for an element of 0 or less or one the kit does not know.
std::int32_t exui_zujianqukuandu_kuozhanjiekou(std::int32_t element);
std::int32_t exui_zujianqugaodu_kuozhanjiekou(std::int32_t element);
// The window's scene DC, GDI+ graphics and DIB; 0 when the window has none.
HDC exui_chuangkouquhuancundc_kuozhanjiekou(HWND window);
Gdiplus::GpGraphics* exui_chuangkouquhuancuntuxing_kuozhanjiekou(HWND window);
HBITMAP exui_chuangkouquhuancunweitu_kuozhanjiekou(HWND window);
// 1 when the kit holds the window as layered, else 0.
std::int32_t exui_chuangkouqufenceng_kuozhanjiekou(HWND window);
// From now on show the window from `dc` instead of its scene DC; 0 goes back to the scene DC.
void exui_chuangkouzhilinshidc_kuozhanjiekou(HWND window, HDC dc);
// Push the picture to the screen (UpdateLayeredWindow when layered, else invalidate and update).
void exui_chuangkoushuaxinxianshi_kuozhanjiekou(HWND window);
// Switch layered mode on or off (style bit, push or repaint, rounded region).
void exui_chuangkouzhifenceng_kuozhanjiekou(HWND window, BOOL on);

}  // extern "C"
