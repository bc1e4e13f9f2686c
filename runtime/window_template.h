// A window as data: the settings of a window and its controls, from which the runtime builds it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "kit/kit.h"

namespace rt {

using Handler = void (*)();

// How a window shows: its template's setting, and the value of its position property.
enum class Position : std::int32_t {
  Normal = 0,
  Centred = 1,  // shown as Normal: every window is placed centred when it is made
  Minimised = 2,
  Maximised = 3,
};

// A control of the window: the kit's own description of it, and what only a template holds.
struct UnitTemplate {
  const char* name = "";          // the control's name in the window's designer, UTF-8
  kit::ControlSettings control;   // its id (> 0, unique in the window) is the unit's
  const char* text = "";          // UTF-8
  std::array<int, 3> pictures{};  // RCDATA resource ids, as the kit's pictures; 0: none
  Handler on_click = nullptr;
};

struct WindowTemplate {
  const char* class_name = "";  // UTF-8
  const char* caption = "";     // UTF-8
  int width = 0, height = 0;
  Position position = Position::Normal;
  bool visible = true;
  bool topmost = false;
  bool minimize_box = false;
  bool maximize_box = false;
  bool system_menu = false;
  bool escape_closes = false;
  Handler on_created = nullptr;
  std::span<const UnitTemplate> units;  // in creation order
};

}  // namespace rt
