// A control's placeholder: a hidden child window of the host that carries the control's id as its child
// id and the control's public text as its window text, so that accessibility tools, test drivers and
// the runtime find the control; the edit input sent to it reaches the control as if typed.
#pragma once

#include <windows.h>

#include "kit/controls.h"
#include "kit/input.h"

namespace kit {

// Makes the placeholder of `control`, at its bounds; `input` takes the edit input sent to it and must
// outlive it (the host's does: a child window goes before its parent). nullptr when it cannot be made.
HWND CreatePlaceholder(HWND host_window, const Control& control, Input& input);

}  // namespace kit
