// Shared by the tests that drive the real main window: loading it as the start routine does, its
// texts, temporary game folders, and a watch on the title label while handlers wait.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/main_form.h"
#include "app/texts.h"
#include "effects/window_effect.h"
#include "runtime/runtime.h"

namespace apptest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Spill(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string Utf8(const fs::path& p) {
  const auto u8 = p.u8string();
  return std::string(u8.begin(), u8.end());
}

inline const fs::path& AssetsDir() {
  static const fs::path dir = fs::path(QUENDRIX_SOURCE_DIR) / "assets";
  return dir;
}

// The line Modify adds to the game's list; the carried stock list and interface archive.
inline const std::string kEntry = "Quendrix.Zip";
inline std::string Stock() { return Slurp(AssetsDir() / "stock_archive_list.txt"); }
inline std::string Archive() { return Slurp(AssetsDir() / "interface_archive.zip"); }

inline std::string Field() { return rt::ReadUnitText(app::kMainWindow, app::Id(app::Unit::FolderField)); }
inline std::string Title() { return rt::ReadUnitText(app::kMainWindow, app::Id(app::Unit::TitleLabel)); }
inline void SetField(const std::string& text) {
  rt::WriteUnitText(app::kMainWindow, app::Id(app::Unit::FolderField), text);
}

// Loads the main window the way the start routine does (the created handler runs inside the load).
class MainWindowEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    rt::RuntimeInit(app::kMainWindow);
    effects::InitWindowEffect();
    rt::LoadStartWindow(app::kMainWindow);
    ASSERT_TRUE(rt::IsWindowLoaded(app::kMainWindow));
  }
};

// Records every title the label shows while messages are dispatched (a thread timer, 20 ms).
class TitleWatch {
 public:
  struct Seen {
    std::string text;
    double at_ms;
  };
  TitleWatch() {
    start_ = Clock::now();
    seen_.clear();
    seen_.push_back({Title(), 0});
    timer_ = SetTimer(nullptr, 0, 20, Tick);
  }
  ~TitleWatch() { KillTimer(nullptr, timer_); }
  TitleWatch(const TitleWatch&) = delete;
  TitleWatch& operator=(const TitleWatch&) = delete;

  const std::vector<Seen>& seen() const { return seen_; }
  bool Showed(const std::string& text) const {
    for (const auto& s : seen_)
      if (s.text == text) return true;
    return false;
  }
  double ElapsedMs() const { return std::chrono::duration<double, std::milli>(Clock::now() - start_).count(); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (!rt::IsWindowLoaded(app::kMainWindow)) return;
    const std::string now = Title();
    if (seen_.back().text != now)
      seen_.push_back({now, std::chrono::duration<double, std::milli>(Clock::now() - start_).count()});
  }
  UINT_PTR timer_ = 0;
  static inline std::vector<Seen> seen_;
  static inline Clock::time_point start_;
};

// A fresh folder with a Game subfolder under %TEMP%; the name has Chinese characters on purpose.
class GameFolder {
 public:
  GameFolder() {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    root_ = fs::path(tmp) / fs::u8path("英雄联盟-" + std::to_string(GetCurrentProcessId()) + "-" +
                                       std::to_string(counter_++));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Game");
  }
  ~GameFolder() {
    std::error_code ec;
    for (const auto& f : {List(), Archive()}) SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(root_, ec);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  const fs::path& root() const { return root_; }
  fs::path List() const { return root_ / "Game" / "ClientZips.txt"; }
  fs::path Archive() const { return root_ / "Game" / "Quendrix.Zip"; }
  std::vector<std::string> GameFiles() const {
    std::vector<std::string> names;
    if (fs::exists(root_ / "Game"))
      for (const auto& e : fs::directory_iterator(root_ / "Game")) names.push_back(Utf8(e.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path root_;
  static inline int counter_ = 0;
};

// Another copy of the program busy with the game's files: a thread that takes their lock, as any copy
// does, and keeps it until told to let go (or until it ends).
class OtherCopyAtWork {
 public:
  OtherCopyAtWork() {
    thread_ = std::thread([this] {
      const rt::UserLock lock(app::kGameFilesLock);
      held_ = lock.held();
      SetEvent(taken_);
      WaitForSingleObject(let_go_, INFINITE);
    });
    WaitForSingleObject(taken_, INFINITE);
  }
  ~OtherCopyAtWork() {
    LetGo();
    thread_.join();
    CloseHandle(taken_);
    CloseHandle(let_go_);
  }
  OtherCopyAtWork(const OtherCopyAtWork&) = delete;
  OtherCopyAtWork& operator=(const OtherCopyAtWork&) = delete;

  bool held() const { return held_; }
  void LetGo() { SetEvent(let_go_); }

 private:
  HANDLE taken_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE let_go_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  bool held_ = false;  // written before taken_ is set, read after
  std::thread thread_;
};

// Holds a file open with no sharing, as another program might.
class FileLock {
 public:
  explicit FileLock(const fs::path& p)
      : handle_(CreateFileW(p.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~FileLock() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace apptest
