// The edit box: a one-line text field drawn into its host's picture, its editing rules in EditModel and
// its caret positions in EditLayout; this class maps keys, clipboard commands and the mouse onto them.
#pragma once

#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out of windows.h.
#include <objidl.h>
#include <gdiplus.h>

#include <string>
#include <string_view>

#include "kit/controls.h"
#include "kit/edit_layout.h"
#include "kit/edit_model.h"
#include "kit/handles.h"
#include "kit/kit.h"
#include "kit/resources.h"

namespace kit {

class EditBox final : public Control {
 public:
  EditBox(const ControlArgs& args, const RECT& bounds, Gdiplus::GpGraphics* measure);
  bool Prepare(FontCache& fonts) override;
  void Paint(const PaintContext& context) override;
  bool TakesMouse() const override { return true; }
  void SetText(std::wstring_view text) override;
  std::wstring PublicText() const override;

  bool read_only() const { return Has(input_mode_, InputMode::ReadOnly); }
  bool password() const { return Has(input_mode_, InputMode::Password); }
  const EditLayout& layout() const { return layout_; }

  // Input. Each returns true when the field claims the message (Esc is never claimed).
  bool OnKeyDown(WPARAM key, bool shift);
  bool OnChar(wchar_t character, HWND clipboard_owner);
  bool OnClipboardCommand(UINT message, HWND clipboard_owner);  // WM_COPY, WM_CUT, WM_PASTE, WM_CLEAR
  void OnMouse(POINT point, bool extend);                       // press or drag: places the caret

  bool focused() const { return focused_; }  // has the kit's keyboard focus
  void set_focused(bool focused);

 private:
  std::wstring DisplayText() const;
  void Layout();  // caret positions of the display text
  float MeasureCharacter(std::wstring_view character) const;
  void ScrollToCaret();
  void Changed();
  RECT Inner() const;
  void Copy(HWND owner) const;
  void Paste(HWND owner);

  EditModel model_;
  InputMode input_mode_;
  wchar_t password_char_;
  Argb caret_colour_, selection_colour_, colour_;
  Font font_spec_;
  Gdiplus::GpGraphics* measure_;
  Gdiplus::GpFont* font_ = nullptr;
  unique_gp_brush text_brush_, caret_brush_, selection_brush_, border_brush_, field_brush_;
  unique_gp_string_format format_;
  std::wstring laid_out_;  // the display text that layout_ measures
  EditLayout layout_;
  float scroll_ = 0;
  bool focused_ = false;
};

}  // namespace kit
