// The effect driver's checking and preparing steps, against a stand-in for the kit: the order in which
// it asks and changes the kit, and the runs it refuses (no element, no size, an off-screen picture
// that cannot be made) without leaving a GDI object behind.
#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect_test_support.h"
#include "effects/window_effect.h"
#include "scripted_exui.h"

namespace {

using Strings = std::vector<std::string>;

Strings* g_log = nullptr;
std::int32_t g_layered_argument = -1;

std::int32_t CALLBACK LoggingStep(HWND, std::int32_t, std::int32_t, HDC, Gdiplus::GpGraphics*, HBITMAP, HDC,
                                  Gdiplus::GpGraphics*, HBITMAP, HGDIOBJ, std::int32_t layered, std::int32_t&,
                                  std::int32_t&, std::int32_t&, std::int32_t&) {
  g_log->push_back("step");
  g_layered_argument = layered;
  return 0;
}

struct Case {
  const char* name;
  std::int32_t element, width, height, layered;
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
      {"not a kit window", 0, 387, 262, 0, 0, {"element", "width"}},
      {"no width: the height is not even asked", 3, 0, 262, 0, 0, {"element", "width"}},
      {"negative width", 3, -1, 262, 0, 0, {"element", "width"}},
      {"no height", 3, 387, 0, 0, 0, {"element", "width", "height"}},
      {"negative height", 3, 387, -5, 0, 0, {"element", "width", "height"}},
      // 100000 x 100000 x 4 bytes: the DIB section cannot be made; its memory DC is deleted again.
      {"no off-screen picture", 3, 100000, 100000, 0, 0, kChecks},
      {"unlayered", 3, 40, 30, 0, 1,
       Then(kChecks, {"source set", "layered on", "step", "source cleared", "layered off"})},
      {"layered (any non-zero answer)", 3, 40, 30, 5, 1,
       Then(kChecks, {"source set", "step", "source cleared", "push"})},
  };
  const HWND window = effect_test::CreatePlainWindow();
  ASSERT_NE(window, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Strings log;
    scripted_exui::Script script{c.element, c.width, c.height, c.layered, &log};
    scripted_exui::Use(&script);
    g_log = &log;
    g_layered_argument = -1;
    const int objects = kit_test::LiveGdiObjects();

    EXPECT_EQ(
        effects::RunWindowEffect(window, effects::StepRoutineAddress(&LoggingStep), 1, 1, 0, 0, 0, 0, 0, 0),
        c.result);
    EXPECT_EQ(log, c.calls);
    EXPECT_EQ(kit_test::LiveGdiObjects(), objects);
    if (c.result == 1) {
      EXPECT_EQ(g_layered_argument, c.layered != 0 ? 1 : 0);
    }
    scripted_exui::Use(nullptr);
    g_log = nullptr;
  }
  DestroyWindow(window);
}

}  // namespace
