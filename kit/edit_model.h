// Text, caret and selection of a one-line text field, apart from drawing and input devices.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

// Positions are UTF-16 offsets and never fall between the two halves of a surrogate pair.
class EditModel {
 public:
  const std::wstring& text() const { return text_; }
  std::size_t caret() const { return caret_; }
  std::size_t anchor() const { return anchor_; }
  bool has_selection() const { return caret_ != anchor_; }
  std::size_t selection_start() const { return std::min(caret_, anchor_); }
  std::size_t selection_end() const { return std::max(caret_, anchor_); }
  std::wstring_view selected_text() const;

  // Replaces the whole text; the caret goes to the start with nothing selected, as for a new field.
  void SetText(std::wstring_view text);
  // With `extend` the anchor stays and the selection grows or shrinks; without, the selection collapses.
  void MoveTo(std::size_t position, bool extend);
  void MoveLeft(bool extend);
  void MoveRight(bool extend);
  void MoveHome(bool extend) { MoveTo(0, extend); }
  void MoveEnd(bool extend) { MoveTo(text_.size(), extend); }
  void SelectAll();
  // Replaces the selection (or inserts at the caret); the caret ends after the inserted text.
  void Insert(std::wstring_view text);
  void DeleteBackward();  // the selection, else the character before the caret
  void DeleteForward();   // the selection, else the character after the caret

  // What a one-line field takes from pasted text: everything before the first line break or NUL.
  static std::wstring_view FirstLine(std::wstring_view text);

 private:
  std::size_t Snap(std::size_t position) const;
  std::size_t Previous(std::size_t position) const;
  std::size_t Next(std::size_t position) const;
  void EraseSelection();

  std::wstring text_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
};

}  // namespace kit
