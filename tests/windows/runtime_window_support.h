// The runtime's window tests' fixtures: a template like the main window's with a created handler that
// notes what it saw, loaded per test and destroyed after it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <array>

#include "runtime/runtime.h"

namespace window_test {

// What the created handler saw, and what it should do.
struct CreatedProbe {
  const rt::WindowTemplate* window = nullptr;
  int runs = 0;
  bool visible_while_created = true;
  HWND handle = nullptr;
  void (*action)(const rt::WindowTemplate&) = nullptr;
};
inline CreatedProbe probe;

inline void OnCreated() {
  ++probe.runs;
  probe.handle = rt::GetWindowHandle(*probe.window, rt::kWindowItself);
  probe.visible_while_created = IsWindowVisible(probe.handle);
  if (probe.action) probe.action(*probe.window);
}

inline rt::WindowTemplate MainLike() {
  return rt::WindowTemplate{.class_name = "QuendrixRuntimeTest",
                            .caption = "Quendrix 测试",
                            .width = 387,
                            .height = 262,
                            .position = rt::Position::Centred,
                            .visible = true,
                            .topmost = true,
                            .minimize_box = true,
                            .maximize_box = false,
                            .system_menu = false,
                            .escape_closes = true,
                            .on_created = OnCreated,
                            .units = {}};
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    probe = CreatedProbe{};
    probe.window = &window_;
  }
  void TearDown() override {
    if (rt::IsWindowLoaded(window_)) DestroyWindow(rt::GetWindowHandle(window_, rt::kWindowItself));
    SetKeyboardState(std::array<BYTE, 256>{}.data());
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND Load() {
    rt::LoadStartWindow(window_);
    return rt::IsWindowLoaded(window_) ? rt::GetWindowHandle(window_, rt::kWindowItself) : nullptr;
  }

  rt::WindowTemplate window_ = MainLike();
};

// Tests that need no shown window keep theirs hidden: nothing shows on the desktop, no focus moves.
class HiddenWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window_.visible = false;
  }
};

}  // namespace window_test
