/*
 * Keeps a one-line text with a caret and an anchor, both UTF-16 offsets, where the selection is
 * the range between them. Every move goes through Snap, so no position splits a surrogate pair.
 * Every edit ends in EraseSelection: Insert erases first and then inserts at the caret, while the
 * deletes first widen an empty selection by one character.
 */
#include "kit/edit_model.h"

namespace kit {
namespace {

bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::wstring_view EditModel::selected_text() const {
  return std::wstring_view(text_).substr(selection_start(), selection_end() - selection_start());
}

void EditModel::SetText(std::wstring_view text) {
  text_.assign(text);
  caret_ = anchor_ = 0;
}

std::size_t EditModel::Snap(std::size_t position) const {
  position = std::min(position, text_.size());
  // A position on a low surrogate moves back onto its high half: in "a" plus a pair (size 3), 2
  // becomes 1.
  if (position > 0 && position < text_.size() && IsLowSurrogate(text_[position])) --position;
  return position;
}

std::size_t EditModel::Previous(std::size_t position) const { return position == 0 ? 0 : Snap(position - 1); }

std::size_t EditModel::Next(std::size_t position) const {
  if (position >= text_.size()) return text_.size();
  ++position;
  // In that example, Next from 1 skips both halves and lands on 3.
  if (position < text_.size() && IsLowSurrogate(text_[position])) ++position;
  return position;
}

void EditModel::MoveTo(std::size_t position, bool extend) {
  caret_ = Snap(position);
  if (!extend) anchor_ = caret_;
}

void EditModel::MoveLeft(bool extend) {
  if (has_selection() && !extend) {
    MoveTo(selection_start(), false);
    return;
  }
  MoveTo(Previous(caret_), extend);
}

void EditModel::MoveRight(bool extend) {
  if (has_selection() && !extend) {
    MoveTo(selection_end(), false);
    return;
  }
  MoveTo(Next(caret_), extend);
}

void EditModel::SelectAll() {
  anchor_ = 0;
  caret_ = text_.size();
}

void EditModel::EraseSelection() {
  const std::size_t start = selection_start();
  text_.erase(start, selection_end() - start);
  caret_ = anchor_ = start;
}

void EditModel::Insert(std::wstring_view text) {
  EraseSelection();
  text_.insert(caret_, text);
  caret_ = anchor_ = caret_ + text.size();
}

void EditModel::DeleteBackward() {
  // With no selection, the anchor goes one character back, so the erase removes it; at 0 nothing
  // is erased.
  if (!has_selection()) anchor_ = Previous(caret_);
  EraseSelection();
}

void EditModel::DeleteForward() {
  if (!has_selection()) anchor_ = Next(caret_);
  EraseSelection();
}

std::wstring_view EditModel::FirstLine(std::wstring_view text) {
  // The view is three units long so that it holds the NUL; find gives npos when none is present,
  // and the min then keeps the whole text.
  return text.substr(0, std::min(text.size(), text.find_first_of(std::wstring_view(L"\r\n\0", 3))));
}

}  // namespace kit
