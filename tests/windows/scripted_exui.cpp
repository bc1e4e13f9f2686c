/*
 * Supplies the kit's window entry points under their C names, so the effect driver can be tested
 * against scripted answers. Each entry point appends a fixed label to the script's log and then
 * answers from the active script: the element id, its width and height, or the layered flag. The
 * picture getters always answer null, and the setters only log. Until Use installs a script, every
 * call answers 0 or null and logs nothing.
 */
#include "scripted_exui.h"

#include "kit/exui.h"

namespace scripted_exui {

namespace {
// Use stores the pointer without copying the script, so the Script and its log must stay alive
// while the entry points can be called.
Script* g_script = nullptr;

void Log(const char* call) {
  if (g_script != nullptr && g_script->log != nullptr) g_script->log->push_back(call);
}
}  // namespace

void Use(Script* script) { g_script = script; }

}  // namespace scripted_exui

using scripted_exui::g_script;
using scripted_exui::Log;

extern "C" {

std::int32_t exui_chuangkouquchuangkouexjubing_kuozhanjiekou(HWND) {
  Log("element");
  return g_script != nullptr ? g_script->element : 0;
}
std::int32_t exui_zujianqukuandu_kuozhanjiekou(std::int32_t element) {
  Log("width");
  // The size is given only for the scripted element and only if it is positive; with element 7
  // scripted, a query for 8 or for 0 answers 0.
  return g_script != nullptr && element > 0 && element == g_script->element ? g_script->width : 0;
}
std::int32_t exui_zujianqugaodu_kuozhanjiekou(std::int32_t element) {
  Log("height");
  return g_script != nullptr && element > 0 && element == g_script->element ? g_script->height : 0;
}
HDC exui_chuangkouquhuancundc_kuozhanjiekou(HWND) {
  Log("scene dc");
  return nullptr;
}
Gdiplus::GpGraphics* exui_chuangkouquhuancuntuxing_kuozhanjiekou(HWND) {
  Log("scene graphics");
  return nullptr;
}
HBITMAP exui_chuangkouquhuancunweitu_kuozhanjiekou(HWND) {
  Log("scene dib");
  return nullptr;
}
std::int32_t exui_chuangkouqufenceng_kuozhanjiekou(HWND) {
  Log("layered?");
  return g_script != nullptr ? g_script->layered : 0;
}
void exui_chuangkouzhilinshidc_kuozhanjiekou(HWND, HDC dc) {
  // A non-null dc is logged as "source set" and a null one as "source cleared", so the log shows
  // the order of setting and clearing.
  Log(dc != nullptr ? "source set" : "source cleared");
}
void exui_chuangkoushuaxinxianshi_kuozhanjiekou(HWND) { Log("push"); }
void exui_chuangkouzhifenceng_kuozhanjiekou(HWND, BOOL on) { Log(on ? "layered on" : "layered off"); }

}  // extern "C"
