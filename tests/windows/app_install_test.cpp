// Modify and Restore on real files: the real handlers of the real main window, driven through its
// folder field, in temporary game folders. Their sounds and their refusal without a folder:
// app_sounds_test.cpp.
#include <functional>
#include <optional>
#include <thread>

#include "app/handlers.h"
#include "app/texts.h"
#include "tests/windows/app_test_support.h"
#include "tests/windows/full_disk.h"

namespace {

using namespace apptest;

struct ModifyCase {
  const char* what;
  std::optional<std::string> list_before;  // nullopt: no list file
  std::optional<std::string> list_after;   // nullopt: still no list file
  bool failure_notice;
};

TEST(Modify, ListsTheArchiveOnceAndOnItsOwnLine) {
  const std::string stock = Stock();
  const ModifyCase cases[] = {
      {"stock list", stock, stock + kEntry, false},
      {"no line end after the last name", "Aatrox.zip\r\nAzir.zip", "Aatrox.zip\r\nAzir.zip\r\n" + kEntry,
       false},
      {"a final lone CR", "Aatrox.zip\r", "Aatrox.zip\r\n" + kEntry, false},
      {"a final lone LF", "Aatrox.zip\n", "Aatrox.zip\n" + kEntry, false},
      {"empty list", "", kEntry, false},
      {"listed already", "Aatrox.zip\r\nQuendrix.Zip\r\n", "Aatrox.zip\r\nQuendrix.Zip\r\n", false},
      {"inside a longer name", "OldQuendrix.Zip.bak\r\n", "OldQuendrix.Zip.bak\r\n", false},
      {"other letter case", "quendrix.zip\r\n", "quendrix.zip\r\n" + kEntry, false},
      {"entry behind a NUL", std::string("Aatrox.zip\r\n\0Quendrix.Zip\r\n", 27),
       std::string("Aatrox.zip\r\n\0Quendrix.Zip\r\n", 27) + kEntry, false},
      {"entry behind 0x1A", "Aatrox.zip\r\n\x1AQuendrix.Zip", "Aatrox.zip\r\n\x1AQuendrix.Zip\r\n" + kEntry,
       false},
      {"no list", std::nullopt, std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    if (c.list_before) Spill(game.List(), *c.list_before);
    SetField(Utf8(game.root()));
    TitleWatch watch;
    app::OnModifyClicked();
    EXPECT_EQ(Slurp(game.Archive()), Archive());
    if (c.list_after) {
      EXPECT_EQ(Slurp(game.List()), *c.list_after);
    } else {
      EXPECT_FALSE(fs::exists(game.List()));
    }
    EXPECT_EQ(watch.Showed(std::string(app::kModifyFailedText)), c.failure_notice);
    EXPECT_EQ(Title(), app::kTitleText);
  }
}

TEST(Modify, WithoutAGameFolderCreatesNothingAndSaysSo) {
  GameFolder game;
  fs::remove_all(game.root() / "Game");
  SetField(Utf8(game.root()));
  TitleWatch watch;
  app::OnModifyClicked();
  EXPECT_FALSE(fs::exists(game.root() / "Game"));
  EXPECT_TRUE(watch.Showed(std::string(app::kModifyFailedText)));
}

// A file that cannot be written keeps its bytes, the list never names a missing archive, and the
// user is told.
TEST(Modify, UnwritableFilesKeepTheirBytes) {
  const std::string old_archive = "old archive bytes";
  const std::string list = "Aatrox.zip\r\n";
  enum class Blocker { LockArchive, LockList, ReadOnlyArchive, ReadOnlyList };
  for (Blocker blocker :
       {Blocker::LockArchive, Blocker::LockList, Blocker::ReadOnlyArchive, Blocker::ReadOnlyList}) {
    SCOPED_TRACE(static_cast<int>(blocker));
    GameFolder game;
    Spill(game.Archive(), old_archive);
    Spill(game.List(), list);
    std::optional<FileLock> lock;
    if (blocker == Blocker::LockArchive) lock.emplace(game.Archive());
    if (blocker == Blocker::LockList) lock.emplace(game.List());
    if (lock) {
      ASSERT_TRUE(lock->held());
    }
    if (blocker == Blocker::ReadOnlyArchive)
      SetFileAttributesW(game.Archive().c_str(), FILE_ATTRIBUTE_READONLY);
    if (blocker == Blocker::ReadOnlyList) SetFileAttributesW(game.List().c_str(), FILE_ATTRIBUTE_READONLY);
    SetField(Utf8(game.root()));
    TitleWatch watch;
    app::OnModifyClicked();
    lock.reset();
    const bool archive_blocked = blocker == Blocker::LockArchive || blocker == Blocker::ReadOnlyArchive;
    EXPECT_EQ(Slurp(game.Archive()), archive_blocked ? old_archive : Archive());
    EXPECT_EQ(Slurp(game.List()), list);  // not listed: either the archive or the list could not be written
    EXPECT_TRUE(watch.Showed(std::string(app::kModifyFailedText)));
    EXPECT_EQ(game.GameFiles(), (std::vector<std::string>{"ClientZips.txt", "Quendrix.Zip"}));
  }
}

// The disk fills up while Modify works: the archive takes the last of the room but a little, and the
// list keeps every byte, whether the room runs out inside its old bytes or inside the name.
TEST(Modify, ADiskThatFillsUpLeavesTheListWhole) {
  const std::string list = Stock();  // ends with CR LF: the name alone would be appended
  struct Room {
    const char* what;
    std::size_t after_archive;
  };
  for (const Room& room : {Room{"5 bytes left for the list", 5},
                           Room{"room for all but the name's last byte", list.size() + kEntry.size() - 1}}) {
    SCOPED_TRACE(room.what);
    GameFolder game;
    Spill(game.List(), list);
    SetField(Utf8(game.root()));
    TitleWatch watch;
    {
      FullDisk disk(Archive().size() + room.after_archive);
      ASSERT_TRUE(disk.armed());
      app::OnModifyClicked();
    }
    EXPECT_EQ(Slurp(game.Archive()), Archive());
    EXPECT_EQ(Slurp(game.List()), list);
    EXPECT_TRUE(watch.Showed(std::string(app::kModifyFailedText)));
    EXPECT_EQ(game.GameFiles(), (std::vector<std::string>{"ClientZips.txt", "Quendrix.Zip"}));
  }
}

// Runs Modify while another copy of the program works on the game's files; `meanwhile` runs inside
// Modify's wait for them, from a timer as a click would, and then the other copy lets go. True when
// `meanwhile` ran and returned inside that wait.
std::function<void()> meanwhile;
HANDLE meanwhile_started;
bool meanwhile_returned;
void CALLBACK RunMeanwhile(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  SetEvent(meanwhile_started);
  meanwhile();
  meanwhile_returned = true;
}

bool ModifyWhileAnotherCopyWorks(std::function<void()> inside_the_wait) {
  meanwhile = std::move(inside_the_wait);
  meanwhile_returned = false;
  meanwhile_started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  OtherCopyAtWork other;
  EXPECT_TRUE(other.held());
  EXPECT_NE(SetTimer(nullptr, 0, 100, RunMeanwhile), 0u);
  std::thread letting_go([&] {
    WaitForSingleObject(meanwhile_started, 5000);  // a Modify that did not wait would never start it
    other.LetGo();
  });
  app::OnModifyClicked();
  letting_go.join();
  CloseHandle(meanwhile_started);
  return meanwhile_returned;
}

// A Restore clicked meanwhile waits its turn too; being the innermost wait it goes first once the other
// copy lets go, and Modify after it, so the folder ends as that order leaves it.
TEST(Modify, ARestoreClickedWhileModifyWaitsTakesItsTurn) {
  GameFolder game;
  Spill(game.List(), "Aatrox.zip\r\n");
  SetField(Utf8(game.root()));
  TitleWatch watch;
  EXPECT_TRUE(ModifyWhileAnotherCopyWorks(app::OnRestoreClicked));
  EXPECT_EQ(Slurp(game.List()), Stock() + kEntry);
  EXPECT_EQ(Slurp(game.Archive()), Archive());
  EXPECT_FALSE(watch.Showed(std::string(app::kModifyFailedText)));
  EXPECT_FALSE(watch.Showed(std::string(app::kRestoreFailedText)));
}

// A folder chosen meanwhile (the browse button works during the wait) does not redirect the Modify
// clicked before it.
TEST(Modify, AFolderChosenWhileModifyWaitsDoesNotRedirectIt) {
  GameFolder clicked, chosen;
  for (const GameFolder* game : {&clicked, &chosen}) Spill(game->List(), "Aatrox.zip\r\n");
  SetField(Utf8(clicked.root()));
  EXPECT_TRUE(ModifyWhileAnotherCopyWorks([&] { SetField(Utf8(chosen.root())); }));
  EXPECT_EQ(Slurp(clicked.List()), "Aatrox.zip\r\n" + kEntry);
  EXPECT_EQ(Slurp(clicked.Archive()), Archive());
  EXPECT_EQ(chosen.GameFiles(), std::vector<std::string>{"ClientZips.txt"});
}

TEST(Restore, WritesTheStockListAndRemovesTheArchive) {
  const std::string stock = Stock();
  GameFolder game;
  Spill(game.List(), "Aatrox.zip\r\nOther.zip\r\nAzir.zip");
  SetField(Utf8(game.root()));
  app::OnModifyClicked();
  ASSERT_TRUE(fs::exists(game.Archive()));
  TitleWatch watch;
  app::OnRestoreClicked();
  EXPECT_EQ(Slurp(game.List()), stock);
  EXPECT_FALSE(fs::exists(game.Archive()));
  app::OnRestoreClicked();  // a second Restore leaves the same
  EXPECT_EQ(Slurp(game.List()), stock);
  EXPECT_EQ(game.GameFiles(), std::vector<std::string>{"ClientZips.txt"});
  EXPECT_FALSE(watch.Showed(std::string(app::kRestoreFailedText)));
}

TEST(Restore, AnUnwritableListKeepsTheArchiveAndSaysSo) {
  for (bool read_only : {false, true}) {
    SCOPED_TRACE(read_only ? "read-only list" : "locked list");
    GameFolder game;
    const std::string list = "Aatrox.zip\r\nQuendrix.Zip";
    Spill(game.List(), list);
    Spill(game.Archive(), Archive());
    std::optional<FileLock> lock;
    if (read_only) {
      SetFileAttributesW(game.List().c_str(), FILE_ATTRIBUTE_READONLY);
    } else {
      lock.emplace(game.List());
      ASSERT_TRUE(lock->held());
    }
    SetField(Utf8(game.root()));
    TitleWatch watch;
    app::OnRestoreClicked();
    lock.reset();
    EXPECT_EQ(Slurp(game.List()), list);
    EXPECT_EQ(Slurp(game.Archive()), Archive());
    EXPECT_TRUE(watch.Showed(std::string(app::kRestoreFailedText)));
    EXPECT_EQ(game.GameFiles(), (std::vector<std::string>{"ClientZips.txt", "Quendrix.Zip"}));
  }
}

TEST(Restore, WithoutAGameFolderCreatesNothing) {
  GameFolder game;
  fs::remove_all(game.root() / "Game");
  SetField(Utf8(game.root()));
  TitleWatch watch;
  app::OnRestoreClicked();
  EXPECT_FALSE(fs::exists(game.root() / "Game"));
  EXPECT_TRUE(watch.Showed(std::string(app::kRestoreFailedText)));
}

// A folder text that ends in a backslash (a drive root does) gives two backslashes before Game; the
// path is used as it stands and still works. (A real drive root is exercised end to end.)
TEST(FolderPaths, ATrailingBackslashIsKeptAndWorks) {
  GameFolder game;
  Spill(game.List(), Stock());
  SetField(Utf8(game.root()) + "\\");
  app::OnModifyClicked();
  EXPECT_EQ(Slurp(game.Archive()), Archive());
  EXPECT_EQ(Slurp(game.List()), Stock() + kEntry);
  app::OnRestoreClicked();
  EXPECT_EQ(Slurp(game.List()), Stock());
  EXPECT_FALSE(fs::exists(game.Archive()));
}

}  // namespace
