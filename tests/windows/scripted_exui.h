// A stand-in for the kit's layered-window services that answers with scripted values and logs every
// call in order. It lets a test give the effect driver what no real kit window has: an element of no
// size, or one too large for any off-screen picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scripted_exui {

struct Script {
  std::int32_t element = 0;  // what the window's element is; 0: not a kit window
  std::int32_t width = 0;    // what that element reports
  std::int32_t height = 0;
  std::int32_t layered = 0;
  std::vector<std::string>* log = nullptr;  // "element", "width", "temporary source set", ...
};

// The script the entry points follow; nothing is answered or logged without one.
void Use(Script* script);

}  // namespace scripted_exui
