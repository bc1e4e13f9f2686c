// Opens a kit window with the zoom-and-fade-in animation and closes it with the reverse animation.
//   effect_sample                  10 ms frames; the window stays until its button is clicked or Esc
//   effect_sample DELAY [OPEN]     DELAY ms per frame (slow motion to watch it), closing by itself
//                                  after OPEN ms (default 1000)
#include <windows.h>

#include <cwchar>

#include "effects/window_effect.h"
#include "kit/kit.h"
#include "tests/windows/kit_test_support.h"

namespace {

constexpr int kWidth = 387;
constexpr int kHeight = 262;
constexpr UINT_PTR kCloseTimer = 1;
bool g_closing = false;

LRESULT CALLBACK SampleProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if ((message == WM_TIMER && wparam == kCloseTimer) || (message == WM_KEYDOWN && wparam == VK_ESCAPE)) {
    g_closing = true;
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// The step routine with the frame delay given, for a slow-motion run.
void Run(HWND window, effects::EffectMode mode, int delay) {
  effects::RunWindowEffect(window, effects::StepRoutineAddress(&effects::ZoomFadeCallback),
                           static_cast<std::int32_t>(mode), 1, 0, 0, 0, 0, delay, 1);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int delay = argc > 1 ? _wtoi(argv[1]) : 0;
  const int open_ms = argc > 2 ? _wtoi(argv[2]) : (delay != 0 ? 1000 : 0);

  effects::InitWindowEffect();
  WNDCLASSW wc{};
  wc.lpfnWndProc = SampleProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"QuendrixEffectSample";
  if (RegisterClassW(&wc) == 0) return 1;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2,
            y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
  // Created hidden: the window first appears with the first frame of the animation.
  const HWND window = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"Quendrix effect sample", WS_POPUP, x,
                                      y, kWidth, kHeight, nullptr, nullptr, wc.hInstance, nullptr);
  if (window == nullptr) return 1;

  kit::Host* const host =
      kit::Host::Attach(window, kit_test::WholeWindow(kit::Kind::WindowSkin, 1, kWidth, kHeight));
  if (host == nullptr) return 1;
  // The kit clears a window's picture to transparent: an opaque background makes the fade visible.
  const kit_test::Bytes background = kit_test::EncodePicture(kWidth, kHeight, [](Gdiplus::Graphics& g) {
    g.Clear(Gdiplus::Color(0xFF3060A0));
    Gdiplus::SolidBrush yellow(Gdiplus::Color(0xFFF0C040)), green(Gdiplus::Color(0xFF40A060));
    g.FillRectangle(&yellow, 20, 70, 120, 80);
    g.FillRectangle(&green, 180, 120, 150, 60);
  });
  host->AddControl(kit_test::WholeWindow(kit::Kind::PictureBox, 2, kWidth, kHeight, &background));
  kit::ControlArgs title;
  title.settings.kind = kit::Kind::Label;
  title.settings.id = 3;
  title.settings.x = 24;
  title.settings.y = 24;
  title.settings.width = kWidth - 48;
  title.settings.height = 40;
  title.text = L"Zoom-fade effect · 缩放淡入淡出";
  host->AddControl(title);
  kit::ControlArgs close;
  close.settings.kind = kit::Kind::Button;
  close.settings.id = 4;
  close.settings.x = kWidth - 24 - 96;
  close.settings.y = kHeight - 24 - 32;
  close.settings.width = 96;
  close.settings.height = 32;
  close.text = L"Close";
  close.on_click = [] { g_closing = true; };
  host->AddControl(close);

  if (delay != 0) {
    Run(window, effects::EffectMode::Show, delay);
    SetTimer(window, kCloseTimer, static_cast<UINT>(open_ms), nullptr);
  } else {
    effects::ShowWindowWithEffect(window);
  }
  MSG msg;
  while (!g_closing && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (delay != 0) {
    Run(window, effects::EffectMode::Hide, delay);
  } else {
    effects::HideWindowWithEffect(window);
  }
  return 0;
}
