// The effect driver on real kit windows under real GDI: when it refuses, the order in which it switches,
// pushes and calls the step routine, what the routine sees, and what it releases or leaves in place.
#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "effect_test_support.h"
#include "effects/window_effect.h"
#include "kit/kit.h"

namespace {

using effect_test::HostWindow;
using effect_test::Picture;
using effect_test::ReadPicture;
using effect_test::Timeline;
using kit_test::LiveGdiObjects;
using Strings = std::vector<std::string>;

// Arguments 1 to 11 of a step call: the same on every call of a run.
struct StepArgs {
  HWND window;
  std::int32_t width, height;
  HDC scene_dc;
  Gdiplus::GpGraphics* scene_graphics;
  HBITMAP scene_dib;
  HDC offscreen_dc;
  Gdiplus::GpGraphics* offscreen_graphics;
  HBITMAP offscreen_dib;
  HGDIOBJ previous_object;
  std::int32_t layered;
  bool operator==(const StepArgs&) const = default;
};

// Arguments 12 to 15 as the routine found them on entry.
struct StepValues {
  std::int32_t mode, step, amplitude, delay;
  bool operator==(const StepValues&) const = default;
};

struct StepCall {
  StepArgs args;
  StepValues values;
  bool kit_layered;             // what the kit said while the routine ran
  bool offscreen_equals_scene;  // the off-screen picture was a copy of the window's own
};

// A step routine that records every call, moves each parameter on through its reference (mode by 1000,
// step by 100, amplitude by 10, delay by 1) and returns the scripted results in turn.
struct StepScript {
  std::vector<std::int32_t> results;
  std::vector<StepCall> calls;
  Timeline* timeline = nullptr;
};
StepScript* g_script = nullptr;

bool SamePicture(HDC a, HDC b) {
  Picture pa, pb;
  return ReadPicture(a, pa) && ReadPicture(b, pb) && pa.width == pb.width && pa.height == pb.height &&
         pa.pixels == pb.pixels;
}

std::int32_t CALLBACK ScriptedStep(HWND window, std::int32_t width, std::int32_t height, HDC scene_dc,
                                   Gdiplus::GpGraphics* scene_graphics, HBITMAP scene_dib, HDC offscreen_dc,
                                   Gdiplus::GpGraphics* offscreen_graphics, HBITMAP offscreen_dib,
                                   HGDIOBJ previous_object, std::int32_t layered, std::int32_t& mode,
                                   std::int32_t& step, std::int32_t& amplitude, std::int32_t& delay) {
  StepScript& script = *g_script;
  script.calls.push_back({{window, width, height, scene_dc, scene_graphics, scene_dib, offscreen_dc,
                           offscreen_graphics, offscreen_dib, previous_object, layered},
                          {mode, step, amplitude, delay},
                          kit::ServicesOf(window)->layered(),
                          SamePicture(offscreen_dc, scene_dc)});
  if (script.timeline != nullptr) script.timeline->Add("step");
  mode += 1000;
  step += 100;
  amplitude += 10;
  delay += 1;
  return script.results.at(script.calls.size() - 1);
}

class EffectDriver : public testing::Test {
 protected:
  void SetUp() override {
    effects::InitWindowEffect();
    g_script = &script_;
  }
  void TearDown() override { g_script = nullptr; }

  std::int32_t Run(HWND window, std::vector<std::int32_t> results, bool with_routine = true,
                   std::int32_t given = 1) {
    script_.results = std::move(results);
    script_.calls.clear();
    const std::intptr_t routine = with_routine ? effects::StepRoutineAddress(&ScriptedStep) : 0;
    return effects::RunWindowEffect(window, routine, 3, given, 20, given, 30, given, 40, given);
  }

  // The first layered window of a process makes GDI objects of the system's that live on (DC caches);
  // one full run beforehand keeps them out of the counts.
  void WarmUp() {
    HostWindow host(160, 90);
    Run(host.window(), {0});
  }

  // Puts back what a run that ended below 0 left behind, so later counts are not thrown off.
  static void ReleaseLeftInPlace(HostWindow& host, const StepArgs& args) {
    host.host().SetTemporarySource(nullptr);
    SelectObject(args.offscreen_dc, args.previous_object);
    DeleteObject(args.offscreen_dib);
    DeleteDC(args.offscreen_dc);
    Gdiplus::DllExports::GdipDeleteGraphics(args.offscreen_graphics);
  }

  StepScript script_;
};

// One 32-bit pixel in a memory DC.
class Pixel {
 public:
  explicit Pixel(std::uint32_t value) : picture_(1, 1, kit::RowOrder::BottomUp) {
    EXPECT_TRUE(picture_.ok());
    *picture_.bits() = value;
  }
  HDC dc() const { return picture_.dc(); }
  std::uint32_t value() const {
    GdiFlush();
    return *picture_.bits();
  }

 private:
  kit_test::MemoryPicture picture_;
};

std::uint32_t Blend(std::int32_t alpha, std::int32_t format) {
  const Pixel source(0x40404040);       // premultiplied grey, a quarter opaque
  const Pixel destination(0xFF0000FF);  // opaque blue
  effects::BlendPicture(destination.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 1, 1, alpha, format);
  return destination.value();
}

TEST_F(EffectDriver, BlendPictureUsesTheLowEightBitsOfAlphaAndFormat) {
  EXPECT_EQ(Blend(256, 0), 0xFF0000FFu) << "alpha 256 is 0: nothing changes";
  EXPECT_EQ(Blend(511, 0), 0x40404040u) << "alpha 511 is 255: the source replaces the destination";
  EXPECT_EQ(Blend(255, 0x100), Blend(255, 0));
  const std::uint32_t per_pixel = Blend(255, AC_SRC_ALPHA);
  EXPECT_NE(per_pixel, Blend(255, 0)) << "the source's own alpha must matter with AC_SRC_ALPHA";
  EXPECT_EQ(Blend(255, 0x100 | AC_SRC_ALPHA), per_pixel);
}

TEST_F(EffectDriver, LeavesAWindowThatIsNotAKitWindowAlone) {
  const HWND plain = effect_test::CreatePlainWindow();
  ASSERT_NE(plain, nullptr);
  const LONG style = GetWindowLongW(plain, GWL_EXSTYLE);
  const int objects = LiveGdiObjects();
  EXPECT_EQ(Run(plain, {0}), 0);
  EXPECT_EQ(LiveGdiObjects(), objects);
  EXPECT_TRUE(script_.calls.empty());
  EXPECT_EQ(GetWindowLongW(plain, GWL_EXSTYLE), style);
  DestroyWindow(plain);
}

struct TimelineCase {
  const char* name;
  bool layered_at_start;
  bool with_routine;
  std::vector<std::int32_t> results;
  // From the start of the run to its end. Switching layered mode off repaints the window from its own
  // picture; a repaint is not a push.
  Strings during;
  bool left_in_place;
};

TEST_F(EffectDriver, SwitchesPushesAndCallsInOrder) {
  const TimelineCase cases[] = {
      {"no routine, unlayered",
       false,
       false,
       {},
       {"layered on", "push offscreen", "layered off"},
       false},
      {"no routine, layered", true, false, {}, {"push scene"}, false},
      {"1 1 0, unlayered",
       false,
       true,
       {1, 1, 0},
       {"layered on", "push offscreen", "step", "step", "step", "layered off"},
       false},
      {"1 1 0, layered", true, true, {1, 1, 0}, {"step", "step", "step", "push scene"}, false},
      {"7 -1, unlayered", false, true, {7, -1}, {"layered on", "push offscreen", "step", "step"}, true},
      {"-5, layered", true, true, {-5}, {"step"}, true},
  };
  WarmUp();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostWindow host(160, 90);
    if (c.layered_at_start) host.host().SetLayered(true);
    const int objects = LiveGdiObjects();
    Timeline timeline(host);
    script_.timeline = &timeline;

    EXPECT_EQ(Run(host.window(), c.results, c.with_routine), 1);
    EXPECT_EQ(timeline.events(), c.during);
    for (const auto& call : script_.calls) EXPECT_EQ(call.args.layered, c.layered_at_start ? 1 : 0);

    // Afterwards the window shows its own picture in its old layered state, or stays as the run left it.
    const bool layered_after = c.left_in_place || c.layered_at_start;
    EXPECT_EQ(host.layered_style(), layered_after);
    EXPECT_EQ(host.host().layered(), layered_after);
    host.host().Push();
    ASSERT_FALSE(timeline.events().empty());
    EXPECT_EQ(timeline.events().back(), c.left_in_place ? "push offscreen" : "push scene");
    if (c.left_in_place) {
      ASSERT_FALSE(script_.calls.empty());
      ReleaseLeftInPlace(host, script_.calls.front().args);
    }
    EXPECT_EQ(LiveGdiObjects(), objects);
    script_.timeline = nullptr;
  }
}

// A routine's address that is negative as a signed number is never called: the call gives 0, and a run
// with it restores the window at once as a run without a routine does.
TEST_F(EffectDriver, ANegativeRoutineAddressCallsNothing) {
  const std::intptr_t negative = -effects::StepRoutineAddress(&ScriptedStep);
  ASSERT_LT(negative, 0);
  std::int32_t mode = 1, step = 2, amplitude = 3, delay = 4;
  const effects::EffectContext context{.window = nullptr,
                                       .find_services = kit::ServicesOf,
                                       .width = 1,
                                       .height = 1,
                                       .scene_dc = nullptr,
                                       .scene_graphics = nullptr,
                                       .scene_dib = nullptr,
                                       .offscreen_dc = nullptr,
                                       .offscreen_graphics = nullptr,
                                       .offscreen_dib = nullptr,
                                       .previous_object = nullptr,
                                       .layered = false,
                                       .mode = mode,
                                       .step = step,
                                       .amplitude = amplitude,
                                       .delay = delay};
  script_.results = {5};
  script_.calls.clear();
  EXPECT_EQ(effects::CallEffectStep(negative, context), 0);
  EXPECT_TRUE(script_.calls.empty());

  HostWindow host(160, 90);
  Timeline timeline(host);
  EXPECT_EQ(effects::RunWindowEffect(host.window(), negative, 1, 1, 0, 0, 0, 0, 0, 0), 1);
  EXPECT_TRUE(script_.calls.empty());
  EXPECT_EQ(timeline.events(), (Strings{"layered on", "push offscreen", "layered off"}));
  EXPECT_FALSE(host.host().layered());
}

TEST_F(EffectDriver, StepSeesTheSameArgumentsAndItsOwnStoredValues) {
  HostWindow host(150, 90);
  ASSERT_EQ(Run(host.window(), {1, 1, 0}), 1);
  ASSERT_EQ(script_.calls.size(), 3u);

  const StepArgs& args = script_.calls[0].args;
  EXPECT_EQ(args.window, host.window());
  EXPECT_EQ(args.width, 150);
  EXPECT_EQ(args.height, 90);
  EXPECT_EQ(args.scene_dc, host.host().scene_dc());
  EXPECT_EQ(args.scene_graphics, host.host().scene_graphics());
  EXPECT_EQ(args.scene_dib, host.host().scene_dib());
  EXPECT_NE(args.offscreen_dc, args.scene_dc);
  EXPECT_NE(args.offscreen_graphics, nullptr);
  EXPECT_EQ(args.layered, 0);
  // The previous object is what a new memory DC holds: its default 1 x 1 bitmap.
  BITMAP previous{};
  ASSERT_EQ(GetObjectW(args.previous_object, sizeof(previous), &previous),
            static_cast<int>(sizeof(previous)));
  EXPECT_EQ(previous.bmWidth, 1);
  EXPECT_EQ(previous.bmHeight, 1);
  EXPECT_TRUE(script_.calls[0].offscreen_equals_scene) << "the first copy of the window's picture";

  for (size_t i = 0; i < script_.calls.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "call " << i + 1);
    EXPECT_EQ(script_.calls[i].args, args);
    EXPECT_TRUE(script_.calls[i].kit_layered);
    const std::int32_t n = static_cast<std::int32_t>(i);
    EXPECT_EQ(script_.calls[i].values, (StepValues{3 + 1000 * n, 20 + 100 * n, 30 + 10 * n, 40 + n}));
  }

  // A value passed with its given flag clear reaches the routine just the same.
  ASSERT_EQ(Run(host.window(), {0}, true, 0), 1);
  ASSERT_EQ(script_.calls.size(), 1u);
  EXPECT_EQ(script_.calls[0].values, (StepValues{3, 20, 30, 40}));
}

TEST_F(EffectDriver, OffscreenPictureIsA32BitBottomUpDibOfTheWindowsSize) {
  HostWindow host(150, 90);
  ASSERT_EQ(Run(host.window(), {-1}), 1);
  ASSERT_EQ(script_.calls.size(), 1u);
  const StepArgs args = script_.calls[0].args;

  // Everything the run made is still alive and in place.
  EXPECT_EQ(GetObjectType(args.offscreen_dc), static_cast<DWORD>(OBJ_MEMDC));
  EXPECT_EQ(GetCurrentObject(args.offscreen_dc, OBJ_BITMAP), args.offscreen_dib);
  HDC graphics_dc = nullptr;
  ASSERT_EQ(Gdiplus::DllExports::GdipGetDC(args.offscreen_graphics, &graphics_dc), Gdiplus::Ok);
  EXPECT_EQ(graphics_dc, args.offscreen_dc);
  Gdiplus::DllExports::GdipReleaseDC(args.offscreen_graphics, graphics_dc);

  DIBSECTION dib{};
  ASSERT_EQ(GetObjectW(args.offscreen_dib, sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
  EXPECT_EQ(dib.dsBmih.biWidth, 150);
  EXPECT_EQ(dib.dsBmih.biHeight, 90) << "positive: rows stored bottom-up";
  EXPECT_EQ(dib.dsBmih.biBitCount, 32);
  EXPECT_EQ(dib.dsBmih.biCompression, static_cast<DWORD>(BI_RGB));

  ReleaseLeftInPlace(host, args);
}

}  // namespace
