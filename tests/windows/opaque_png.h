// An opaque picture with a few blocks of colour, encoded as PNG, for kit windows in tests and samples
// (the kit clears a window's picture to transparent, and the effect's frames are judged by their alpha).
#pragma once

#include <cstdint>
#include <vector>

namespace effect_test {

// Starts GDI+ for the process when needed; empty on failure.
std::vector<std::uint8_t> OpaquePng(int width, int height);

}  // namespace effect_test
