// The host's input: which control the mouse is over (hot), which button is held down (pressed) and the
// mouse capture that goes with it, which edit box has the kit's keyboard focus and how its caret
// blinks, and the keys, characters and clipboard commands that reach an edit box.
#pragma once

#include <windows.h>

#include <functional>

#include "kit/controls.h"
#include "kit/edit_box.h"
#include "kit/scene.h"

namespace kit {

class Input {
 public:
  // What the input changes shows in `scene`, which it invalidates.
  Input(HWND window, int width, int height, const ControlList& controls, Scene& scene)
      : window_(window), width_(width), height_(height), controls_(controls), scene_(scene) {}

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

  // The caret's blink phase now, remembered as the one drawn.
  bool TakeCaretPhase();
  // The focused edit box's caret shows another phase than the one drawn.
  bool CaretBlinked() const;

 private:
  Control* HitTest(POINT point) const;
  EditBox* FocusedEdit() const { return controls_.Find<EditBox>(focused_edit_id_); }
  bool CaretPhaseOn() const;
  void RestartCaretBlink();
  void SetHot(int id);
  void SetFocusedEdit(EditBox* edit);
  bool EditInput(EditBox& edit, UINT message, WPARAM wparam);

  HWND window_;
  int width_, height_;
  const ControlList& controls_;
  Scene& scene_;
  int hot_id_ = 0, pressed_id_ = 0, dragging_id_ = 0, focused_edit_id_ = 0;
  bool tracking_leave_ = false;
  bool window_focused_ = false;
  DWORD caret_epoch_ = 0;
  bool drawn_caret_phase_ = true;
};

}  // namespace kit
