// Modify's and Restore's sounds as the runtime is asked to play them, each at its moment among the
// handler's writes; and their refusal without a folder, which plays nothing and touches no file.
#include <string>
#include <vector>

#include "app/handlers.h"
#include "app/texts.h"
#include "tests/windows/app_test_support.h"

namespace {

using namespace apptest;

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
