// The host's input: which control the mouse is over (hot), which button is held down (pressed) and the
// mouse capture that goes with it, which edit box has the kit's keyboard focus and how its caret
// blinks, and the keys, characters and clipboard commands that reach an edit box.
#pragma once

#include <windows.h>

#include <functional>

#include "kit/controls.h"
#include "kit/edit_box.h"

namespace kit {

class Input {
 public:
  // The controls whose state the input changes invalidate themselves; the caret's blink runs on the
  // window's timer `caret_timer`.
  Input(HWND window, int width, int height, const ControlList& controls, UINT_PTR caret_timer)
      : window_(window), width_(width), height_(height), controls_(controls), caret_timer_(caret_timer) {}

  void set_window_focused(bool focused) { window_focused_ = focused; }
  bool window_focused() const { return window_focused_; }
  void OnFocusChanged(bool window_focused);  // WM_SETFOCUS, WM_KILLFOCUS

  void OnMouseMove(POINT point);
  void OnMouseLeave();
  void OnLeftButtonDown(POINT point);
  // The click that the release completes, or an empty function. The caller runs it last: the handler
  // may pump messages or destroy the window.
  std::function<void()> OnLeftButtonUp(POINT point);
  void OnCaptureLost();      // another window took the capture: the press ends without a click
  bool OverEditBox() const;  // the mouse is over an edit box, which shows the text cursor

  // Keys, characters and clipboard commands for the focused edit box; true when it claims the message.
  bool OnFocusedEditInput(UINT message, WPARAM wparam);
  // The same sent to an edit box's placeholder window, as accessibility tools and test drivers do.
  bool OnPlaceholderInput(int id, UINT message, WPARAM wparam);

  // Whether the caret shows now, in its blink.
  bool CaretPhaseOn() const;
  // The caret timer: the focused edit box is drawn again with the caret's next phase.
  void OnCaretTimer();

 private:
  Control* HitTest(POINT point) const;
  EditBox* FocusedEdit() const { return controls_.Find<EditBox>(focused_edit_id_); }
  // The caret shows from now on, for a whole blink.
  void RestartCaretBlink();
  // Sets the caret timer to the caret's next change of phase while a caret blinks; stops it otherwise.
  void ArmCaretTimer();
  void SetHot(int id);
  void SetFocusedEdit(EditBox* edit);
  bool EditInput(EditBox& edit, UINT message, WPARAM wparam);

  HWND window_;
  int width_, height_;
  const ControlList& controls_;
  UINT_PTR caret_timer_;
  int hot_id_ = 0, pressed_id_ = 0, dragging_id_ = 0, focused_edit_id_ = 0;
  bool tracking_leave_ = false;
  bool window_focused_ = false;
  DWORD caret_epoch_ = 0;
};

}  // namespace kit
