// How the program ends: exit codes, the fatal error box with its exact texts, and sounds that stop.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/utf16.h"
#include "tests/windows/runtime_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The helper program running in one mode, ended when the test is over if it still runs.
class Helper {
 public:
  explicit Helper(const std::wstring& mode) : program_(L"runtime_helper.exe", mode, 0) {}

  bool started() const { return program_.started(); }

  // The exit code, or nullopt when the program is still running after `limit`.
  std::optional<DWORD> Wait(std::chrono::milliseconds limit) const {
    if (WaitForSingleObject(program_.process(), static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0)
      return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(program_.process(), &code);
    return code;
  }

  // The helper's top-level window with this title, once it shows; nullptr if none comes in time.
  HWND FindWindowTitled(const std::wstring& title, std::chrono::milliseconds limit) const {
    const auto deadline = Clock::now() + limit;
    do {
      Search search{program_.id(), title, nullptr};
      EnumWindows(&Match, reinterpret_cast<LPARAM>(&search));
      if (search.found) return search.found;
      std::this_thread::sleep_for(50ms);
    } while (Clock::now() < deadline && WaitForSingleObject(program_.process(), 0) == WAIT_TIMEOUT);
    return nullptr;
  }

 private:
  struct Search {
    DWORD process;
    std::wstring title;
    HWND found;
  };
  static BOOL CALLBACK Match(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<Search*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t title[64] = L"";
    GetWindowTextW(window, title, 64);
    if (process == search.process && search.title == title && IsWindowVisible(window)) {
      search.found = window;
      return FALSE;
    }
    return TRUE;
  }

  rt_test::ChildProgram program_;
};

TEST(EndProgramTest, EndsWithTheGivenCode) {
  const Helper helper(L"exit");
  ASSERT_TRUE(helper.started());
  EXPECT_EQ(helper.Wait(10s), std::optional<DWORD>(5));
}

TEST(EndProgramTest, StopsSoundsStillPlaying) {
  ASSERT_GT(waveOutGetNumDevs(), 0u) << "the test runs with ALSA's null device as Wine's audio output";
  const Helper helper(L"sounds");
  ASSERT_TRUE(helper.started());
  // Half a minute of sound is playing when the program ends after 0.3 s.
  const auto start = Clock::now();
  EXPECT_EQ(helper.Wait(10s), std::optional<DWORD>(7));
  EXPECT_LT(Clock::now() - start, 3s);
}

TEST(FatalErrorTest, ShowsTheErrorBoxThenEndsWithMinusOne) {
  struct Case {
    const wchar_t* mode;
    const wchar_t* message;
  };
  const Case cases[] = {
      {L"template", L"载入窗口模板数据段出错!"},
      {L"window", L"载入启动窗口失败"},
      {L"handler", L"处理程序失败"},  // what the handler's exception said
      {L"unit", L"指定窗口或窗口组件不存在或尚未载入"},
      {L"handle", L"指定窗口或窗口组件不存在或尚未载入"},
      {L"property", L"指定窗口尚未载入"},
  };
  // All at once: under Wine each box takes seconds to come and go.
  std::vector<std::unique_ptr<Helper>> helpers;
  for (const Case& c : cases) helpers.push_back(std::make_unique<Helper>(c.mode));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::Message() << "mode " << rt::Narrow(cases[i].mode));
    const Helper& helper = *helpers[i];
    ASSERT_TRUE(helper.started());
    const HWND box = helper.FindWindowTitled(L"错误", 20s);
    ASSERT_NE(box, nullptr) << "no error box";
    wchar_t text[256] = L"";
    GetDlgItemTextW(box, 0xFFFF, text, 256);  // the message box's text control
    EXPECT_EQ(std::wstring(text),
              std::wstring(L"运行时出错!\r\n\r\n错误信息：") + cases[i].message + L"\r\n");
    EXPECT_EQ(helper.Wait(0ms), std::nullopt) << "the program waits for the box";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::Message() << "mode " << rt::Narrow(cases[i].mode));
    EXPECT_EQ(helpers[i]->Wait(10s), std::optional<DWORD>(static_cast<DWORD>(-1)));
  }
}

}  // namespace
