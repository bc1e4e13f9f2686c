// The end of the program, regular or fatal.
#include <windows.h>

#include "runtime/fatal.h"
#include "runtime/runtime.h"
#include "runtime/utf16.h"

namespace rt {

std::wstring FatalErrorText(std::string_view message) {
  return L"运行时出错!\r\n\r\n错误信息：" + Widen(message) + L"\r\n";
}

void FatalError(std::string_view message) {
  // A failure while the box is up (a handler run by its modal loop, say) must not stack a second box.
  static bool showing = false;
  if (!showing) {
    showing = true;
    // A quit message waiting in the queue would close the box before anyone could read it.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    // Task-modal: the program's windows are disabled, so no handler runs while the box is up; topmost,
    // or the always-on-top main window could hide it.
    MessageBoxW(nullptr, FatalErrorText(message).c_str(), L"错误",
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST | MB_SETFOREGROUND);
  }
  EndProgram(-1);
}

void EndProgram(int code) {
  StopAllSounds();
  ExitProcess(static_cast<UINT>(code));
}

}  // namespace rt
