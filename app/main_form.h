// The main window as data: its settings and its fifteen controls.
#pragma once

#include "runtime/window_template.h"

namespace app {

// The controls, named as in the window's template; the values are their ids (their placeholders' child
// ids), numbered in creation order.
enum class Unit : int {
  窗口EX1 = 1,
  外形框EX1,
  标签EX1,
  超级按钮_退出,
  超级按钮_最小化,
  图片框EX1,
  图片框EX2,
  外形框EX2,
  按钮_修改,
  标签EX2,
  外形框EX3,
  按钮_目录,
  编辑框EX1,
  标签EX3,
  按钮_还原,
};

constexpr int Id(Unit unit) { return static_cast<int>(unit); }

extern const rt::WindowTemplate kMainWindow;

}  // namespace app
