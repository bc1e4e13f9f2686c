// The main window as data: its settings and its fifteen controls.
#pragma once

#include "runtime/window_template.h"

namespace app {

// The controls by their role; the values are their ids (their placeholders' child ids), numbered in
// creation order. The form's table keeps each one's name in the window's designer.
enum class Unit : int {
  WindowSkin = 1,  // makes the window the kit's host and clears its picture
  TitleBar,        // frame of the title row
  TitleLabel,      // the title, and the short notices shown in its place
  ExitButton,
  MinimiseButton,
  TitleAnimation,  // the animated picture in the title row's left corner
  TitlePicture,    // the still picture inside it
  NoticePanel,     // frame of the notice and the two action buttons
  ModifyButton,
  NoticeLabel,
  FolderPanel,  // frame of the folder row
  BrowseButton,
  FolderField,  // the game folder, read-only for the user
  FolderLabel,
  RestoreButton,
};

constexpr int Id(Unit unit) { return static_cast<int>(unit); }

extern const rt::WindowTemplate kMainWindow;

}  // namespace app
