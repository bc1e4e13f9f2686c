// Windows built by the runtime from templates: settings, start-up order, position, Esc and the loop.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "assets/carried.h"
#include "runtime/runtime.h"
#include "runtime/template_check.h"
#include "runtime/utf16.h"

namespace {

// What the created handler saw, and what it should do.
struct CreatedProbe {
  const rt::WindowTemplate* window = nullptr;
  int runs = 0;
  bool visible_while_created = true;
  HWND handle = nullptr;
  void (*action)(const rt::WindowTemplate&) = nullptr;
};
CreatedProbe probe;

void OnCreated() {
  ++probe.runs;
  probe.handle = rt::GetWindowHandle(*probe.window, rt::kWindowItself);
  probe.visible_while_created = IsWindowVisible(probe.handle);
  if (probe.action) probe.action(*probe.window);
}

rt::WindowTemplate MainLike() {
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
  window_.height = GetSystemMetrics(SM_CYSCREEN) - 3;
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 1);
}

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
  int held_key;  // 0: none
  bool escape_closes;
  bool closes;
};

class EscapeTest : public HiddenWindowTest, public testing::WithParamInterface<EscapeCase> {};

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

INSTANTIATE_TEST_SUITE_P(Cases, EscapeTest,
                         testing::Values(EscapeCase{"Alone", 0, true, true},
                                         EscapeCase{"WithCtrl", VK_CONTROL, true, false},
                                         EscapeCase{"WithShift", VK_SHIFT, true, false},
                                         EscapeCase{"WithAlt", VK_MENU, true, false},
                                         EscapeCase{"NotInTheTemplate", 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A small form with the kit: a skin, a frame holding a label, an edit box and a button, and a picture.
enum FormUnit { kSkinUnit = 1, kFrameUnit, kTitleUnit, kFieldUnit, kButtonUnit, kPictureUnit };
int clicks = 0;
void OnButtonClicked() { ++clicks; }

constexpr rt::UnitTemplate kFormUnits[] = {
    {.name = "窗口EX1",
     .control = {.kind = kit::Kind::WindowSkin,
                 .id = kSkinUnit,
                 .width = 200,
                 .height = 120,
                 .border = kit::SkinBorder::None},
     .text = "皮肤"},
    {.name = "外形框EX1",
     .control =
         {.kind = kit::Kind::ShapeFrame, .id = kFrameUnit, .x = 1, .y = 1, .width = 198, .height = 118}},
    {.name = "标签EX1",
     .control = {.kind = kit::Kind::Label,
                 .id = kTitleUnit,
                 .parent_id = kFrameUnit,
                 .x = 5,
                 .y = 5,
                 .width = 150,
                 .height = 20,
                 .font = {L"微软雅黑", 15, true}},
     .text = "Tavrel怀旧界面UI"},
    {.name = "编辑框EX1",
     .control = {.kind = kit::Kind::EditBox,
                 .id = kFieldUnit,
                 .parent_id = kFrameUnit,
                 .x = 5,
                 .y = 30,
                 .width = 150,
                 .height = 24,
                 .input_mode = kit::InputMode::ReadOnly}},
    {.name = "按钮_修改",
     .control = {.kind = kit::Kind::Button,
                 .id = kButtonUnit,
                 .parent_id = kFrameUnit,
                 .x = 5,
                 .y = 60,
                 .width = 80,
                 .height = 30},
     .text = "修改",
     .on_click = OnButtonClicked},
    {.name = "图片框EX1",
     .control = {.kind = kit::Kind::PictureBox,
                 .id = kPictureUnit,
                 .parent_id = kFrameUnit,
                 .x = 160,
                 .y = 5,
                 .width = 30,
                 .height = 30},
     .pictures = {4002}},
};

class FormTest : public HiddenWindowTest {
 protected:
  void SetUp() override {
    HiddenWindowTest::SetUp();
    window_.class_name = "QuendrixRuntimeFormTest";
    window_.width = 200;
    window_.height = 120;
    window_.units = kFormUnits;
    clicks = 0;
  }
  // A click at a point of the window, in window coordinates.
  static void Click(HWND window, int x, int y) {
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
};

TEST_F(FormTest, TheTemplateIsSound) { EXPECT_TRUE(rt::IsSoundTemplate(window_)); }

TEST_F(FormTest, TextsReadBackExactlyAsWritten) {
  ASSERT_NE(Load(), nullptr);
  EXPECT_EQ(rt::ReadUnitText(window_, kTitleUnit), "Tavrel怀旧界面UI");
  EXPECT_EQ(rt::ReadUnitText(window_, kFieldUnit), "");
  rt::WriteUnitText(window_, kTitleUnit, "请先选择游戏目录");
  EXPECT_EQ(rt::ReadUnitText(window_, kTitleUnit), "请先选择游戏目录");
  // The read-only field binds the user only; a path far longer than the field stays whole.
  std::string long_path = "D:\\";
  for (int i = 0; i < 60; ++i) long_path += "英雄联盟\\";
  rt::WriteUnitText(window_, kFieldUnit, long_path);
  EXPECT_EQ(rt::ReadUnitText(window_, kFieldUnit), long_path);
  rt::WriteUnitText(window_, kFieldUnit, "");
  EXPECT_EQ(rt::ReadUnitText(window_, kFieldUnit), "");
}

TEST_F(FormTest, AUnitsHandleIsItsPlaceholderInTheWindow) {
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  for (const int unit : {kFrameUnit, kTitleUnit, kFieldUnit, kButtonUnit, kPictureUnit}) {
    SCOPED_TRACE(unit);
    const HWND handle = rt::GetWindowHandle(window_, unit);
    EXPECT_EQ(GetParent(handle), window);
    EXPECT_EQ(GetDlgCtrlID(handle), unit);
  }
  rt::WriteUnitText(window_, kFieldUnit, "C:\\游戏");
  wchar_t text[32] = L"";
  GetWindowTextW(rt::GetWindowHandle(window_, kFieldUnit), text, 32);
  EXPECT_STREQ(text, L"C:\\游戏");
}

TEST_F(FormTest, AClickRunsTheBoundHandlerOnce) {
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  Click(window, 1 + 5 + 40, 1 + 60 + 15);  // the button's middle
  EXPECT_EQ(clicks, 1);
  Click(window, 1 + 5 + 40, 1 + 30 + 12);  // the field: no handler
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormTest, EscapeClosesTheWindowAlsoWhenTheFieldHasTheFocus) {
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  SendMessageW(window, WM_SETFOCUS, 0, 0);
  Click(window, 1 + 5 + 40, 1 + 30 + 12);  // the field takes the keyboard
  SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
  rt::ProcessEvents();
  EXPECT_FALSE(rt::IsWindowLoaded(window_));
  EXPECT_FALSE(IsWindow(window));
}

// Answers the folder browser from another thread once it shows, noting what was true at that moment.
class BrowserAnswer {
 public:
  BrowserAnswer(HWND program_window, int button) {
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
  ~BrowserAnswer() {
    if (watcher_.joinable()) watcher_.join();
  }
  void Join() { watcher_.join(); }

  HWND dialog_ = nullptr;
  bool program_window_enabled_ = true;
  bool title_shown_ = false;

 private:
  static BOOL CALLBACK FindDialog(HWND window, LPARAM self) {
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    if (std::wstring_view(name) == L"#32770" && IsWindowVisible(window)) {
      reinterpret_cast<BrowserAnswer*>(self)->dialog_ = window;
      return FALSE;
    }
    return TRUE;
  }
  static BOOL CALLBACK FindTitle(HWND control, LPARAM self) {
    wchar_t text[64] = L"";
    GetWindowTextW(control, text, 64);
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
  SetCurrentDirectoryW(std::filesystem::temp_directory_path().c_str());
  const rt::WindowTemplate sound{.class_name = "x", .width = 1, .height = 1, .units = {}};
  rt::RuntimeInit(sound);
  EXPECT_EQ(std::filesystem::current_path(), program_folder);
}

constexpr rt::UnitTemplate kSkin{
    .control = {.kind = kit::Kind::WindowSkin, .id = 1, .width = 10, .height = 10}};
constexpr rt::UnitTemplate kFrame{
    .control = {.kind = kit::Kind::ShapeFrame, .id = 2, .width = 5, .height = 5}};
constexpr rt::UnitTemplate kLabelInFrame{.control = {.kind = kit::Kind::Label, .id = 3, .parent_id = 2}};
constexpr rt::UnitTemplate kButtonWithPicture{.control = {.kind = kit::Kind::Button, .id = 4},
                                              .pictures = {4001, 0, 4001}};

struct TemplateCase {
  const char* name;
  std::vector<rt::UnitTemplate> units;
  bool sound;
};

class TemplateCheckTest : public testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateCheckTest, AcceptsOnlyWhatCanBeBuilt) {
  const rt::WindowTemplate layout{
      .class_name = "QuendrixCheck", .width = 10, .height = 10, .units = GetParam().units};
  EXPECT_EQ(rt::IsSoundTemplate(layout), GetParam().sound);
}

rt::UnitTemplate With(rt::UnitTemplate unit, void (*change)(rt::UnitTemplate&)) {
  change(unit);
  return unit;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateCheckTest,
    testing::Values(
        TemplateCase{"NoUnits", {}, true},
        TemplateCase{"SkinFrameLabelButton", {kSkin, kFrame, kLabelInFrame, kButtonWithPicture}, true},
        TemplateCase{"SkinNotFirst", {kFrame, kSkin}, false}, TemplateCase{"NoSkin", {kFrame}, false},
        TemplateCase{"TwoSkins", {kSkin, With(kSkin, [](auto& u) { u.control.id = 9; })}, false},
        TemplateCase{
            "DuplicateId", {kSkin, kFrame, With(kLabelInFrame, [](auto& u) { u.control.id = 2; })}, false},
        TemplateCase{"IdZero", {kSkin, With(kFrame, [](auto& u) { u.control.id = 0; })}, false},
        TemplateCase{"ParentMadeLater", {kSkin, kLabelInFrame, kFrame}, false},
        TemplateCase{
            "ParentNotAFrame",
            {kSkin, kButtonWithPicture, With(kLabelInFrame, [](auto& u) { u.control.parent_id = 4; })},
            false},
        TemplateCase{"MissingPicture",
                     {kSkin, With(kButtonWithPicture, [](auto& u) { u.pictures[1] = 4099; })},
                     false},
        TemplateCase{"NullText", {kSkin, With(kFrame, [](auto& u) { u.text = nullptr; })}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateCheckTest, TheWindowNeedsAClassAndASize) {
  EXPECT_FALSE(
      rt::IsSoundTemplate(rt::WindowTemplate{.class_name = "", .width = 10, .height = 10, .units = {}}));
  EXPECT_FALSE(
      rt::IsSoundTemplate(rt::WindowTemplate{.class_name = "x", .width = 0, .height = 10, .units = {}}));
  EXPECT_FALSE(rt::IsSoundTemplate(rt::WindowTemplate{
      .class_name = "x", .width = 10, .height = 10, .position = static_cast<rt::Position>(4), .units = {}}));
}

TEST(TemplateCheckTest, FindsTheModulesPictures) {
  EXPECT_EQ(CarriedResource(4001).size(), 26u);
  EXPECT_TRUE(CarriedResource(4099).empty());
}

}  // namespace
