// Esc closes the main window while a handler waits (for its notice, or for another copy to finish with
// the game's files): the handler writes nothing into the closed window and the quit reaches the main
// loop. (A read or write of a closed window would end this program with the runtime's fatal error and
// exit code -1.)
#include "app/handlers.h"
#include "app/texts.h"
#include "tests/windows/app_test_support.h"

namespace {

using namespace apptest;

HWND host;

void CALLBACK PressEscape(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  PostMessageW(host, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  PostMessageW(host, WM_KEYUP, VK_ESCAPE, 0xC0010001);
}

TEST(EscapeDuringNotice, ClosesTheWindowAndWritesNothingAfterwards) {
  SetField(std::string(app::kNoFolderText));
  host = rt::GetWindowHandle(app::kMainWindow, rt::kWindowItself);
  const UINT_PTR press = SetTimer(nullptr, 0, 500, PressEscape);
  ASSERT_NE(press, 0u);
  const auto start = Clock::now();
  app::OnModifyClicked();
  EXPECT_FALSE(rt::IsWindowLoaded(app::kMainWindow));
  EXPECT_FALSE(IsWindow(host));
  const double took_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  EXPECT_LT(took_ms, 3500);
  // The quit message is left for the main loop, which ends at once with its value.
  EXPECT_EQ(rt::RunMessageLoop(), 0);
}

apptest::OtherCopyAtWork* other_copy;
void CALLBACK LetGo(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  other_copy->LetGo();
}

// Esc closes the window while Modify waits for another copy to finish with the game's files: when the
// lock comes, nothing is written and nothing is read from the closed window.
TEST(EscapeWhileWaitingForTheFiles, ClosesTheWindowAndWritesNothing) {
  if (!rt::IsWindowLoaded(app::kMainWindow))
    rt::LoadStartWindow(app::kMainWindow);  // the test above closed it
  GameFolder game;
  Spill(game.List(), "Aatrox.zip\r\n");
  SetField(Utf8(game.root()));
  host = rt::GetWindowHandle(app::kMainWindow, rt::kWindowItself);
  OtherCopyAtWork other;
  ASSERT_TRUE(other.held());
  other_copy = &other;
  ASSERT_NE(SetTimer(nullptr, 0, 300, PressEscape), 0u);
  ASSERT_NE(SetTimer(nullptr, 0, 600, LetGo), 0u);
  app::OnModifyClicked();
  EXPECT_FALSE(rt::IsWindowLoaded(app::kMainWindow));
  EXPECT_EQ(Slurp(game.List()), "Aatrox.zip\r\n");
  EXPECT_FALSE(fs::exists(game.Archive()));
}

}  // namespace
