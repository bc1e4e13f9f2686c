// Message pumping outside the main loop: dispatching what waits, sleeping, and a delay and a wait for an
// object that go on dispatching.
#include <windows.h>

#include <chrono>

#include "runtime/runtime.h"

namespace rt {
namespace {

// Dispatches every message that waits. A quit message is put back for the main loop and ends the
// dispatching: false then.
bool DispatchWaiting() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

}  // namespace

void ProcessEvents() { DispatchWaiting(); }

void SleepMs(std::int32_t ms) { Sleep(ms > 0 ? static_cast<DWORD>(ms) : 0); }

void DelayWithEvents(std::int32_t ms) {
  if (ms <= 0) return;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  // Wait for the next message or the deadline rather than spinning: the same behaviour without a core
  // at full load for the whole delay.
  while (DispatchWaiting()) {
    const auto now = Clock::now();
    if (now > deadline) return;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left) + 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  // A quit message came: the window is gone and the main loop will end, so nothing is left to wait for.
}

WaitEnd WaitWithEvents(HANDLE object) {
  for (;;) {
    // The object comes first: when it is signalled already, it is taken before any message is looked at.
    const DWORD result = MsgWaitForMultipleObjectsEx(1, &object, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (result == WAIT_OBJECT_0) return WaitEnd::Signalled;
    if (result == WAIT_ABANDONED_0) return WaitEnd::Abandoned;
    if (result != WAIT_OBJECT_0 + 1) return WaitEnd::Failed;
    if (!DispatchWaiting()) return WaitEnd::Quit;
  }
}

}  // namespace rt
