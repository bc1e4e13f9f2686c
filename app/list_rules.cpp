#include "app/list_rules.h"

#include "runtime/cp936_text.h"

namespace app {

std::string ListAddition(std::string_view list_text, std::optional<std::uint8_t> last_byte,
                         std::string_view entry) {
  if (rt::FindText(list_text, entry) != -1) return {};
  std::string addition;
  if (last_byte && *last_byte != '\n' && *last_byte != '\r') addition = "\r\n";
  addition += entry;
  return addition;
}

}  // namespace app
