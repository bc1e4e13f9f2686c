// The entry of the main window's test programs: the real main window is loaded once, the way the start
// routine loads it, before their tests run.
#include <gtest/gtest.h>

#include "tests/windows/app_test_support.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new apptest::MainWindowEnvironment);
  return RUN_ALL_TESTS();
}
