/*
 * Describes the main window as data for the runtime: a table of fifteen control templates and the
 * window template that carries it, which StartProgram hands to rt::LoadStartWindow. Each row gives
 * a control's id, kind, parent frame, place, size, text, font, colours and skin pictures. The
 * window skin comes first, then three frames that hold every remaining control. Clicks lead
 * straight to the handlers: the two title buttons to exit and minimise, the two panel buttons to
 * Modify and Restore, and the small button in the folder row to Browse. The created handler plays
 * the opening effect and fills the folder field.
 */
#include "app/main_form.h"

#include <array>

#include "app/handlers.h"
#include "app/texts.h"
#include "assets/resource_ids.h"

namespace app {
namespace {

using rt::UnitKind;

// White text is used on every skinned frame; black is used only for the edit box, whose caret
// colour is set to the same value.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
// The face for every row that sets a font. The edit box sets none, and the size varies per row:
// from 13 for the browse button to 26 for the minimise dash.
constexpr const char* kYaHei = "微软雅黑";

// The text of the large label in the lower panel. It spans 380 by 107 from 2, 2, so it ends above
// the action buttons' row at y 120. The two paragraphs are split by CR LF, and each opens with two
// full-width spaces as its indent.
constexpr const char* kNotice =
    "　　本补丁少部分电脑游戏会崩溃！由于LOL突然更新界面导致很多玩家用不习惯，Tavrel临时写的怀旧界面，"
    "方便大家体验以前游戏的快感、习惯！\r\n"
    "　　不过还是希望大家尽快习惯当前UI才是！欢迎加入Tavrel工具箱交流群：123456789（示例）！";

// Places are from the parent's top-left corner; the rows are in creation order: the skin first, each
// frame before the controls it holds.
constexpr std::array kUnits = {
    rt::UnitTemplate{.id = Id(Unit::窗口EX1), .name = "窗口EX1", .kind = UnitKind::WindowSkin,
                     .width = 387, .height = 262, .text = kTitleText.data(),
                     .pictures = {IDR_SKIN_ICON}, .border_kind = 3},
    rt::UnitTemplate{.id = Id(Unit::外形框EX1), .name = "外形框EX1", .kind = UnitKind::ShapeFrame,
                     .x = 1, .y = 1, .width = 385, .height = 44, .pictures = {IDR_TITLE_BAR_SKIN}},
    rt::UnitTemplate{.id = Id(Unit::标签EX1), .name = "标签EX1", .kind = UnitKind::Label,
                     .parent = Id(Unit::外形框EX1), .x = 45, .y = 3, .width = 168, .height = 38,
                     .text = kTitleText.data(), .font = {kYaHei, 15, true}, .text_colour = kWhite},
    rt::UnitTemplate{.id = Id(Unit::超级按钮_退出), .name = "超级按钮_退出", .kind = UnitKind::SuperButton,
                     .parent = Id(Unit::外形框EX1), .x = 347, .y = 6, .width = 32, .height = 32, .text = "X",
                     .font = {kYaHei, 18, true}, .text_colour = kWhite, .pictures = {IDR_PANEL_SKIN},
                     .on_click = OnExitClicked},
    rt::UnitTemplate{.id = Id(Unit::超级按钮_最小化), .name = "超级按钮_最小化",
                     .kind = UnitKind::SuperButton, .parent = Id(Unit::外形框EX1), .x = 315, .y = 6,
                     .width = 32, .height = 32, .text = "-", .font = {kYaHei, 26, true},
                     .text_colour = kWhite, .pictures = {IDR_PANEL_SKIN}, .on_click = OnMinimizeClicked},
    rt::UnitTemplate{.id = Id(Unit::图片框EX1), .name = "图片框EX1", .kind = UnitKind::PictureBox,
                     .parent = Id(Unit::外形框EX1), .x = 0, .y = 0, .width = 45, .height = 45,
                     .pictures = {IDR_ANIMATED_PICTURE}},
    rt::UnitTemplate{.id = Id(Unit::图片框EX2), .name = "图片框EX2", .kind = UnitKind::PictureBox,
                     .parent = Id(Unit::外形框EX1), .x = 5, .y = 5, .width = 35, .height = 35,
                     .pictures = {IDR_TITLE_PICTURE}},
    rt::UnitTemplate{.id = Id(Unit::外形框EX2), .name = "外形框EX2", .kind = UnitKind::ShapeFrame,
                     .x = 1, .y = 91, .width = 385, .height = 170, .pictures = {IDR_PANEL_SKIN}},
    rt::UnitTemplate{.id = Id(Unit::按钮_修改), .name = "按钮_修改", .kind = UnitKind::Button,
                     .parent = Id(Unit::外形框EX2), .x = 25, .y = 120, .width = 120, .height = 40,
                     .text = "修改", .font = {kYaHei, 16, true}, .text_colour = kWhite,
                     .pictures = {IDR_ACTION_FACE_NORMAL, IDR_ACTION_FACE_HOVER, IDR_ACTION_FACE_PRESSED},
                     .on_click = OnModifyClicked},
    rt::UnitTemplate{.id = Id(Unit::标签EX2), .name = "标签EX2", .kind = UnitKind::Label,
                     .parent = Id(Unit::外形框EX2), .x = 2, .y = 2, .width = 380, .height = 107,
                     .text = kNotice, .font = {kYaHei, 15, true}, .text_colour = kWhite},
    rt::UnitTemplate{.id = Id(Unit::外形框EX3), .name = "外形框EX3", .kind = UnitKind::ShapeFrame,
                     .x = 1, .y = 46, .width = 385, .height = 44, .pictures = {IDR_PANEL_SKIN}},
    rt::UnitTemplate{.id = Id(Unit::按钮_目录), .name = "按钮_目录", .kind = UnitKind::Button,
                     .parent = Id(Unit::外形框EX3), .x = 346, .y = 9, .width = 55, .height = 25,
                     .font = {kYaHei, 13, true}, .text_colour = kWhite,
                     .pictures = {IDR_BROWSE_FACE_NORMAL, IDR_BROWSE_FACE_HOVER, IDR_BROWSE_FACE_PRESSED},
                     .on_click = OnBrowseClicked},
    rt::UnitTemplate{.id = Id(Unit::编辑框EX1), .name = "编辑框EX1", .kind = UnitKind::EditBox,
                     .parent = Id(Unit::外形框EX3), .x = 90, .y = 7, .width = 250, .height = 30,
                     .text_colour = kBlack, .input_mode = 1, .caret_colour = 0xFF000000,
                     .selection_colour = 0x3C0088FF},
    rt::UnitTemplate{.id = Id(Unit::标签EX3), .name = "标签EX3", .kind = UnitKind::Label,
                     .parent = Id(Unit::外形框EX3), .x = 5, .y = 7, .width = 85, .height = 30,
                     .text = "游戏目录：", .font = {kYaHei, 15, true}, .text_colour = kWhite},
    rt::UnitTemplate{.id = Id(Unit::按钮_还原), .name = "按钮_还原", .kind = UnitKind::Button,
                     .parent = Id(Unit::外形框EX2), .x = 240, .y = 120, .width = 120, .height = 40,
                     .text = "还原", .font = {kYaHei, 16, true}, .text_colour = kWhite,
                     .pictures = {IDR_ACTION_FACE_NORMAL, IDR_ACTION_FACE_HOVER, IDR_ACTION_FACE_PRESSED},
                     .on_click = OnRestoreClicked},
};

}  // namespace

// The size repeats the skin row's 387 by 262. Each frame is 385 wide from x 1, and the frames span
// rows 1 to 44, 46 to 89 and 91 to 260, which leaves one-pixel lines at rows 0, 45, 90 and 261 and
// at columns 0 and 386. With no system menu or maximise box, the title row's own buttons minimise
// and exit. Esc closes the window, so the handlers check that it is still loaded after any wait
// that dispatches messages.
const rt::WindowTemplate kMainWindow{
    .class_name = "Quendrix",
    .caption = "Quendrix",
    .width = 387,
    .height = 262,
    .position = 1,  // centred
    .visible = true,
    .topmost = true,
    .minimize_box = true,
    .maximize_box = false,
    .system_menu = false,
    .escape_closes = true,
    .on_created = OnMainWindowCreated,
    .units = kUnits,
};

}  // namespace app
