/*
 * Tracks the host's mouse and keyboard state by control id. Moves and clicks hit-test the control
 * list to set the hot, pressed and dragged ids, and a left press also moves the kit's focus to the
 * clicked edit box or away from all. The capture taken on a press ends at the release or when
 * lost. Edit input reaches the focused edit box, or one named by its placeholder. The caret's
 * blink counts from caret_epoch_ and re-arms a timer at each change of phase.
 */
#include "kit/input.h"

namespace kit {
namespace {

bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

// Zero and INFINITE both mean the caret does not blink, so it stays shown.
bool Blinks(UINT blink) { return blink != 0 && blink != INFINITE; }

}  // namespace

bool Input::CaretPhaseOn() const {
  const UINT blink = GetCaretBlinkTime();
  if (!Blinks(blink)) return true;
  // Even blink periods since the epoch show the caret: with a 500 ms blink, 700 ms in gives period
  // 1, so it is hidden. The unsigned subtraction stays right across the tick count's wrap.
  return ((GetTickCount() - caret_epoch_) / blink) % 2 == 0;
}

void Input::RestartCaretBlink() {
  caret_epoch_ = GetTickCount();
  if (EditBox* edit = FocusedEdit()) edit->Invalidate();
  ArmCaretTimer();
}

void Input::ArmCaretTimer() {
  const UINT blink = GetCaretBlinkTime();
  if (FocusedEdit() == nullptr || !window_focused_ || !Blinks(blink)) {
    KillTimer(window_, caret_timer_);
    return;
  }
  // Re-arming replaces the timer. One millisecond past the change, so that the phase has changed when
  // the timer comes; a timer that fails only leaves the caret as it is.
  const DWORD left = blink - (GetTickCount() - caret_epoch_) % blink;
  SetTimer(window_, caret_timer_, left + 1, nullptr);
}

void Input::OnCaretTimer() {
  if (EditBox* edit = FocusedEdit()) edit->Invalidate();
  ArmCaretTimer();
}

void Input::OnFocusChanged(bool window_focused) {
  window_focused_ = window_focused;
  RestartCaretBlink();
}

Control* Input::HitTest(POINT point) const {
  // Parts of a control outside the window can be neither seen nor clicked, captured or not.
  if (point.x < 0 || point.y < 0 || point.x >= width_ || point.y >= height_) return nullptr;
  return controls_.TopmostTakingMouse(point);
}

bool Input::OverEditBox() const {
  POINT point{};
  if (!GetCursorPos(&point) || !ScreenToClient(window_, &point)) return false;
  const Control* control = HitTest(point);
  return control != nullptr && control->kind() == Kind::EditBox;
}

void Input::SetHot(int id) {
  if (id == hot_id_) return;
  if (Control* old = controls_.Find(hot_id_)) old->set_hot(false);
  if (Control* now = controls_.Find(id)) now->set_hot(true);
  hot_id_ = id;
}

void Input::SetFocusedEdit(EditBox* edit) {
  const int id = edit != nullptr ? edit->id() : 0;
  if (id == focused_edit_id_) return;
  if (EditBox* old = FocusedEdit()) old->set_focused(false);
  if (edit != nullptr) edit->set_focused(true);
  focused_edit_id_ = id;
  RestartCaretBlink();
}

void Input::OnMouseMove(POINT point) {
  if (!tracking_leave_) {
    // A WM_MOUSELEAVE is asked for once per entry; OnMouseLeave clears the flag so that the next
    // move asks again.
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_, 0};
    tracking_leave_ = TrackMouseEvent(&track) != FALSE;
  }
  // While an edit box drags a selection, every move goes to it with the flag that Shift gives a
  // press, and no control turns hot.
  if (auto* edit = controls_.Find<EditBox>(dragging_id_)) {
    edit->OnMouse(point, true);
    RestartCaretBlink();
    return;
  }
  Control* over = HitTest(point);
  // While a button is held down only that button can light up.
  if (pressed_id_ != 0 && over != nullptr && over->id() != pressed_id_) over = nullptr;
  SetHot(over != nullptr ? over->id() : 0);
}

void Input::OnMouseLeave() {
  tracking_leave_ = false;
  // A leave while a button is held or an edit box drags keeps the hot state.
  if (pressed_id_ == 0 && dragging_id_ == 0) SetHot(0);
}

void Input::OnLeftButtonDown(POINT point) {
  Control* target = HitTest(point);
  auto* edit = dynamic_cast<EditBox*>(target);
  // A click on anything but an edit box, empty space included, takes the kit's focus from the
  // focused edit box.
  SetFocusedEdit(edit);
  if (target == nullptr) return;
  // The capture keeps moves and the release coming to the window after the mouse leaves it.
  SetCapture(window_);
  if (edit != nullptr) {
    dragging_id_ = edit->id();
    edit->OnMouse(point, ShiftDown());
    RestartCaretBlink();
    return;
  }
  pressed_id_ = target->id();
  target->set_pressed(true);
  SetHot(target->id());
}

std::function<void()> Input::OnLeftButtonUp(POINT point) {
  if (dragging_id_ != 0) {
    dragging_id_ = 0;
    ReleaseCapture();
    return {};
  }
  auto* button = controls_.Find<PushButton>(pressed_id_);
  if (button == nullptr) return {};
  // The press ends before the capture goes, so WM_CAPTURECHANGED finds nothing to cancel.
  pressed_id_ = 0;
  button->set_pressed(false);
  ReleaseCapture();
  Control* over = HitTest(point);
  SetHot(over != nullptr ? over->id() : 0);
  // A click needs the release over the pressed button; the handler is returned, not run, so the
  // input state is settled first.
  if (over != button) return {};
  return button->on_click();
}

void Input::OnCaptureLost() {
  if (Control* pressed = controls_.Find(pressed_id_)) pressed->set_pressed(false);
  pressed_id_ = 0;
  dragging_id_ = 0;
}

bool Input::OnFocusedEditInput(UINT message, WPARAM wparam) {
  EditBox* edit = FocusedEdit();
  return edit != nullptr && EditInput(*edit, message, wparam);
}

bool Input::OnPlaceholderInput(int id, UINT message, WPARAM wparam) {
  auto* edit = controls_.Find<EditBox>(id);
  return edit != nullptr && EditInput(*edit, message, wparam);
}

bool Input::EditInput(EditBox& edit, UINT message, WPARAM wparam) {
  bool claimed = false;
  switch (message) {
    case WM_KEYDOWN:
      claimed = edit.OnKeyDown(wparam, ShiftDown());
      break;
    case WM_CHAR:
      claimed = edit.OnChar(static_cast<wchar_t>(wparam), window_);
      break;
    // The remaining messages, such as WM_COPY, WM_CUT, WM_PASTE and WM_CLEAR from the placeholder,
    // are offered as clipboard commands.
    default:
      claimed = edit.OnClipboardCommand(message, window_);
      break;
  }
  if (claimed) {
    // After a claimed message the placeholder is synced and the caret shows solid again.
    edit.SyncPlaceholder();
    RestartCaretBlink();
  }
  return claimed;
}

}  // namespace kit
