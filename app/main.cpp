// Program entry.
#include <windows.h>

#include "app/handlers.h"
#include "runtime/runtime.h"

// Hands StartProgram's result, 0 once the message loop returns, to EndProgram.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { rt::EndProgram(app::StartProgram()); }
