// Modify and Restore on a 32-line list and on a 10 MB list: the real handlers on the real main window,
// timed over several runs.
//
//   install_bench [RUNS]
//
// Prints records (record.h): "modify" or "restore", the list ("32-line" or "10MB"), and each run's time in
// milliseconds.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/handlers.h"
#include "app/main_form.h"
#include "assets/carried.h"
#include "effects/window_effect.h"
#include "runtime/runtime.h"
#include "tests/bench/record.h"

namespace fs = std::filesystem;

namespace {

void Spill(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

template <class Fn>
double TimeMs(Fn fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = argc > 1 ? _wtoi(argv[1]) : 15;
  rt::RuntimeInit(app::kMainWindow);
  effects::InitWindowEffect();
  rt::LoadStartWindow(app::kMainWindow);

  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  const fs::path root = fs::path(tmp) / "quendrix-install-bench";
  fs::create_directories(root / "Game");
  const auto folder = root.u8string();
  rt::WriteUnitText(app::kMainWindow, app::Id(app::Unit::FolderField),
                    std::string(folder.begin(), folder.end()));

  const auto stock = CarriedResource(IDR_STOCK_ARCHIVE_LIST);
  const std::string short_list(reinterpret_cast<const char*>(stock.data()), stock.size());
  std::string long_list;
  while (long_list.size() < 10 * 1024 * 1024) long_list += short_list;

  for (const auto& [name, list] : {std::pair<const char*, const std::string*>{"32-line", &short_list},
                                   std::pair<const char*, const std::string*>{"10MB", &long_list}}) {
    std::vector<double> modify, restore;
    for (int i = 0; i < runs; ++i) {
      Spill(root / "Game" / "ClientZips.txt", *list);  // Modify finds no entry and appends
      modify.push_back(TimeMs(app::OnModifyClicked));
      restore.push_back(TimeMs(app::OnRestoreClicked));
    }
    bench::PrintRecord("modify", name, modify);
    bench::PrintRecord("restore", name, restore);
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
