/*
 * Finds where code page 936 text ends and where a part occurs in it, stepping one or two bytes per
 * character so a second byte is never taken as a terminator or a match start; Cp936TextEnd carries
 * one flag between Feed calls, and Cp936TextLength feeds everything at once.
 */
#include "runtime/cp936_text.h"

#include <cstring>

namespace rt {
namespace {

bool IsLeadByte(std::uint8_t byte) { return byte >= 0x80; }
bool IsTerminator(std::uint8_t byte) { return byte == 0x00 || byte == 0x1A; }

}  // namespace

std::optional<std::size_t> Cp936TextEnd::Feed(std::span<const std::uint8_t> chunk) {
  std::size_t i = 0;
  // The first byte is the trail of the previous chunk's lead byte, so it is skipped even when it
  // is 0x00 or 0x1A.
  if (trail_pending_ && !chunk.empty()) {
    trail_pending_ = false;
    i = 1;
  }
  while (i < chunk.size()) {
    const std::uint8_t byte = chunk[i];
    if (IsTerminator(byte)) return i;
    if (IsLeadByte(byte)) {
      if (i + 1 == chunk.size()) {
        trail_pending_ = true;
        return std::nullopt;
      }
      i += 2;
    } else {
      ++i;
    }
  }
  return std::nullopt;
}

std::size_t Cp936TextLength(std::span<const std::uint8_t> bytes) {
  Cp936TextEnd end;
  return end.Feed(bytes).value_or(bytes.size());
}

int FindText(std::string_view text, std::string_view part) {
  if (part.empty() || part.size() > text.size()) return -1;
  const auto width_at = [&](std::size_t i) -> std::size_t {
    // A lead byte that is the text's last byte counts as one byte wide.
    return IsLeadByte(static_cast<std::uint8_t>(text[i])) && i + 1 < text.size() ? 2 : 1;
  };
  for (std::size_t start = 0; start + part.size() <= text.size(); start += width_at(start)) {
    if (std::memcmp(text.data() + start, part.data(), part.size()) != 0) continue;
    // A part that ends in a lone lead byte would cut the text's character in two there.
    std::size_t end = start;
    while (end < start + part.size()) end += width_at(end);
    // For text B0 A1 41 and part B0, the bytes match at 0 but the end steps to 2, so there is no
    // match there.
    if (end == start + part.size()) return static_cast<int>(start) + 1;
  }
  return -1;
}

}  // namespace rt
