// What RuntimeInit checks of a window template before anything is built from it.
#pragma once

#include "runtime/runtime.h"

namespace rt {

// Whether a window can be built from the template: a class name and a size; units with distinct ids
// above 0, the window skin first and only there, each parent a frame made before it; and every picture
// present as a resource.
bool IsSoundTemplate(const WindowTemplate& layout);

}  // namespace rt
