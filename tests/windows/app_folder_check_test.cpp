// The folder check in front of Modify and Restore: its notice, how long it stays, and nesting; and the
// failure notices, which take the title's place on one line like it.
#include <algorithm>

#include "app/handlers.h"
#include "app/texts.h"
#include "kit/resources.h"
#include "runtime/utf16.h"
#include "tests/windows/app_test_support.h"
#include "tests/windows/kit_test_support.h"

namespace {

using namespace apptest;

TEST(CheckGameFolder, RefusesNoFolderAndEmptyTextWithANoticeOfThreeSeconds) {
  for (const std::string& field : {std::string(app::kNoFolderText), std::string()}) {
    SCOPED_TRACE(field);
    SetField(field);
    TitleWatch watch;
    EXPECT_FALSE(app::CheckGameFolder());
    const double took = watch.ElapsedMs();
    EXPECT_GE(took, 2990);
    EXPECT_LT(took, 3500);
    ASSERT_GE(watch.seen().size(), 2u);
    EXPECT_EQ(watch.seen()[1].text, app::kNoticeText);
    EXPECT_EQ(Title(), app::kTitleText);
    EXPECT_EQ(Field(), field);
  }
}

TEST(CheckGameFolder, AnyOtherTextGoesAheadAtOnce) {
  const std::string texts[] = {std::string(app::kNoFolderText) + " ", "C:\\Games\\LOL",
                               std::string(app::kNoFolderText).substr(3)};
  for (const auto& text : texts) {
    SetField(text);
    TitleWatch watch;
    EXPECT_TRUE(app::CheckGameFolder()) << text;
    EXPECT_LT(watch.ElapsedMs(), 200);
    EXPECT_EQ(Title(), app::kTitleText);
  }
}

HWND click_target;
LPARAM click_point;

void CALLBACK ClickModify(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  PostMessageW(click_target, WM_MOUSEMOVE, 0, click_point);
  PostMessageW(click_target, WM_LBUTTONDOWN, MK_LBUTTON, click_point);
  PostMessageW(click_target, WM_LBUTTONUP, 0, click_point);
}

// Clicking Modify again while a notice waits starts a nested notice; the title returns 3 s after the
// last click.
TEST(CheckGameFolder, NestedClicksBringTheTitleBackThreeSecondsAfterTheLast) {
  SetField(std::string(app::kNoFolderText));
  HWND host = rt::GetWindowHandle(app::kMainWindow, rt::kWindowItself);
  // The Modify button's centre in window coordinates.
  const LPARAM at = MAKELPARAM(26 + 60, 211 + 20);
  click_target = host;
  click_point = at;
  const UINT_PTR click = SetTimer(nullptr, 0, 1000, ClickModify);
  ASSERT_NE(click, 0u);
  TitleWatch watch;
  EXPECT_FALSE(app::CheckGameFolder());
  const double took = watch.ElapsedMs();
  EXPECT_GE(took, 3990);
  EXPECT_LT(took, 4700);
  // The first notice's end wrote the title back only after the nested one had done so.
  for (const auto& s : watch.seen()) {
    if (s.text == app::kTitleText && s.at_ms > 0) {
      EXPECT_GE(s.at_ms, 3900);
    }
  }
  EXPECT_EQ(Title(), app::kTitleText);
}

void SetTitleText(std::string_view text) {
  rt::WriteUnitText(app::kMainWindow, app::Id(app::Unit::TitleLabel), text);
}

const rt::UnitTemplate& Unit(app::Unit id) {
  const auto& units = app::kMainWindow.units;
  return *std::find_if(units.begin(), units.end(),
                       [id](const rt::UnitTemplate& unit) { return unit.control.id == app::Id(id); });
}

// The rows of the title label's area in which the window's picture differs between two texts.
std::pair<int, int> InkRows(kit::Host& host, const RECT& label, const std::string& text) {
  SetTitleText("");
  const kit_test::Copy32 empty(host);
  SetTitleText(text);
  const kit_test::Copy32 written(host);
  int top = label.bottom, bottom = label.top;
  for (int y = label.top; y < label.bottom; ++y) {
    for (int x = label.left; x < label.right; ++x) {
      if (empty.at(x, y) != written.at(x, y)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
    }
  }
  return {top, bottom};
}

TEST(FailureNotices, FitTheTitleLabelOnOneLine) {
  const kit::ControlSettings& title = Unit(app::Unit::TitleLabel).control;
  const kit::ControlSettings& title_bar = Unit(app::Unit::TitleBar).control;
  ASSERT_EQ(title.parent_id, title_bar.id);
  kit::FontCache fonts;
  Gdiplus::GpFont* font = fonts.Get(title.font);
  ASSERT_NE(font, nullptr);
  kit::Host* host = kit::Host::From(rt::GetWindowHandle(app::kMainWindow, rt::kWindowItself));
  ASSERT_NE(host, nullptr);
  namespace flat = Gdiplus::DllExports;
  Gdiplus::GpGraphics* graphics = host->scene_graphics();
  Gdiplus::REAL line_height = 0;
  ASSERT_EQ(flat::GdipGetFontHeight(font, graphics, &line_height), Gdiplus::Ok);
  Gdiplus::GpStringFormat* typographic = nullptr;  // owned by GDI+
  ASSERT_EQ(flat::GdipStringFormatGetGenericTypographic(&typographic), Gdiplus::Ok);
  const RECT label{title_bar.x + title.x, title_bar.y + title.y, title_bar.x + title.x + title.width,
                   title_bar.y + title.y + title.height};

  for (const std::string_view notice : {app::kModifyFailedText, app::kRestoreFailedText}) {
    SCOPED_TRACE(std::string(notice));
    const std::wstring wide = rt::Widen(notice);
    const Gdiplus::RectF unbounded(0, 0, 1.0e4f, 1.0e4f);
    Gdiplus::RectF box;
    flat::GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintAntiAlias);
    ASSERT_EQ(flat::GdipMeasureString(graphics, wide.c_str(), static_cast<INT>(wide.size()), font, &unbounded,
                                      typographic, &box, nullptr, nullptr),
              Gdiplus::Ok);
    EXPECT_LE(box.Width, static_cast<Gdiplus::REAL>(title.width));
    // In the window's picture, which is what the screen shows: no taller than one line of the font.
    const auto [top, bottom] = InkRows(*host, label, std::string(notice));
    ASSERT_LT(top, bottom) << "the notice drew nothing";
    EXPECT_LT(static_cast<Gdiplus::REAL>(bottom - top), line_height)
        << "ink from row " << top << " to " << bottom;
  }
  SetTitleText(app::kTitleText);
}

}  // namespace
