#include "kit/edit_layout.h"

#include <algorithm>

namespace kit {
namespace {

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

void EditLayout::Lay(std::wstring_view text, const Measure& measure) {
  positions_.assign(text.size() + 1, 0.0f);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t units =
        IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
    const char32_t key =
        units == 2 ? 0x10000 + ((text[i] - 0xD800u) << 10) + (text[i + 1] - 0xDC00u) : text[i];
    auto found = widths_.find(key);
    if (found == widths_.end())
      found = widths_.emplace(key, std::max(0.0f, measure(text.substr(i, units)))).first;
    if (units == 2) positions_[i + 1] = positions_[i];
    positions_[i + units] = positions_[i] + found->second;
    i += units;
  }
}

EditLayout::Span EditLayout::Visible(float left, float right) const {
  // The last position at or before `left`, moved back over positions that share its x (the middle of
  // a surrogate pair, or characters without width) to where they start.
  auto first = std::upper_bound(positions_.begin(), positions_.end(), left);
  if (first != positions_.begin()) --first;
  first = std::lower_bound(positions_.begin(), first, *first);
  // The first position at or beyond `right`: the characters before it reach into the stretch.
  const auto last = std::lower_bound(first, positions_.end(), right);
  return {static_cast<std::size_t>(first - positions_.begin()),
          static_cast<std::size_t>(std::min(last, positions_.end() - 1) - positions_.begin())};
}

}  // namespace kit
