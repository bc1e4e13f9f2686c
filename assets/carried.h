// The bytes that the program carries inside itself: RCDATA resources under the ids of resource_ids.h.
#pragma once

#include <cstdint>
#include <span>

#include "assets/resource_ids.h"

// The RCDATA resource `id` of the module this code is linked into, valid for the module's life; empty
// when there is no such resource.
std::span<const std::uint8_t> CarriedResource(int id);
