// The folder check in front of Modify and Restore: its notice, how long it stays, and nesting.
#include "app/handlers.h"
#include "app/texts.h"
#include "tests/windows/app_test_support.h"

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

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new apptest::MainWindowEnvironment);
  return RUN_ALL_TESTS();
}
