#include "app/list_rules.h"

#include "runtime/cp936_text.h"

namespace app {

std::string ListAddition(std::string_view list_text, std::optional<std::uint8_t> last_byte,
                         std::string_view entry) {
  if (rt::FindText(list_text, entry) != -1) return {};
  // The name goes on a line of its own for a reader that splits lines at CR LF or at LF alone: a final
  // CR alone gets its LF, a last line without any line end gets CR LF.
  std::string addition;
  if (last_byte == '\r') {
    addition = "\n";
  } else if (last_byte && *last_byte != '\n') {
    addition = "\r\n";
  }
  addition += entry;
  return addition;
}

}  // namespace app
