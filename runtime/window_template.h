// A window as data: the settings of a window and its controls, from which the runtime builds it.
#pragma once

#include <cstdint>
#include <span>

namespace rt {

enum class UnitKind { WindowSkin, ShapeFrame, PictureBox, Label, EditBox, Button, SuperButton };

using Handler = void (*)();

struct UnitFont {
  const char* face = nullptr;  // UTF-8; nullptr: the kit's stock font no. 3
  int size_px = 0;
  bool bold = false;
};

struct UnitTemplate {
  int id = 0;                 // > 0, unique in the window
  const char* name = "";      // the control's name, UTF-8
  UnitKind kind = UnitKind::Label;
  int parent = 0;             // 0: the window's client area; else a ShapeFrame's id
  int x = 0, y = 0, width = 0, height = 0;  // from the parent's top-left corner
  const char* text = "";      // UTF-8
  UnitFont font{};
  std::uint32_t text_colour = 0xFF000000;  // ARGB
  int pictures[3] = {0, 0, 0};             // RCDATA resource ids; 0: none
  Handler on_click = nullptr;
  int input_mode = 0;                      // edit box: 1 read-only, 2 password
  std::uint32_t caret_colour = 0xFF000000;
  std::uint32_t selection_colour = 0x3C0088FF;
  int border_kind = 3;                     // window skin
};

struct WindowTemplate {
  const char* class_name = "";  // UTF-8
  const char* caption = "";     // UTF-8
  int width = 0, height = 0;
  int position = 0;             // property 18: 0 normal, 1 centred, 2 minimised, 3 maximised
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
