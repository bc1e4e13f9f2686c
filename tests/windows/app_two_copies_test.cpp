// Two running copies of the program on one game folder, one clicking Modify and the other Restore at
// the same moment, round after round: the copies take turns, so every round leaves the folder as one
// order or the other would, and the list never names an archive that is not there.
#include <windows.h>

#include <optional>
#include <string>

#include "runtime/unique_handle.h"
#include "tests/windows/app_test_support.h"
#include "tests/windows/runtime_test_support.h"

namespace {

using namespace apptest;

constexpr int kRounds = 40;

// One copy of the program and the two events that drive it; ended when the test is over.
class Copy {
 public:
  // The events are made before the copy starts, so that it finds them.
  Copy(const std::wstring& mode, const fs::path& game_folder, const std::wstring& events)
      : go_(CreateEventW(nullptr, FALSE, FALSE, (events + L".go." + mode).c_str())),
        done_(CreateEventW(nullptr, FALSE, FALSE, (events + L".done." + mode).c_str())),
        program_(L"app_copy_helper.exe",
                 mode + L" \"" + game_folder.wstring() + L"\" " + events + L" " + std::to_wstring(kRounds),
                 5000) {}

  bool started() const { return program_.started() && go_ && done_; }
  void Go() const { SetEvent(go_.get()); }
  // It said it is ready, or finished its click; false when it ended instead or took a minute.
  bool Done() const {
    const HANDLE either[] = {done_.get(), program_.process()};
    return WaitForMultipleObjects(2, either, FALSE, 60000) == WAIT_OBJECT_0;
  }

 private:
  rt::unique_handle go_, done_;
  rt_test::ChildProgram program_;
};

TEST(TwoCopies, ModifyAndRestoreAtTheSameMomentTakeTurns) {
  const std::string stock = Stock();
  const std::string archive = Archive();
  // A list of a megabyte: Modify reads and writes it for a while, a wide gap for Restore to fall into.
  std::string big_list;
  while (big_list.size() < 1024 * 1024) big_list += stock;

  GameFolder game;
  const std::wstring events = L"Local\\QuendrixTwoCopies." + std::to_wstring(GetCurrentProcessId());
  const Copy modify(L"modify", game.root(), events);
  const Copy restore(L"restore", game.root(), events);
  ASSERT_TRUE(modify.started() && restore.started());
  ASSERT_TRUE(modify.Done() && restore.Done()) << "the copies did not come up";

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Spill(game.List(), big_list);
    fs::remove(game.Archive());
    modify.Go();
    restore.Go();
    ASSERT_TRUE(modify.Done() && restore.Done());

    const std::string list = Slurp(game.List());
    const std::optional<std::string> installed =
        fs::exists(game.Archive()) ? std::optional(Slurp(game.Archive())) : std::nullopt;
    const bool listed = list.find(kEntry) != std::string::npos;
    EXPECT_TRUE(!listed || installed) << "the list names an archive that is not there";
    const bool modify_first = list == stock && !installed;
    const bool restore_first = list == stock + kEntry && installed == archive;
    EXPECT_TRUE(modify_first || restore_first)
        << "neither order leaves this: a list of " << list.size() << " bytes"
        << (listed ? " naming the archive" : "") << (installed ? ", the archive there" : ", no archive");
    const std::vector<std::string> both{"ClientZips.txt", "Quendrix.Zip"}, list_only{"ClientZips.txt"};
    EXPECT_EQ(game.GameFiles(), installed ? both : list_only) << "a temporary file was left";
    if (HasFailure()) break;  // one broken round says it all
  }
}

}  // namespace
