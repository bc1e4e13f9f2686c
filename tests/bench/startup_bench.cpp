// Start-up benchmark: time from process start until a program is ready, for Quendrix and its floors in
// the same run, one of each per round so that every program sees the same machine.
//
//   startup_bench RUNS EXE...
//
// Ready means idle with the folder field filled: the window of class "Quendrix" has a child with the
// folder field's id that holds a text, and the program has then answered a message, so its thread is
// back to dispatching. The field's text is read without a message (InternalGetWindowText), so that
// waiting does not make the program under test do any work before it is ready.
//
// Prints one record (record.h) per program: "startup", the program's file name, and each run's time in
// milliseconds, one run per round.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_form.h"
#include "tests/bench/measure.h"
#include "tests/bench/record.h"

namespace {

constexpr int kFolderFieldId = app::Id(app::Unit::FolderField);
constexpr double kGiveUpMs = 20000;

// The program's window once its folder field holds a text; null before.
HWND FilledWindow() {
  HWND w = FindWindowW(L"Quendrix", nullptr);
  HWND field = w ? GetDlgItem(w, kFolderFieldId) : nullptr;
  wchar_t text[2];
  return field && InternalGetWindowText(field, text, 2) > 0 ? w : nullptr;
}

// Milliseconds from CreateProcess until the program is ready; negative on failure. Closes it afterwards.
double TimeStart(const wchar_t* exe) {
  std::wstring cmd = std::wstring(L"\"") + exe + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const double start = bench::NowMs();
  if (!CreateProcessW(exe, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
  double elapsed = -1;
  HWND window = nullptr;
  while (bench::NowMs() - start < kGiveUpMs && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
    window = FilledWindow();
    DWORD_PTR answer = 0;
    if (window &&
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(kGiveUpMs), &answer)) {
      elapsed = bench::NowMs() - start;
      break;
    }
    Sleep(1);
  }
  if (window) PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(pi.hProcess, 5000) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 1);
    WaitForSingleObject(pi.hProcess, 5000);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return elapsed;
}

// The file name of a path, for the record; our programs' names are ASCII.
std::string FileName(std::wstring_view path) {
  const size_t slash = path.find_last_of(L"\\/");
  const std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
  return std::string(name.begin(), name.end());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = argc > 2 ? _wtoi(argv[1]) : 0;
  if (runs < 1) {
    std::fprintf(stderr, "usage: startup_bench RUNS EXE...\n");
    return 2;
  }
  std::vector<std::vector<double>> times(static_cast<size_t>(argc - 2));
  // Round 0 is not counted: a session's first windows also start Wine's desktop and fill its caches.
  for (int round = 0; round <= runs; ++round) {
    for (int i = 2; i < argc; ++i) {
      const double ms = TimeStart(argv[i]);
      if (ms < 0) {
        std::fprintf(stderr, "%ls did not become ready in round %d\n", argv[i], round);
        return 1;
      }
      if (round > 0) times[static_cast<size_t>(i - 2)].push_back(ms);
    }
  }
  for (int i = 2; i < argc; ++i) {
    bench::PrintRecord("startup", FileName(argv[i]), times[static_cast<size_t>(i - 2)]);
  }
  return 0;
}
