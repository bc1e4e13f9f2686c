// How Modify adds the archive's name to the game's archive list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The bytes to append to the list, given the text read from it (up to its first NUL or 0x1A) and the
// last byte of the whole file (nullopt for an empty file). Empty when the name is listed already,
// anywhere and in any context, with exactly this letter case. The name starts a line of its own: after
// a final LF it comes alone, after a final lone CR an LF comes first, after any other last byte CR LF.
std::string ListAddition(std::string_view list_text, std::optional<std::uint8_t> last_byte,
                         std::string_view entry);

}  // namespace app
