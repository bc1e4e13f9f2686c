// Esc closes the main window while a notice waits: the handler writes nothing into the closed window
// and the quit reaches the main loop. (A write into a closed window would end this program with the
// runtime's fatal error and exit code -1.)
#include "app/handlers.h"
#include "app/texts.h"
#include "tests/windows/app_test_support.h"

namespace {

using namespace apptest;

TEST(EscapeDuringNotice, ClosesTheWindowAndWritesNothingAfterwards) {
  SetField(std::string(app::kNoFolderText));
  static HWND host;
  host = rt::GetWindowHandle(app::kMainWindow, rt::kWindowItself);
  const UINT_PTR press = SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostMessageW(host, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageW(host, WM_KEYUP, VK_ESCAPE, 0xC0010001);
  });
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

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new apptest::MainWindowEnvironment);
  return RUN_ALL_TESTS();
}
