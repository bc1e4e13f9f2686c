// Measures the zoom-fade effect on a 387 x 262 kit window beside a floor taken in the same run: the
// same three calls (GdipGraphicsClear, AlphaBlend, UpdateLayeredWindow) in a bare loop over the same
// frame rectangles, with no kit and no driver around them. Also counts what is allocated per frame.
// Not a test: run by hand or by `make bench`.
//
// Prints records (record.h): "frame", "effect" or a floor's name, and the median frame of each round in
// microseconds; "animation", "effect" or "floor", and each whole animation in milliseconds.
#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "effects/window_effect.h"
#include "effects/zoom_fade_plan.h"
#include "kit/kit.h"
#include "tests/bench/measure.h"
#include "tests/bench/record.h"
#include "tests/windows/kit_test_support.h"

// Every malloc, calloc and realloc of this program's own code and its static libraries (operator new
// included) goes through these, thanks to the linker's --wrap.
namespace {
std::atomic<long> g_allocations{0};
}
extern "C" {
void* __real_malloc(size_t);
void* __real_calloc(size_t, size_t);
void* __real_realloc(void*, size_t);
void* __wrap_malloc(size_t size) {
  ++g_allocations;
  return __real_malloc(size);
}
void* __wrap_calloc(size_t count, size_t size) {
  ++g_allocations;
  return __real_calloc(count, size);
}
void* __wrap_realloc(void* block, size_t size) {
  ++g_allocations;
  return __real_realloc(block, size);
}
}

namespace {

constexpr int kWidth = 387;
constexpr int kHeight = 262;
constexpr int kRounds = 40;         // frame measurements: rounds of one animation each
constexpr int kAnimationRuns = 15;  // whole animations with their sleeps

double Now() { return bench::NowMs() * 1000.0; }  // microseconds

std::vector<effects::ZoomFadeFrame> ShowFrames() {
  std::vector<effects::ZoomFadeFrame> frames;
  const auto p = effects::ChooseZoomFadeParameters(kWidth, kHeight, 0, 0);
  effects::ForEachZoomFadeFrame(effects::EffectMode::Show, kWidth, kHeight, p,
                                [&](const effects::ZoomFadeFrame& f) { frames.push_back(f); });
  return frames;
}

// What the push observer notes during one effect run; sized beforehand so that noting allocates nothing.
struct PushLog {
  std::vector<double> times;
  long allocations_at_second_frame = 0, allocations_at_last_frame = 0;
  int gdi_at_second_frame = 0, gdi_at_last_frame = 0;
  size_t count = 0;
  size_t frames = 0;
  HDC scene = nullptr;

  void Note(HDC source) {
    if (source == scene) return;  // the window showing its own picture again: not a frame
    times.push_back(Now());
    ++count;
    if (count == 3) {  // the driver's copy, frame 1, frame 2
      allocations_at_second_frame = g_allocations;
      gdi_at_second_frame = kit_test::LiveGdiObjects();
    } else if (count == frames + 1) {
      allocations_at_last_frame = g_allocations;
      gdi_at_last_frame = kit_test::LiveGdiObjects();
    }
  }
};

// The floor: the effect's three calls on the same window and the same kinds of DC, nothing else.
class BareLoop {
 public:
  explicit BareLoop(HWND window, HDC scene) : window_(window), scene_(scene), screen_(window) {
    Gdiplus::DllExports::GdipCreateFromHDC(picture_.dc(), graphics_.put());
  }
  // with_dispatch: also what the effect does between frames (dispatch what waits, sleep 0 ms), to show
  // how much of the difference is the platform's message processing rather than the effect.
  void Frame(const effects::ZoomFadeFrame& f, bool with_dispatch) {
    Gdiplus::DllExports::GdipGraphicsClear(graphics_.get(), 0);
    if (f.Draws()) {
      const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(f.alpha), 0};
      AlphaBlend(picture_.dc(), f.margin, f.margin, f.width, f.height, scene_, 0, 0, kWidth, kHeight, blend);
    }
    SIZE size{kWidth, kHeight};
    POINT origin{0, 0};
    BLENDFUNCTION push{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(window_, screen_.get(), nullptr, &size, picture_.dc(), &origin, 0, &push, ULW_ALPHA);
    if (with_dispatch) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      Sleep(0);
    }
  }

 private:
  HWND window_;
  HDC scene_;
  kit::WindowDc screen_;
  // The same off-screen picture as the effect's: 32 bits, bottom-up.
  kit_test::MemoryPicture picture_{kWidth, kHeight, kit::RowOrder::BottomUp};
  kit::unique_gp_graphics graphics_;  // released first, before its picture
};

}  // namespace

int main() {
  effects::InitWindowEffect();
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"QuendrixEffectBench";
  RegisterClassW(&wc);
  const int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2,
            y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
  const HWND window = CreateWindowExW(0, wc.lpszClassName, L"Quendrix", WS_POPUP, x, y, kWidth, kHeight,
                                      nullptr, nullptr, wc.hInstance, nullptr);
  kit::Host* const host =
      kit::Host::Attach(window, kit_test::WholeWindow(kit::Kind::WindowSkin, 1, kWidth, kHeight));
  if (window == nullptr || host == nullptr) {
    std::fprintf(stderr, "no kit window\n");
    return 1;
  }
  const auto frames = ShowFrames();
  const std::intptr_t step = effects::StepRoutineAddress(&effects::ZoomFadeCallback);

  PushLog log;
  log.times.reserve(frames.size() + 1);
  log.frames = frames.size();
  log.scene = host->scene_dc();
  // One pointer of state: the kit copies its observer at every push, and a lambda this small is copied
  // without touching the heap, so the observer does not count itself.
  host->SetPushObserver([state = &log](HDC source) { state->Note(source); });
  effects::ShowWindowWithEffect(window);  // warm-up: the window is mapped and every cache is filled

  // Frame cost: the period between two frame pushes of a show run without pauses (a negative delay
  // sleeps 0 ms), interleaved with the bare loop on the same window so that both see the same machine.
  // Each round's figure is the median of its frames.
  std::vector<double> effect_frames, floor_frames, dispatch_frames;
  long allocated = 0;
  int gdi_change = 0;
  for (int round = 0; round < kRounds; ++round) {
    log.times.clear();
    log.count = 0;
    effects::RunWindowEffect(window, step, 1, 1, 0, 0, 0, 0, -1, 1);
    std::vector<double> periods;
    for (size_t i = 2; i < log.times.size(); ++i) periods.push_back(log.times[i] - log.times[i - 1]);
    effect_frames.push_back(bench::Median(periods));
    allocated += log.allocations_at_last_frame - log.allocations_at_second_frame;
    gdi_change += std::abs(log.gdi_at_last_frame - log.gdi_at_second_frame);

    for (const bool with_dispatch : {false, true}) {
      host->SetLayered(true);  // the state the window is in during an effect
      BareLoop bare(window, host->scene_dc());
      std::vector<double> periods;
      double last = Now();
      for (const auto& f : frames) {
        bare.Frame(f, with_dispatch);
        const double now = Now();
        periods.push_back(now - last);
        last = now;
      }
      (with_dispatch ? dispatch_frames : floor_frames).push_back(bench::Median(periods));
      host->SetLayered(false);
    }
  }

  // Whole show animations with their 13 pauses of 10 ms, and the bare loop with the same pauses.
  std::vector<double> effect_runs, floor_runs;
  for (int run = 0; run < kAnimationRuns; ++run) {
    const double start = Now();
    effects::ShowWindowWithEffect(window);
    effect_runs.push_back(Now() - start);

    host->SetLayered(true);
    {
      BareLoop bare(window, host->scene_dc());
      const double bare_start = Now();
      for (const auto& f : frames) {
        bare.Frame(f, false);
        Sleep(10);
      }
      floor_runs.push_back(Now() - bare_start);
    }
    host->SetLayered(false);
  }

  std::printf("# window %d x %d, %zu frames per animation, %d rounds\n", kWidth, kHeight, frames.size(),
              kRounds);
  bench::PrintRecord("frame", "effect", effect_frames, 1);
  bench::PrintRecord("frame", "floor", floor_frames, 1);
  bench::PrintRecord("frame", "floor+dispatch", dispatch_frames, 1);
  bench::PrintRecord("animation", "effect", effect_runs, 1e-3);
  bench::PrintRecord("animation", "floor", floor_runs, 1e-3);
  std::printf("# per frame, over %d runs: %ld allocations, %d GDI objects made or freed\n", kRounds,
              allocated, gdi_change);
  DestroyWindow(window);
  return 0;
}
