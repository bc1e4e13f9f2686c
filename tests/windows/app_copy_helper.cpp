// One running copy of the program for the two-copies test: the real main window and its real handlers,
// each click given by an event of the test.
//
//   app_copy_helper modify|restore GAME_FOLDER EVENTS ROUNDS
//
// Says it is ready by setting EVENTS.done.MODE once the window is up; then, ROUNDS times, waits for
// EVENTS.go.MODE, clicks (in effect) its button and sets EVENTS.done.MODE again. Restore starts a little
// later in each round than in the one before, so over the rounds its run falls at every point of
// Modify's.
#include <windows.h>

#include <string>

#include "app/handlers.h"
#include "app/main_form.h"
#include "effects/window_effect.h"
#include "runtime/runtime.h"
#include "runtime/utf16.h"

namespace {

constexpr int kRestoreOffsets = 20;  // 0 to 19 ms after the go

HANDLE OpenTestEvent(const std::wstring& name) {
  return OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, name.c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 5) return 2;
  const std::wstring mode = argv[1];
  const bool modify = mode == L"modify";
  const HANDLE go = OpenTestEvent(std::wstring(argv[3]) + L".go." + mode);
  const HANDLE done = OpenTestEvent(std::wstring(argv[3]) + L".done." + mode);
  if (go == nullptr || done == nullptr) return 3;
  const int rounds = _wtoi(argv[4]);

  rt::RuntimeInit(app::kMainWindow);
  effects::InitWindowEffect();
  rt::LoadStartWindow(app::kMainWindow);
  rt::WriteUnitText(app::kMainWindow, app::Id(app::Unit::FolderField), rt::Narrow(argv[2]));
  SetEvent(done);
  for (int round = 0; round < rounds; ++round) {
    if (WaitForSingleObject(go, 60000) != WAIT_OBJECT_0) rt::EndProgram(4);
    if (modify) {
      app::OnModifyClicked();
    } else {
      Sleep(static_cast<DWORD>(round % kRestoreOffsets));
      app::OnRestoreClicked();
    }
    SetEvent(done);
  }
  rt::EndProgram(0);
}
