// Byte rules for the game's own text files, which are code page 936: a byte of 0x80 or more starts a
// two-byte character and takes the byte after it along, so that byte is never seen on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace rt {

// Finds where a text ends: at the first NUL or 0x1A byte that is not the second byte of a two-byte
// character. Fed chunk by chunk, so a file can be scanned without reading it whole; a character split
// across two chunks is followed.
class Cp936TextEnd {
 public:
  // The offset within `chunk` of the byte that ends the text, or nullopt when the chunk holds none.
  std::optional<std::size_t> Feed(std::span<const std::uint8_t> chunk);

 private:
  bool trail_pending_ = false;  // the previous chunk ended with a lead byte
};

// The length of the text at the start of `bytes`: up to the first terminator, else all of it.
std::size_t Cp936TextLength(std::span<const std::uint8_t> bytes);

// The 1-based byte position of the first occurrence of `part` in `text` that starts and ends on a
// character boundary, bytes compared exactly; -1 when there is none or `part` is empty. The runtime's
// FindText: pure, so it is here, and runtime.h offers it from here.
int FindText(std::string_view text, std::string_view part);

}  // namespace rt
