// Where the caret positions of a one-line field lie and which of its characters show, from the width
// of each character: pure arithmetic, apart from how a character is measured.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kit {

class EditLayout {
 public:
  // How wide one character is drawn: a UTF-16 unit, or the two units of a surrogate pair.
  using Measure = std::function<float(std::wstring_view character)>;

  // Lays `text` out: the caret before a position lies where the widths of the characters before it
  // add up to; between the two halves of a surrogate pair it lies where the pair starts. Each distinct
  // character is measured once and its width kept for later texts, so the time grows with the text's
  // length, not with its square.
  void Lay(std::wstring_view text, const Measure& measure);
  // Forgets the kept widths, for a new font.
  void Forget() { widths_.clear(); }

  // x of the caret before `position` (the text's end beyond it), from the text's start.
  float x(std::size_t position) const { return positions_[std::min(position, positions_.size() - 1)]; }
  float width() const { return positions_.back(); }
  const std::vector<float>& positions() const { return positions_; }  // one more than the text's units

  // The characters [first, last) that show, wholly or in part, between `left` and `right` of the
  // laid-out text; `first` never falls inside a surrogate pair.
  struct Span {
    std::size_t first, last;
  };
  Span Visible(float left, float right) const;

 private:
  std::unordered_map<char32_t, float> widths_;
  std::vector<float> positions_{0.0f};
};

}  // namespace kit
