// Reads what the running Quendrix window shows, for the end-to-end tests: its place, style and the
// texts of its controls (each control keeps its text in its hidden placeholder window).
//
//   probe window [timeout_ms]         prints "x y width height topmost visible iconic caption"
//   probe text ID                     prints the text of the control with child id ID
//   probe wait-text ID TEXT [ms]      exit 0 once the control's text equals TEXT (UTF-8), else 1
//   probe wait-text-of ID FILE [ms]   the same with the text in FILE (UTF-8), for texts too long to pass
//   probe wait-filled ID [ms]         exit 0 once the control has a text, whichever, else 1
//   probe wait-gone [ms]              exit 0 once no Quendrix window exists, else 1
//   probe dialog [ms]                 prints the title of a dialog box of the Quendrix process
//   probe region                      prints the width and height of the window's region, or "none"
//   probe minimise-at-show ID [ms]    once the window shows, asks it to minimise as the taskbar does;
//                                     prints the text control ID had when the window was minimised
//   probe restore                     asks the window to restore as the taskbar does
//   probe set-clipboard TEXT          puts TEXT on the clipboard
//   probe hold-desktop                joins the desktop and never ends: while it runs, Wine's desktop
//                                     process stays, instead of being started anew by each program
//   probe watch ID X Y [ms]           waits for the window, then prints a line each time what it sees
//                                     changes: "VISIBLE LAYERED LIGHT TEXT" (VISIBLE and LAYERED 0 or 1,
//                                     LIGHT the red + green + blue of the screen at window point X, Y,
//                                     TEXT the text of control ID), and "gone" once the window no longer
//                                     exists; exit 1 when that takes longer than ms
//   probe controls                    prints, from the main window's own form, each control's id and the
//                                     part of it inside the window as shell assignments: for the title
//                                     label TITLE_LABEL_ID, TITLE_LABEL_BOX (left,top,width,height) and
//                                     TITLE_LABEL_X, TITLE_LABEL_Y (the centre of that box)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "app/main_form.h"

namespace {

std::string Narrow(const std::wstring& w) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string s(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, s.data(), n, nullptr, nullptr);
  return s;
}

std::wstring Widen(const std::string& s) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string Slurp(const wchar_t* path) {
  std::string bytes;
  if (FILE* f = _wfopen(path, L"rb")) {
    char chunk[4096];
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, got);
    fclose(f);
  }
  return bytes;
}

// Raw UTF-8 bytes to stdout, whatever the console code page is.
void Print(const std::string& s) {
  DWORD written = 0;
  const std::string line = s + "\n";
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

HWND MainWindow() { return FindWindowW(L"Quendrix", nullptr); }

std::wstring TextOf(HWND w) {
  // WM_GETTEXT works across processes for window texts.
  const LRESULT n = SendMessageW(w, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  const LRESULT got = SendMessageW(w, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(got));
  return text;
}

// The text, or nullopt when the window's thread does not answer within `ms`: a frozen window is not
// waited for beyond the time a wait has left.
std::optional<std::wstring> TextWithin(HWND w, int ms) {
  const UINT limit = static_cast<UINT>(ms > 0 ? ms : 1);
  DWORD_PTR n = 0;
  if (!SendMessageTimeoutW(w, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, limit, &n)) return std::nullopt;
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  DWORD_PTR got = 0;
  const auto buffer = reinterpret_cast<LPARAM>(text.data());
  if (!SendMessageTimeoutW(w, WM_GETTEXT, text.size(), buffer, SMTO_NORMAL, limit, &got)) {
    return std::nullopt;
  }
  text.resize(static_cast<size_t>(got));
  return text;
}

template <class Pred>
bool WaitFor(int timeout_ms, Pred pred) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (pred()) return true;
    if (static_cast<int>(GetTickCount() - start) >= timeout_ms) return false;
    Sleep(20);
  }
}

struct DialogSearch {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindDialog(HWND w, LPARAM param) {
  auto* search = reinterpret_cast<DialogSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  wchar_t cls[64] = {};
  GetClassNameW(w, cls, 64);
  if (pid == search->pid && IsWindowVisible(w) && std::wstring(cls) == L"#32770") {
    search->found = w;
    return FALSE;
  }
  return TRUE;
}

// The scripts' names of the main window's controls.
constexpr std::pair<app::Unit, const char*> kScriptNames[] = {
    {app::Unit::WindowSkin, "WINDOW_SKIN"},         {app::Unit::TitleBar, "TITLE_BAR"},
    {app::Unit::TitleLabel, "TITLE_LABEL"},         {app::Unit::ExitButton, "EXIT_BUTTON"},
    {app::Unit::MinimiseButton, "MINIMISE_BUTTON"}, {app::Unit::TitleAnimation, "TITLE_ANIMATION"},
    {app::Unit::TitlePicture, "TITLE_PICTURE"},     {app::Unit::NoticePanel, "NOTICE_PANEL"},
    {app::Unit::ModifyButton, "MODIFY_BUTTON"},     {app::Unit::NoticeLabel, "NOTICE_LABEL"},
    {app::Unit::FolderPanel, "FOLDER_PANEL"},       {app::Unit::BrowseButton, "BROWSE_BUTTON"},
    {app::Unit::FolderField, "FOLDER_FIELD"},       {app::Unit::FolderLabel, "FOLDER_LABEL"},
    {app::Unit::RestoreButton, "RESTORE_BUTTON"},
};

const kit::ControlSettings* FormControl(int id) {
  for (const rt::UnitTemplate& unit : app::kMainWindow.units) {
    if (unit.control.id == id) return &unit.control;
  }
  return nullptr;
}

// A control's rectangle in window coordinates: its place is given from its parent's top-left corner.
std::optional<RECT> InWindow(int id) {
  const kit::ControlSettings* control = FormControl(id);
  if (control == nullptr) return std::nullopt;
  POINT origin{0, 0};
  if (control->parent_id != 0) {
    const std::optional<RECT> parent = InWindow(control->parent_id);
    if (!parent) return std::nullopt;
    origin = {parent->left, parent->top};
  }
  return RECT{origin.x + control->x, origin.y + control->y, origin.x + control->x + control->width,
              origin.y + control->y + control->height};
}

// The assignments of `probe controls`; false when a control is missing from the form or lies wholly
// outside the window.
bool PrintControls() {
  std::string lines;
  for (const auto& [unit, name] : kScriptNames) {
    std::optional<RECT> box = InWindow(app::Id(unit));
    if (!box) return false;
    // Only the part inside the window can be seen or clicked.
    box->left = std::max(box->left, 0L);
    box->top = std::max(box->top, 0L);
    box->right = std::min(box->right, static_cast<LONG>(app::kMainWindow.width));
    box->bottom = std::min(box->bottom, static_cast<LONG>(app::kMainWindow.height));
    if (box->right <= box->left || box->bottom <= box->top) return false;
    char line[256];
    std::snprintf(line, sizeof line, "%s_ID=%d\n%s_BOX=%ld,%ld,%ld,%ld\n%s_X=%ld\n%s_Y=%ld\n", name,
                  app::Id(unit), name, box->left, box->top, box->right - box->left, box->bottom - box->top,
                  name, (box->left + box->right) / 2, name, (box->top + box->bottom) / 2);
    lines += line;
  }
  lines.pop_back();  // Print ends the last line
  Print(lines);
  return true;
}

// What `watch` sees of the window at one moment.
std::string Sight(HWND w, HDC screen, int id, POINT point) {
  RECT r{};
  GetWindowRect(w, &r);
  const COLORREF colour = GetPixel(screen, r.left + point.x, r.top + point.y);
  const int light = colour == CLR_INVALID ? -1 : GetRValue(colour) + GetGValue(colour) + GetBValue(colour);
  // GetWindowTextW reads another process's window text without sending it a message, so a program
  // busy between two frames of an animation does not hold the watch up.
  wchar_t text[512] = {};
  if (HWND c = GetDlgItem(w, id)) GetWindowTextW(c, text, 512);
  char line[64];
  std::snprintf(line, sizeof line, "%d %d %d ", IsWindowVisible(w) ? 1 : 0,
                (GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_LAYERED) ? 1 : 0, light);
  return line + Narrow(text);
}

}  // namespace

// Wide arguments: Wine hands the command line over as Unicode, whatever the locale's code page is.
int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const std::wstring cmd = argv[1];
  if (cmd == L"window") {
    HWND w = nullptr;
    if (!WaitFor(argc > 2 ? _wtoi(argv[2]) : 10000, [&] { return (w = MainWindow()) != nullptr; })) return 1;
    RECT r{};
    GetWindowRect(w, &r);
    const LONG_PTR ex = GetWindowLongPtrW(w, GWL_EXSTYLE);
    char line[128];
    std::snprintf(line, sizeof line, "%ld %ld %ld %ld %d %d %d ", r.left, r.top, r.right - r.left, r.bottom - r.top,
                  (ex & WS_EX_TOPMOST) ? 1 : 0, IsWindowVisible(w) ? 1 : 0, IsIconic(w) ? 1 : 0);
    Print(line + Narrow(TextOf(w)));
    return 0;
  }
  if (cmd == L"text" && argc > 2) {
    HWND w = MainWindow();
    HWND c = w ? GetDlgItem(w, _wtoi(argv[2])) : nullptr;
    if (!c) return 1;
    Print(Narrow(TextOf(c)));
    return 0;
  }
  if ((cmd == L"wait-text" || cmd == L"wait-text-of") && argc > 3) {
    const std::wstring want = cmd == L"wait-text" ? std::wstring(argv[3]) : Widen(Slurp(argv[3]));
    const int id = _wtoi(argv[2]);
    const int timeout_ms = argc > 4 ? _wtoi(argv[4]) : 10000;
    const DWORD start = GetTickCount();
    const bool ok = WaitFor(timeout_ms, [&] {
      HWND w = MainWindow();
      HWND c = w ? GetDlgItem(w, id) : nullptr;
      if (!c) return false;
      const auto text = TextWithin(c, timeout_ms - static_cast<int>(GetTickCount() - start));
      return text && *text == want;
    });
    return ok ? 0 : 1;
  }
  if (cmd == L"wait-filled" && argc > 2) {
    const int id = _wtoi(argv[2]);
    const bool ok = WaitFor(argc > 3 ? _wtoi(argv[3]) : 10000, [&] {
      HWND w = MainWindow();
      HWND c = w ? GetDlgItem(w, id) : nullptr;
      return c && !TextOf(c).empty();
    });
    return ok ? 0 : 1;
  }
  if (cmd == L"wait-gone") {
    return WaitFor(argc > 2 ? _wtoi(argv[2]) : 10000, [] { return MainWindow() == nullptr; }) ? 0 : 1;
  }
  if (cmd == L"region") {
    HWND w = MainWindow();
    if (!w) return 1;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    RECT box{};
    const bool has_region = GetWindowRgn(w, region) != ERROR && GetRgnBox(region, &box) != ERROR;
    DeleteObject(region);
    Print(has_region ? std::to_string(box.right - box.left) + " " + std::to_string(box.bottom - box.top)
                     : "none");
    return 0;
  }
  if (cmd == L"minimise-at-show" && argc > 2) {
    const int id = _wtoi(argv[2]);
    const int timeout_ms = argc > 3 ? _wtoi(argv[3]) : 15000;
    HWND w = nullptr;
    // Polled without pause: the opening lasts a fraction of a second.
    const DWORD start = GetTickCount();
    while (!((w = MainWindow()) != nullptr && IsWindowVisible(w))) {
      if (static_cast<int>(GetTickCount() - start) >= timeout_ms) return 1;
      Sleep(0);
    }
    PostMessageW(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    if (!WaitFor(5000, [&] { return IsIconic(w) != FALSE; })) return 1;
    HWND c = GetDlgItem(w, id);
    Print(c ? Narrow(TextOf(c)) : std::string());
    return 0;
  }
  if (cmd == L"restore") {
    HWND w = MainWindow();
    if (!w) return 1;
    PostMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    return WaitFor(5000, [&] { return !IsIconic(w); }) ? 0 : 1;
  }
  if (cmd == L"set-clipboard" && argc > 2) {
    const std::wstring text = argv[2];
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (!memory) return 1;
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr)) return 1;
    EmptyClipboard();
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!set) GlobalFree(memory);
    return set ? 0 : 1;
  }
  if (cmd == L"watch" && argc > 4) {
    const int id = _wtoi(argv[2]);
    const POINT point{_wtoi(argv[3]), _wtoi(argv[4])};
    const int timeout_ms = argc > 5 ? _wtoi(argv[5]) : 15000;
    HWND w = nullptr;
    if (!WaitFor(timeout_ms, [&] { return (w = MainWindow()) != nullptr; })) return 1;
    HDC screen = GetDC(nullptr);
    std::string seen;
    // Polled without pause: a frame of the animations lasts a few tens of milliseconds.
    const DWORD start = GetTickCount();
    while (IsWindow(w)) {
      const std::string now = Sight(w, screen, id, point);
      // The window may have gone while it was being looked at; then what was read is not its.
      if (!IsWindow(w)) break;
      if (now != seen) Print(seen = now);
      if (static_cast<int>(GetTickCount() - start) >= timeout_ms) return 1;
      Sleep(0);
    }
    ReleaseDC(nullptr, screen);
    Print("gone");
    return 0;
  }
  if (cmd == L"controls") return PrintControls() ? 0 : 1;
  if (cmd == L"hold-desktop") {
    GetDesktopWindow();
    Sleep(INFINITE);
    return 0;
  }
  if (cmd == L"dialog") {
    HWND w = MainWindow();
    if (!w) return 1;
    DialogSearch search{0, nullptr};
    GetWindowThreadProcessId(w, &search.pid);
    if (!WaitFor(argc > 2 ? _wtoi(argv[2]) : 10000, [&] {
          search.found = nullptr;
          EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
          return search.found != nullptr;
        }))
      return 1;
    Print(Narrow(TextOf(search.found)));
    return 0;
  }
  return 2;
}
