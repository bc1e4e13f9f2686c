// The zoom-fade animation on a 387 x 262 kit window: every pushed picture against the frame plan, the
// parameters the step stores, modes that draw nothing, and the message dispatching between frames.
#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "effect_test_support.h"
#include "effects/window_effect.h"
#include "effects/zoom_fade_plan.h"

namespace {

using effect_test::HostWindow;
using effect_test::Picture;
using effect_test::ReadPicture;
using effects::EffectMode;
using effects::ZoomFadeFrame;

constexpr int kWidth = 387;
constexpr int kHeight = 262;

// Every push of a run: the picture shown and whether the window was visible at that moment.
struct Push {
  HDC source;
  bool visible;
  Picture picture;
};

class PushRecorder {
 public:
  explicit PushRecorder(HostWindow& host) : host_(host) {
    host_.host().SetPushObserver([this](HDC source) {
      pushes_.push_back({source, IsWindowVisible(host_.window()) != FALSE, {}});
      EXPECT_TRUE(ReadPicture(source, pushes_.back().picture));
      if (on_push_) on_push_(pushes_.size());
    });
  }
  ~PushRecorder() { host_.host().SetPushObserver(nullptr); }
  PushRecorder(const PushRecorder&) = delete;
  PushRecorder& operator=(const PushRecorder&) = delete;

  std::vector<Push>& pushes() { return pushes_; }
  void OnPush(std::function<void(size_t count)> f) { on_push_ = std::move(f); }

 private:
  HostWindow& host_;
  std::vector<Push> pushes_;
  std::function<void(size_t)> on_push_;
};

std::vector<ZoomFadeFrame> Plan(EffectMode mode) {
  std::vector<ZoomFadeFrame> frames;
  const auto parameters = effects::ChooseZoomFadeParameters(kWidth, kHeight, 0, 0);
  effects::ForEachZoomFadeFrame(mode, kWidth, kHeight, parameters,
                                [&](const ZoomFadeFrame& frame) { frames.push_back(frame); });
  return frames;
}

bool FullyOpaque(const Picture& picture) {
  for (const std::uint32_t pixel : picture.pixels) {
    if (Picture::Alpha(pixel) != 255) return false;
  }
  return true;
}

// The window's opaque picture squeezed into the frame's rectangle at the frame's alpha, transparent
// everywhere else; the first few pixels that differ are reported.
void ExpectFrame(const Picture& picture, const ZoomFadeFrame& frame) {
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  int wrong = 0;
  for (int y = 0; y < kHeight && wrong < 5; ++y) {
    for (int x = 0; x < kWidth && wrong < 5; ++x) {
      const bool inside = frame.Draws() && x >= frame.margin && x < frame.margin + frame.width &&
                          y >= frame.margin && y < frame.margin + frame.height;
      const std::uint32_t pixel = picture.At(x, y);
      const bool right = inside ? std::abs(Picture::Alpha(pixel) - frame.alpha) <= 1 : pixel == 0;
      if (!right) {
        ++wrong;
        ADD_FAILURE() << "t " << frame.t << ": pixel (" << x << ", " << y << ") is " << std::hex << pixel
                      << (inside ? " inside" : " outside") << " the frame";
      }
    }
  }
}

// A frame at full size is the window's picture itself, faded: every channel scaled by alpha / 255.
void ExpectFadedCopy(const Picture& picture, const Picture& scene, int alpha) {
  int wrong = 0;
  for (size_t i = 0; i < picture.pixels.size() && wrong < 5; ++i) {
    for (const int shift : {0, 8, 16, 24}) {
      const int expected = Picture::Channel(scene.pixels[i], shift) * alpha / 255;
      if (std::abs(Picture::Channel(picture.pixels[i], shift) - expected) > 1) {
        ++wrong;
        ADD_FAILURE() << "pixel " << i << " is " << std::hex << picture.pixels[i] << ", scene "
                      << scene.pixels[i];
        break;
      }
    }
  }
}

class ZoomFade : public testing::Test {
 protected:
  void SetUp() override { effects::InitWindowEffect(); }
};

TEST_F(ZoomFade, ShowAndHideDrawEveryFrameOfThePlan) {
  HostWindow host(kWidth, kHeight);
  ASSERT_FALSE(IsWindowVisible(host.window()));
  Picture scene;
  ASSERT_TRUE(ReadPicture(host.host().scene_dc(), scene));
  ASSERT_TRUE(FullyOpaque(scene)) << "the frame checks below assume an opaque window picture";
  PushRecorder recorder(host);

  for (const EffectMode mode : {EffectMode::Show, EffectMode::Hide}) {
    SCOPED_TRACE(mode == EffectMode::Show ? "show" : "hide");
    recorder.pushes().clear();
    const auto start = std::chrono::steady_clock::now();
    if (mode == EffectMode::Show) {
      effects::ShowWindowWithEffect(host.window());
    } else {
      effects::HideWindowWithEffect(host.window());
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;

    // The driver's push of its copy of the window's picture, then one push per frame. After a show the
    // window paints its own picture again: a repaint, not a push.
    const auto plan = Plan(mode);
    ASSERT_EQ(plan.size(), 13u);
    const auto& pushes = recorder.pushes();
    ASSERT_EQ(pushes.size(), plan.size() + 1);
    EXPECT_EQ(pushes[0].picture.pixels, scene.pixels);
    for (size_t i = 0; i < plan.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << i + 1 << ", t " << plan[i].t);
      const Push& push = pushes[i + 1];
      EXPECT_EQ(push.source, pushes[0].source) << "every frame comes from the same off-screen picture";
      EXPECT_NE(push.source, host.host().scene_dc());
      EXPECT_TRUE(push.visible);
      ExpectFrame(push.picture, plan[i]);
    }
    EXPECT_GE(elapsed, std::chrono::milliseconds(13 * 10)) << "each frame sleeps 10 ms";

    if (mode == EffectMode::Show) {
      EXPECT_TRUE(IsWindowVisible(host.window()));
      EXPECT_FALSE(host.layered_style()) << "back to the window's own state";
    } else {
      ExpectFadedCopy(pushes[1].picture, scene, 174);
      EXPECT_FALSE(IsWindowVisible(host.window()));
      EXPECT_TRUE(host.layered_style()) << "the hide leaves the effect in place";
    }
  }
}

struct Values {
  std::int32_t mode, step, amplitude, delay;
  bool operator==(const Values&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Values& v) {
  return out << "{mode " << v.mode << ", step " << v.step << ", amplitude " << v.amplitude << ", delay "
             << v.delay << "}";
}

// Wraps the zoom-fade step routine to see its parameters before and after, its result and its pushes.
struct StepProbe {
  Values before{}, after{};
  std::int32_t result = 99;
  size_t pushes_before = 0, pushes_after = 0;
  PushRecorder* recorder = nullptr;
};
StepProbe* g_probe = nullptr;

std::int32_t CALLBACK ProbedZoomFade(HWND window, std::int32_t width, std::int32_t height, HDC scene_dc,
                                     Gdiplus::GpGraphics* scene_graphics, HBITMAP scene_dib, HDC offscreen_dc,
                                     Gdiplus::GpGraphics* offscreen_graphics, HBITMAP offscreen_dib,
                                     HGDIOBJ previous_object, std::int32_t layered, std::int32_t& mode,
                                     std::int32_t& step, std::int32_t& amplitude, std::int32_t& delay) {
  g_probe->before = {mode, step, amplitude, delay};
  g_probe->pushes_before = g_probe->recorder->pushes().size();
  g_probe->result = effects::ZoomFadeCallback(window, width, height, scene_dc, scene_graphics, scene_dib,
                                              offscreen_dc, offscreen_graphics, offscreen_dib,
                                              previous_object, layered, mode, step, amplitude, delay);
  g_probe->after = {mode, step, amplitude, delay};
  g_probe->pushes_after = g_probe->recorder->pushes().size();
  return g_probe->result;
}

TEST_F(ZoomFade, StepStoresItsParametersAndIgnoresOtherModes) {
  struct Case {
    Values given;
    std::int32_t result;
    Values stored;
    size_t frames;
    bool visible_after;
  };
  const Case cases[] = {
      {{0, 7, 99, 5}, 0, {0, 7, 99, 5}, 0, false},  // no animation, nothing stored or shown
      {{3, 0, 0, 0}, 0, {3, 0, 0, 0}, 0, false},
      {{1, 0, 99, 0}, 0, {1, 14, 174, 10}, 13, true},  // step and delay chosen; amplitude always computed
      {{1, 50, 0, -1}, 0, {1, 50, 174, -1}, 4, true},  // a given step and delay are kept
      {{2, 0, 0, 0}, -1, {2, 14, 174, 10}, 13, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "given " << c.given);
    HostWindow host(kWidth, kHeight);
    PushRecorder recorder(host);
    StepProbe probe;
    probe.recorder = &recorder;
    g_probe = &probe;
    EXPECT_EQ(
        effects::RunWindowEffect(host.window(), effects::StepRoutineAddress(&ProbedZoomFade), c.given.mode, 1,
                                 c.given.step, 1, c.given.amplitude, 1, c.given.delay, 1),
        1);
    g_probe = nullptr;
    EXPECT_EQ(probe.before, c.given);
    EXPECT_EQ(probe.result, c.result);
    EXPECT_EQ(probe.after, c.stored);
    EXPECT_EQ(probe.pushes_after - probe.pushes_before, c.frames);
    EXPECT_EQ(IsWindowVisible(host.window()) != FALSE, c.visible_after);
  }
}

// A handler run between two frames may close the window: the remaining frames go nowhere, and neither
// they nor the driver's restore touch what the window took with it.
TEST_F(ZoomFade, AWindowClosedBetweenFramesIsLeftAlone) {
  HostWindow host(kWidth, kHeight);
  const HWND window = host.window();
  size_t pushes = 0;
  host.host().SetPushObserver([&](HDC) {
    if (++pushes == 3) PostMessageW(window, WM_CLOSE, 0, 0);  // the driver's copy, then frames 1 and 2
  });
  effects::ShowWindowWithEffect(window);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(pushes, 3u) << "no frame is pushed to a closed window";
}

// Records, for a window of its own, at which push a posted message was dispatched.
size_t g_pushes_when_dispatched = 0;
size_t* g_push_count = nullptr;
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_APP && g_push_count != nullptr) g_pushes_when_dispatched = *g_push_count;
  return DefWindowProcW(window, message, wparam, lparam);
}

TEST_F(ZoomFade, MessagesAreDispatchedBetweenFramesAndAQuitWaitsForTheLoop) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = CountingProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"QuendrixEffectTestCounter";
  ASSERT_NE(RegisterClassW(&wc), 0);
  const HWND counter = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       wc.hInstance, nullptr);
  ASSERT_NE(counter, nullptr);

  HostWindow host(kWidth, kHeight);
  PushRecorder recorder(host);
  size_t pushes = 0;
  g_push_count = &pushes;
  recorder.OnPush([&](size_t count) {
    pushes = count;
    if (count == 3) {  // the driver's copy, then frames 1 and 2
      PostMessageW(counter, WM_APP, 0, 0);
      PostQuitMessage(7);
    }
  });
  effects::ShowWindowWithEffect(host.window());
  g_push_count = nullptr;

  EXPECT_EQ(g_pushes_when_dispatched, 3u) << "dispatched after frame 2, before frame 3";
  EXPECT_EQ(recorder.pushes().size(), 14u) << "the animation runs to its end: copy and 13 frames";
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit is still queued";
  EXPECT_EQ(message.wParam, 7u);
  DestroyWindow(counter);
}

}  // namespace
