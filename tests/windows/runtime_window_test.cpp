// Windows built by the runtime from templates: settings, start-up order, position, Esc, the folder
// browser over them and the loop. Windows with controls: runtime_form_test.cpp.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "runtime/runtime.h"
#include "runtime/utf16.h"
#include "tests/windows/runtime_window_support.h"

namespace {

using namespace window_test;

// With a 1920 by 1080 screen, Centred puts the 387 by 262 window at left (1920 − 387) / 2 = 766
// and top (1080 − 262) / 2 = 409.
TEST_F(HiddenWindowTest, IsBuiltWithTheTemplatesSettings) {
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  EXPECT_STREQ(name, L"QuendrixRuntimeTest");
  GetWindowTextW(window, name, 64);
  EXPECT_STREQ(name, L"Quendrix 测试");
  EXPECT_EQ(rt::ReadUnitText(window_, rt::kWindowItself), "Quendrix 测试");

  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_SYSMENU) << "no system menu, so no Move";
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME));
  EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr) << "an owned window has no taskbar button";

  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - 387) / 2);
  EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - 262) / 2);
  EXPECT_EQ(rect.right - rect.left, 387);
  EXPECT_EQ(rect.bottom - rect.top, 262);
}

TEST_F(HiddenWindowTest, PlacementTruncatesTowardZero) {
  // One pixel wider than the screen: (−1) / 2 is 0, where rounding down would give −1.
  window_.width = GetSystemMetrics(SM_CXSCREEN) + 1;
  // Three pixels shorter than the screen, so the top is 3 / 2 = 1.
  window_.height = GetSystemMetrics(SM_CYSCREEN) - 3;
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 1);
}

// The probe records the handle and visibility from inside the handler, and the load shows the
// window only after the handler returns.
TEST_F(WindowTest, TheCreatedHandlerRunsOnceWhileTheWindowIsHiddenThenItIsShown) {
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(probe.runs, 1);
  EXPECT_EQ(probe.handle, window);
  EXPECT_FALSE(probe.visible_while_created);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(IsIconic(window));
}

TEST_F(HiddenWindowTest, AnInvisibleTemplateStaysHidden) {
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
}

// The handler destroys the window, so Load reports null. RunMessageLoop then returns 0 without any
// window, and no WM_QUIT is left queued.
TEST_F(WindowTest, AWindowClosedByItsCreatedHandlerIsNotShownAndTheLoopEndsAtOnce) {
  probe.action = [](const rt::WindowTemplate& w) {
    DestroyWindow(rt::GetWindowHandle(w, rt::kWindowItself));
  };
  EXPECT_EQ(Load(), nullptr);
  EXPECT_EQ(probe.runs, 1);
  EXPECT_FALSE(rt::IsWindowLoaded(window_));
  EXPECT_EQ(rt::RunMessageLoop(), 0);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "no quit before the loop ran";
}

TEST_F(WindowTest, MinimisedOnAHiddenWindowIsOnlyStoredUntilTheShow) {
  // The action is a plain function pointer, so the lambda cannot capture, and statics carry what
  // it saw back to the test.
  static bool iconic_in_handler, visible_in_handler;
  probe.action = [](const rt::WindowTemplate& w) {
    rt::WriteWindowPosition(w, rt::Position::Minimised);
    const HWND window = rt::GetWindowHandle(w, rt::kWindowItself);
    iconic_in_handler = IsIconic(window);
    visible_in_handler = IsWindowVisible(window);
  };
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(iconic_in_handler);
  EXPECT_FALSE(visible_in_handler);
  EXPECT_TRUE(IsIconic(window)) << "the show at the end of the load minimises";
  EXPECT_EQ(rt::ReadWindowPosition(window_), rt::Position::Minimised);
}

TEST_F(WindowTest, MinimisedMinimisesAVisibleWindow) {
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(rt::ReadWindowPosition(window_), rt::Position::Centred);
  rt::WriteWindowPosition(window_, rt::Position::Minimised);
  EXPECT_TRUE(IsIconic(window));
  EXPECT_EQ(rt::ReadWindowPosition(window_), rt::Position::Minimised);
}

TEST_F(HiddenWindowTest, TheCaptionIsTheWindowsText) {
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  rt::WriteUnitText(window_, rt::kWindowItself, "新标题");
  wchar_t caption[32] = L"";
  GetWindowTextW(window, caption, 32);
  EXPECT_STREQ(caption, L"新标题");
  EXPECT_EQ(rt::ReadUnitText(window_, rt::kWindowItself), "新标题");
}

// The posted key is handled only inside the loop, which destroys the window and then returns 0.
TEST_F(HiddenWindowTest, EscapeEndsTheLoopWithZero) {
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(rt::RunMessageLoop(), 0);
  EXPECT_FALSE(rt::IsWindowLoaded(window_));
  EXPECT_FALSE(IsWindow(window));
}

struct EscapeCase {
  const char* name;
  // An index into the keyboard state array; 0x80 sets the high bit, which marks that key as held.
  int held_key;  // 0: none
  bool escape_closes;
  bool closes;
};

class EscapeTest : public HiddenWindowTest, public testing::WithParamInterface<EscapeCase> {};

// SendMessageW handles the key at once, but the close request it makes is posted, so ProcessEvents
// must run before the checks. Only the Alone case, with no modifier held and escape_closes set,
// expects the window gone.
TEST_P(EscapeTest, ClosesOnlyAloneAndWhenTheTemplateSaysSo) {
  window_.escape_closes = GetParam().escape_closes;
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  std::array<BYTE, 256> keys{};
  if (GetParam().held_key) keys[GetParam().held_key] = 0x80;
  SetKeyboardState(keys.data());
  SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
  rt::ProcessEvents();  // the close request is posted
  EXPECT_EQ(rt::IsWindowLoaded(window_), !GetParam().closes);
  EXPECT_EQ(IsWindow(window), !GetParam().closes);
}

// The name lambda turns each case into its test name, such as
// Cases/EscapeTest.ClosesOnlyAloneAndWhenTheTemplateSaysSo/WithCtrl.
INSTANTIATE_TEST_SUITE_P(Cases, EscapeTest,
                         testing::Values(EscapeCase{"Alone", 0, true, true},
                                         EscapeCase{"WithCtrl", VK_CONTROL, true, false},
                                         EscapeCase{"WithShift", VK_SHIFT, true, false},
                                         EscapeCase{"WithAlt", VK_MENU, true, false},
                                         EscapeCase{"NotInTheTemplate", 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Answers the folder browser from another thread once it shows, noting what was true at that moment.
class BrowserAnswer {
 public:
  BrowserAnswer(HWND program_window, int button) {
    // The thread id is taken here, on the test thread, so the watcher searches the windows of the
    // thread that runs the modal browser. It polls up to 200 times, 50 ms apart (about 10
    // seconds), then records the program window's state and the title, and posts the button's
    // command.
    watcher_ = std::thread([=, this, thread = GetCurrentThreadId()] {
      for (int i = 0; i < 200 && !dialog_; ++i) {
        EnumThreadWindows(thread, &FindDialog, reinterpret_cast<LPARAM>(this));
        if (!dialog_) Sleep(50);
      }
      if (!dialog_) return;
      program_window_enabled_ = IsWindowEnabled(program_window);
      EnumChildWindows(dialog_, &FindTitle, reinterpret_cast<LPARAM>(this));
      PostMessageW(dialog_, WM_COMMAND, button, 0);
    });
  }
  // Joining here means an ASSERT that returns before Join still ends the thread before std::thread
  // is destroyed, since destroying a joinable thread terminates the program.
  ~BrowserAnswer() {
    if (watcher_.joinable()) watcher_.join();
  }
  void Join() { watcher_.join(); }

  // The watcher thread writes these fields; the test reads them only after Join, which orders the
  // writes before the reads.
  HWND dialog_ = nullptr;
  bool program_window_enabled_ = true;
  bool title_shown_ = false;

 private:
  static BOOL CALLBACK FindDialog(HWND window, LPARAM self) {
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    // #32770 is the system dialog class; a visible one ends the enumeration, because returning
    // FALSE stops EnumThreadWindows.
    if (std::wstring_view(name) == L"#32770" && IsWindowVisible(window)) {
      reinterpret_cast<BrowserAnswer*>(self)->dialog_ = window;
      return FALSE;
    }
    return TRUE;
  }
  static BOOL CALLBACK FindTitle(HWND control, LPARAM self) {
    wchar_t text[64] = L"";
    GetWindowTextW(control, text, 64);
    // Any child whose text equals the requested title counts; returning TRUE keeps the enumeration
    // going over every child.
    if (std::wstring_view(text) == L"英雄联盟游戏目录")
      reinterpret_cast<BrowserAnswer*>(self)->title_shown_ = true;
    return TRUE;
  }

  std::thread watcher_;
};

TEST_F(WindowTest, TheFolderBrowserDisablesTheProgramsWindowsWhileItIsOpen) {
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  BrowserAnswer answer(window, IDCANCEL);
  // BrowseForFolder blocks this thread in the dialog until the watcher's posted IDCANCEL closes
  // it, and a cancel yields an empty string.
  EXPECT_EQ(rt::BrowseForFolder("英雄联盟游戏目录", true), "") << "cancelled";
  answer.Join();
  ASSERT_NE(answer.dialog_, nullptr) << "no folder browser showed";
  EXPECT_TRUE(answer.title_shown_);
  EXPECT_FALSE(answer.program_window_enabled_);
  EXPECT_TRUE(IsWindowEnabled(window)) << "enabled again when the browser closes";
}

TEST_F(WindowTest, TheFolderBrowserGivesTheChosenFolder) {
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  BrowserAnswer answer(window, IDOK);  // the browser opens on its root, the desktop
  const std::string chosen = rt::BrowseForFolder("英雄联盟游戏目录", true);
  answer.Join();
  ASSERT_NE(answer.dialog_, nullptr) << "no folder browser showed";
  wchar_t desktop[MAX_PATH] = L"";
  // The expected answer is the current desktop folder, converted to UTF-8 in the same way as the
  // runtime's result.
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop), S_OK);
  EXPECT_EQ(chosen, rt::Narrow(desktop));
}

TEST(MessageLoopTest, ReturnsAtOnceWithoutAWindow) { EXPECT_EQ(rt::RunMessageLoop(), 0); }

TEST(RuntimeInitTest, MakesTheProgramsFolderCurrent) {
  const auto program_folder = [] {
    wchar_t path[MAX_PATH];
    return std::filesystem::path(std::wstring(path, GetModuleFileNameW(nullptr, path, MAX_PATH)))
        .parent_path();
  }();
  // The current folder is moved away first, so the check below can only pass if RuntimeInit moves
  // it back to the program's folder.
  SetCurrentDirectoryW(std::filesystem::temp_directory_path().c_str());
  const rt::WindowTemplate sound{.class_name = "x", .width = 1, .height = 1, .units = {}};
  rt::RuntimeInit(sound);
  EXPECT_EQ(std::filesystem::current_path(), program_folder);
}

}  // namespace
