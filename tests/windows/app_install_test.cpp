// Modify and Restore on real files: the real handlers of the real main window, driven through its
// folder field, in temporary game folders; their sounds as the runtime is asked to play them; their
// refusal without a folder.
#include <functional>
#include <optional>
#include <thread>

#include "app/handlers.h"
#include "app/texts.h"
#include "tests/windows/app_test_support.h"
#include "tests/windows/full_disk.h"

namespace {

using namespace apptest;

const std::string kEntry = "Quendrix.Zip";

std::string Stock() { return Slurp(AssetsDir() / "stock_archive_list.txt"); }
std::string Archive() { return Slurp(AssetsDir() / "interface_archive.zip"); }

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

// What the runtime's sound service is asked to play, each sound with what the game folder held at
// that moment.
class SoundWatch {
 public:
  struct Played {
    std::string sound;
    bool archive_there;
    std::string list;
  };
  explicit SoundWatch(const fs::path& game_folder) {
    rt::SetSoundObserver([this, game_folder](rt::Bytes wav) {
      played_.push_back({std::string(wav.begin(), wav.end()),
                         fs::exists(game_folder / "Game" / "Quendrix.Zip"),
                         Slurp(game_folder / "Game" / "ClientZips.txt")});
    });
  }
  ~SoundWatch() { rt::SetSoundObserver({}); }
  SoundWatch(const SoundWatch&) = delete;
  SoundWatch& operator=(const SoundWatch&) = delete;
  const std::vector<Played>& played() const { return played_; }

 private:
  std::vector<Played> played_;
};

// Modify's sound comes before it touches a file; Restore's after both of its file operations.
TEST(Sounds, ModifyPlaysBeforeItsWritesAndRestoreAfterThem) {
  const std::string stock = Stock();
  const struct {
    const char* what;
    void (*handler)();
    const char* sound;
    std::string list_before;
    bool archive_before;
  } cases[] = {
      {"Modify", app::OnModifyClicked, "install_sound.wav", stock, false},
      {"Restore", app::OnRestoreClicked, "restore_sound.wav", stock + kEntry, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    Spill(game.List(), c.list_before);
    if (c.archive_before) Spill(game.Archive(), Archive());
    SetField(Utf8(game.root()));
    SoundWatch sounds(game.root());
    c.handler();
    ASSERT_EQ(sounds.played().size(), 1u);
    const SoundWatch::Played& played = sounds.played()[0];
    EXPECT_TRUE(played.sound == Slurp(AssetsDir() / c.sound)) << "not " << c.sound;
    // Both leave the list stock and no archive, or the other way round: the moment of the sound
    // shows which side of the writes it is on.
    EXPECT_FALSE(played.archive_there);
    EXPECT_EQ(played.list, stock);
    EXPECT_NE(fs::exists(game.Archive()), c.archive_before);
  }
}

// A game folder with a list and an archive at a place of the test's choosing, removed afterwards.
class PlantedGame {
 public:
  static inline const std::string kList = "Aatrox.zip\r\nAzir.zip\r\n";
  static inline const std::string kArchive = "old archive";
  explicit PlantedGame(const fs::path& folder) : game_(folder / "Game") {
    fs::create_directories(game_);
    Spill(List(), kList);
    Spill(Archive(), kArchive);
  }
  ~PlantedGame() {
    std::error_code ignored;
    fs::remove_all(game_, ignored);
  }
  PlantedGame(const PlantedGame&) = delete;
  PlantedGame& operator=(const PlantedGame&) = delete;
  fs::path List() const { return game_ / "ClientZips.txt"; }
  fs::path Archive() const { return game_ / "Quendrix.Zip"; }

 private:
  fs::path game_;
};

// The current directory for a while, then the one before.
class InDirectory {
 public:
  explicit InDirectory(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
  ~InDirectory() { fs::current_path(before_); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  fs::path before_;
};

// Without a folder, Modify and Restore show the notice and nothing else: no sound, and the files that
// the field's text would name (beside the current directory, or at its drive's root for an empty
// field) stay as they were.
TEST(Refusals, TouchNoFileAndPlayNothing) {
  GameFolder work;
  const InDirectory in_work(work.root());
  const std::string no_folder(app::kNoFolderText);
  const struct {
    const char* what;
    void (*handler)();
    std::string field;
    fs::path named;  // the folder the field's text names
  } cases[] = {
      {"Restore, no folder", app::OnRestoreClicked, no_folder, work.root() / fs::u8path(no_folder)},
      {"Restore, empty field", app::OnRestoreClicked, "", work.root().root_path()},
      {"Modify, no folder", app::OnModifyClicked, no_folder, work.root() / fs::u8path(no_folder)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(fs::exists(c.named / "Game")) << "not ours to plant a game in";
    const PlantedGame game(c.named);
    SetField(c.field);
    TitleWatch watch;
    SoundWatch sounds(c.named);
    c.handler();
    EXPECT_TRUE(watch.Showed(std::string(app::kNoticeText)));
    EXPECT_TRUE(sounds.played().empty());
    EXPECT_EQ(Slurp(game.List()), PlantedGame::kList);
    EXPECT_EQ(Slurp(game.Archive()), PlantedGame::kArchive);
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new apptest::MainWindowEnvironment);
  return RUN_ALL_TESTS();
}
