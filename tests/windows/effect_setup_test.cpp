// The effect driver's checking and preparing steps, against a double of the kit's window services: the
// order in which it asks and changes the kit, and the runs it refuses (not a kit window, no size, an
// off-screen picture that cannot be made) without leaving a GDI object behind. The double gives the
// driver what no real kit window has: an element of no size, or one too large for any picture.
#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect_test_support.h"
#include "effects/window_effect.h"
#include "kit/services.h"

namespace {

using Strings = std::vector<std::string>;

// Answers with scripted values and logs every call in order; its picture is none at all.
class ScriptedServices final : public kit::WindowServices {
 public:
  ScriptedServices(int width, int height, bool layered, Strings& log)
      : width_(width), height_(height), layered_(layered), log_(log) {}

  int element() const override {
    Log("element number");
    return 3;
  }
  int width() const override {
    Log("width");
    return width_;
  }
  int height() const override {
    Log("height");
    return height_;
  }
  HDC scene_dc() override {
    Log("scene dc");
    return nullptr;
  }
  Gdiplus::GpGraphics* scene_graphics() override {
    Log("scene graphics");
    return nullptr;
  }
  HBITMAP scene_dib() override {
    Log("scene dib");
    return nullptr;
  }
  bool layered() const override {
    Log("layered?");
    return layered_;
  }
  void SetTemporarySource(HDC dc) override { Log(dc != nullptr ? "source set" : "source cleared"); }
  void Push() override { Log("push"); }
  void SetLayered(bool on) override { Log(on ? "layered on" : "layered off"); }

 private:
  void Log(const char* call) const { log_.push_back(call); }
  int width_, height_;
  bool layered_;
  Strings& log_;
};

// The window's services as the driver finds them: the double, or none for a window the kit does not
// know. Finding them is asking for the window's element.
ScriptedServices* g_services = nullptr;
Strings* g_log = nullptr;
kit::WindowServices* FindScripted(HWND) {
  g_log->push_back("element");
  return g_services;
}

struct Case {
  const char* name;
  bool kit_window;
  int width, height;
  bool layered;
  std::int32_t result;
  Strings calls;
};

const Strings kChecks = {"element", "width", "height", "scene dc", "scene graphics", "scene dib", "layered?"};

Strings Then(Strings first, const Strings& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

TEST(EffectSetup, AsksAndChangesTheKitInOrderAndRefusesWhatItCannotShow) {
  effects::InitWindowEffect();
  const Case cases[] = {
      {"not a kit window", false, 387, 262, false, 0, {"element"}},
      {"no width: the height is not even asked", true, 0, 262, false, 0, {"element", "width"}},
      {"negative width", true, -1, 262, false, 0, {"element", "width"}},
      {"no height", true, 387, 0, false, 0, {"element", "width", "height"}},
      {"negative height", true, 387, -5, false, 0, {"element", "width", "height"}},
      // 100000 x 100000 x 4 bytes: the DIB section cannot be made; its memory DC is deleted again.
      {"no off-screen picture", true, 100000, 100000, false, 0, kChecks},
      // After the steps the driver finds the window's services again: the window may be gone.
      {"unlayered", true, 40, 30, false, 1,
       Then(kChecks, {"source set", "layered on", "step", "element", "source cleared", "layered off"})},
      {"layered", true, 40, 30, true, 1,
       Then(kChecks, {"source set", "step", "element", "source cleared", "push"})},
  };
  const HWND window = effect_test::CreatePlainWindow();
  ASSERT_NE(window, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Strings log;
    ScriptedServices services(c.width, c.height, c.layered, log);
    g_services = c.kit_window ? &services : nullptr;
    g_log = &log;
    int layered_seen = -1;
    const int objects = kit_test::LiveGdiObjects();

    EXPECT_EQ(effects::RunEffect(window, &FindScripted, {.mode = 1},
                                 [&](const effects::EffectContext& context) {
                                   log.push_back("step");
                                   layered_seen = context.layered ? 1 : 0;
                                   return 0;
                                 }),
              c.result);
    EXPECT_EQ(log, c.calls);
    EXPECT_EQ(kit_test::LiveGdiObjects(), objects);
    if (c.result == 1) {
      EXPECT_EQ(layered_seen, c.layered ? 1 : 0);
    }
    g_services = nullptr;
    g_log = nullptr;
  }
  DestroyWindow(window);
}

}  // namespace
