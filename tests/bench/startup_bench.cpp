// Start-up benchmark: time from process start until Quendrix's window is idle with its folder field
// filled, beside a bare Win32 program that opens an empty window of the same size, in the same run.
//
//   startup_bench QUENDRIX_EXE BARE_EXE [RUNS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

bool FieldFilled() {
  HWND w = FindWindowW(L"Quendrix", nullptr);
  HWND field = w ? GetDlgItem(w, 13) : nullptr;
  return field && SendMessageW(field, WM_GETTEXTLENGTH, 0, 0) > 0;
}

bool BareShown() {
  HWND w = FindWindowW(L"QuendrixBare", nullptr);
  return w && IsWindowVisible(w);
}

// Milliseconds from CreateProcess until ready() holds; negative on failure.
template <class Ready>
double TimeStart(const wchar_t* exe, const wchar_t* window_class, Ready ready) {
  std::wstring cmd = std::wstring(L"\"") + exe + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const double start = Now();
  if (!CreateProcessW(exe, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
  double elapsed = -1;
  while (Now() - start < 20000) {
    if (ready()) {
      elapsed = Now() - start;
      break;
    }
    Sleep(1);
  }
  if (HWND w = FindWindowW(window_class, nullptr)) PostMessageW(w, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(pi.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return elapsed;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: startup_bench QUENDRIX_EXE BARE_EXE [RUNS]\n");
    return 2;
  }
  const int runs = argc > 3 ? _wtoi(argv[3]) : 9;
  std::vector<double> app, bare;
  for (int i = 0; i < runs; ++i) {
    const double b = TimeStart(argv[2], L"QuendrixBare", BareShown);
    const double a = TimeStart(argv[1], L"Quendrix", FieldFilled);
    if (a < 0 || b < 0) {
      std::fprintf(stderr, "run %d failed\n", i);
      return 1;
    }
    app.push_back(a);
    bare.push_back(b);
  }
  const double ma = Median(app), mb = Median(bare);
  std::printf("start-up to idle, median of %d: Quendrix %.1f ms, bare window %.1f ms, difference %.1f ms\n", runs,
              ma, mb, ma - mb);
  std::printf("Quendrix min %.1f max %.1f; bare min %.1f max %.1f\n", *std::min_element(app.begin(), app.end()),
              *std::max_element(app.begin(), app.end()), *std::min_element(bare.begin(), bare.end()),
              *std::max_element(bare.begin(), bare.end()));
  return 0;
}
