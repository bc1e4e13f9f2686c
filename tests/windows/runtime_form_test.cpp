// Windows with controls, built by the runtime from templates through the kit: texts, the controls'
// handles, clicks and Esc with the field focused; and which templates the runtime accepts.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "assets/carried.h"
#include "runtime/runtime.h"
#include "runtime/template_check.h"
#include "tests/windows/runtime_window_support.h"

namespace {

using namespace window_test;

// A small form with the kit: a skin, a frame holding a label, an edit box and a button, and a picture.
enum FormUnit { kSkinUnit = 1, kFrameUnit, kTitleUnit, kFieldUnit, kButtonUnit, kPictureUnit };
// Counts runs of the button's handler. The handler is a plain function with no state of its own,
// so the count lives here and SetUp sets it back to zero before each test.
int clicks = 0;
void OnButtonClicked() { ++clicks; }

// The skin comes first and the frame comes before the units whose parent_id names it; the template
// check rejects either order reversed. Children are placed relative to the frame, which itself
// sits at (1, 1), so window coordinates add 1 to each x and y.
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

// Fills the fixture's window template with the form, sized like the skin at 200 by 120. Each test
// then calls Load to build the window.
class FormTest : public HiddenWindowTest {
 protected:
  void SetUp() override {
    HiddenWindowTest::SetUp();
    window_.class_name = "QuendrixRuntimeFormTest";
    window_.width = 200;
    window_.height = 120;
    window_.units = kFormUnits;
    // The counter is global and outlives each test, so it is cleared here.
    clicks = 0;
  }
  // A click at a point of the window, in window coordinates.
  static void Click(HWND window, int x, int y) {
    // Each message is sent, not posted, so the window has handled all three before Click returns.
    // The move comes before the press, as a real mouse would deliver it.
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
};

TEST_F(FormTest, TheTemplateIsSound) { EXPECT_TRUE(rt::IsSoundTemplate(window_)); }

TEST_F(FormTest, TextsReadBackExactlyAsWritten) {
  ASSERT_NE(Load(), nullptr);
  EXPECT_EQ(rt::ReadUnitText(window_, kTitleUnit), "Tavrel怀旧界面UI");
  // The field's template gives no text, so it reads back empty rather than failing.
  EXPECT_EQ(rt::ReadUnitText(window_, kFieldUnit), "");
  rt::WriteUnitText(window_, kTitleUnit, "请先选择游戏目录");
  EXPECT_EQ(rt::ReadUnitText(window_, kTitleUnit), "请先选择游戏目录");
  // The read-only field binds the user only; a path far longer than the field stays whole.
  std::string long_path = "D:\\";
  // Each pass adds four characters and a backslash. Sixty passes after "D:\\" give 303 characters,
  // far past what a 150-pixel field shows; none may be cut.
  for (int i = 0; i < 60; ++i) long_path += "英雄联盟\\";
  rt::WriteUnitText(window_, kFieldUnit, long_path);
  EXPECT_EQ(rt::ReadUnitText(window_, kFieldUnit), long_path);
  // Writing an empty text must clear the field, not leave the earlier path.
  rt::WriteUnitText(window_, kFieldUnit, "");
  EXPECT_EQ(rt::ReadUnitText(window_, kFieldUnit), "");
}

TEST_F(FormTest, AUnitsHandleIsItsPlaceholderInTheWindow) {
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  // The skin is left out. Each other unit has a child window of the top-level window itself, even
  // when its parent_id is the frame, and that child's control ID equals the unit number.
  for (const int unit : {kFrameUnit, kTitleUnit, kFieldUnit, kButtonUnit, kPictureUnit}) {
    SCOPED_TRACE(unit);
    const HWND handle = rt::GetWindowHandle(window_, unit);
    EXPECT_EQ(GetParent(handle), window);
    EXPECT_EQ(GetDlgCtrlID(handle), unit);
  }
  rt::WriteUnitText(window_, kFieldUnit, "C:\\游戏");
  wchar_t text[32] = L"";
  // Reading through the raw handle shows that WriteUnitText reached the real control. The five
  // characters fit easily in 32.
  GetWindowTextW(rt::GetWindowHandle(window_, kFieldUnit), text, 32);
  EXPECT_STREQ(text, L"C:\\游戏");
}

TEST_F(FormTest, AClickRunsTheBoundHandlerOnce) {
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  // x is 1 + 5 + 80/2 = 46 and y is 1 + 60 + 30/2 = 76, the centre of the 80 by 30 button.
  Click(window, 1 + 5 + 40, 1 + 60 + 15);  // the button's middle
  EXPECT_EQ(clicks, 1);
  // The field's centre is at (46, 1 + 30 + 24/2 = 43). The field has no on_click, so the count
  // stays at 1.
  Click(window, 1 + 5 + 40, 1 + 30 + 12);  // the field: no handler
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormTest, EscapeClosesTheWindowAlsoWhenTheFieldHasTheFocus) {
  const HWND window = Load();
  ASSERT_NE(window, nullptr);
  // The window is hidden, so it is told directly that it has the focus before the click hands the
  // keyboard to the field.
  SendMessageW(window, WM_SETFOCUS, 0, 0);
  Click(window, 1 + 5 + 40, 1 + 30 + 12);  // the field takes the keyboard
  SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
  // Lets the closing that Esc started run to its end before the checks.
  rt::ProcessEvents();
  EXPECT_FALSE(rt::IsWindowLoaded(window_));
  EXPECT_FALSE(IsWindow(window));
}

constexpr rt::UnitTemplate kSkin{
    .control = {.kind = kit::Kind::WindowSkin, .id = 1, .width = 10, .height = 10}};
constexpr rt::UnitTemplate kFrame{
    .control = {.kind = kit::Kind::ShapeFrame, .id = 2, .width = 5, .height = 5}};
constexpr rt::UnitTemplate kLabelInFrame{.control = {.kind = kit::Kind::Label, .id = 3, .parent_id = 2}};
// A zero entry and a repeated picture are both accepted, since the sound case below uses this
// unit. 4001 is a carried picture; the last test pins its size.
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

// Takes the unit by value, so the constexpr originals stay unchanged for the other cases.
// Capture-less lambdas convert to the function pointer.
rt::UnitTemplate With(rt::UnitTemplate unit, void (*change)(rt::UnitTemplate&)) {
  change(unit);
  return unit;
}

// The empty list passes. A non-empty list needs exactly one skin, placed first, along with
// distinct non-zero ids, parents that are frames made earlier, carried pictures and non-null
// texts.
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

// The checks cover an empty class name, a zero width and a position value built by a cast from 4.
TEST(TemplateCheckTest, TheWindowNeedsAClassAndASize) {
  EXPECT_FALSE(
      rt::IsSoundTemplate(rt::WindowTemplate{.class_name = "", .width = 10, .height = 10, .units = {}}));
  EXPECT_FALSE(
      rt::IsSoundTemplate(rt::WindowTemplate{.class_name = "x", .width = 0, .height = 10, .units = {}}));
  EXPECT_FALSE(rt::IsSoundTemplate(rt::WindowTemplate{
      .class_name = "x", .width = 10, .height = 10, .position = static_cast<rt::Position>(4), .units = {}}));
}

// Pins the resources the cases rely on: 4001 holds 26 bytes and 4099 holds nothing.
TEST(TemplateCheckTest, FindsTheModulesPictures) {
  EXPECT_EQ(CarriedResource(4001).size(), 26u);
  EXPECT_TRUE(CarriedResource(4099).empty());
}

}  // namespace
