// Windows built from templates: start-up, the window procedure, the message loop, handles and the
// properties the program reads and writes.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "kit/kit.h"
#include "runtime/fatal.h"
#include "runtime/runtime.h"
#include "assets/carried.h"
#include "runtime/template_check.h"
#include "runtime/utf16.h"

namespace rt {
namespace {

struct LoadedWindow {
  const WindowTemplate* layout = nullptr;
  HWND window = nullptr;
  kit::Host* host = nullptr;  // owned by the kit, which frees it with the window
  Position position = Position::Normal;
  bool alive = true;  // false from WM_DESTROY on
};

struct Windows {
  std::vector<std::shared_ptr<LoadedWindow>> loaded;
  std::set<std::wstring> registered_classes;
  bool loop_running = false;
};

Windows& State() {
  static Windows state;
  return state;
}

LoadedWindow* Find(const WindowTemplate& layout) {
  for (const auto& window : State().loaded) {
    if (window->layout == &layout && window->alive) return window.get();
  }
  return nullptr;
}

bool AnyWindowAlive() {
  return std::any_of(State().loaded.begin(), State().loaded.end(), [](const auto& w) { return w->alive; });
}

void Forget(const LoadedWindow* gone) {
  std::erase_if(State().loaded, [gone](const auto& w) { return w.get() == gone; });
}

const UnitTemplate* FindUnit(const WindowTemplate& layout, int id) {
  for (const UnitTemplate& unit : layout.units) {
    if (unit.control.id == id) return &unit;
  }
  return nullptr;
}

// A handler runs to its end; an exception it lets out ends the program with the fatal error box
// rather than unwinding through Windows.
void Invoke(Handler handler) {
  if (!handler) return;
  try {
    handler();
  } catch (const std::exception& e) {
    FatalError(e.what());
  } catch (...) {
    FatalError("未知异常");
  }
}

void ShowAsPosition(HWND window, Position position) {
  switch (position) {
    case Position::Minimised:
      ShowWindow(window, SW_MINIMIZE);
      break;
    case Position::Maximised:
      ShowWindow(window, SW_SHOWMAXIMIZED);
      break;
    default:  // normal, or centred: it was placed centred when it was made
      ShowWindow(window, SW_SHOWNORMAL);
      break;
  }
}

LRESULT Handle(LoadedWindow& self, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_KEYDOWN:
      if (w == VK_ESCAPE && self.layout->escape_closes && GetKeyState(VK_CONTROL) >= 0 &&
          GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0) {
        // Posted, not sent: whoever passed the key on is not destroyed under its own feet.
        PostMessageW(self.window, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_DESTROY:
      self.alive = false;
      if (State().loop_running && !AnyWindowAlive()) PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(self.window, message, w, l);
}

// The one window procedure of the runtime's windows: finds the window's state in its extra bytes and
// lets no exception cross into Windows.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* created = static_cast<LoadedWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    created->window = hwnd;
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(created));
  }
  auto* self = reinterpret_cast<LoadedWindow*>(GetWindowLongPtrW(hwnd, 0));
  if (!self) return DefWindowProcW(hwnd, message, w, l);
  LRESULT result = 0;
  try {
    result = Handle(*self, message, w, l);
  } catch (const std::exception& e) {
    FatalError(e.what());
  } catch (...) {
    FatalError("未知异常");
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, 0, 0);
    Forget(self);
  }
  return result;
}

bool RegisterWindowClass(const std::wstring& name) {
  if (State().registered_classes.contains(name)) return true;
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  // No CS_DBLCLKS: two quick clicks are two clicks.
  cls.lpfnWndProc = &WindowProc;
  cls.cbWndExtra = sizeof(LONG_PTR);
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = name.c_str();
  if (!RegisterClassExW(&cls)) return false;
  State().registered_classes.insert(name);
  return true;
}

// The kit's arguments for a unit: its settings as they stand, its text widened, its pictures found
// among the carried resources and its handler run the runtime's way.
kit::ControlArgs ToControlArgs(const UnitTemplate& unit, std::wstring_view text) {
  kit::ControlArgs args{.settings = unit.control, .text = text};
  for (std::size_t i = 0; i < args.pictures.size(); ++i) {
    if (unit.pictures[i] != 0) args.pictures[i] = CarriedResource(unit.pictures[i]);
  }
  if (unit.on_click) args.on_click = [handler = unit.on_click] { Invoke(handler); };
  return args;
}

// Makes the window a host of the kit through its skin unit, then adds the other units in order.
bool CreateUnits(LoadedWindow& window) {
  const auto units = window.layout->units;
  if (units.empty()) return true;
  const std::wstring skin_text = Widen(units[0].text);
  window.host = kit::Host::Attach(window.window, ToControlArgs(units[0], skin_text));
  if (!window.host) return false;
  for (const UnitTemplate& unit : units.subspan(1)) {
    const std::wstring text = Widen(unit.text);
    if (!window.host->AddControl(ToControlArgs(unit, text))) return false;
  }
  return true;
}

LoadedWindow& LoadedOrFatal(const WindowTemplate& layout, std::string_view message) {
  LoadedWindow* window = Find(layout);
  if (!window) FatalError(message);
  return *window;
}

}  // namespace

bool IsSoundTemplate(const WindowTemplate& layout) {
  if (!layout.class_name || !*layout.class_name || !layout.caption || layout.width <= 0 ||
      layout.height <= 0 || layout.position < Position::Normal || layout.position > Position::Maximised) {
    return false;
  }
  std::set<int> ids, frames;
  for (std::size_t i = 0; i < layout.units.size(); ++i) {
    const UnitTemplate& unit = layout.units[i];
    const kit::ControlSettings& control = unit.control;
    // The window skin makes the window a host for all the others: it comes first, and only once.
    if ((control.kind == kit::Kind::WindowSkin) != (i == 0)) return false;
    if (control.kind < kit::Kind::WindowSkin || control.kind > kit::Kind::SuperButton) return false;
    if (control.id <= 0 || !ids.insert(control.id).second || !unit.name || !unit.text) return false;
    if (control.width < 0 || control.height < 0 || control.font.size_px < 0) return false;
    // A frame made before it.
    if (control.parent_id != 0 && !frames.contains(control.parent_id)) return false;
    if (control.kind == kit::Kind::ShapeFrame) frames.insert(control.id);
    for (const int picture : unit.pictures) {
      if (picture != 0 && CarriedResource(picture).empty()) return false;
    }
  }
  return true;
}

void RuntimeInit(const WindowTemplate& start_window) {
  // Relative paths are taken from the program's own folder, wherever it was started from.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) break;
    if (length < path.size()) {
      path.resize(length);
      const std::size_t slash = path.find_last_of(L"\\/");
      // Should it fail, relative paths stay with the folder the program was started from: nothing better.
      if (slash != std::wstring::npos) SetCurrentDirectoryW(path.substr(0, slash + 1).c_str());
      break;
    }
    path.resize(path.size() * 2);
  }
  if (!IsSoundTemplate(start_window)) FatalError(kTemplateDataError);
}

void LoadStartWindow(const WindowTemplate& layout) {
  if (Find(layout)) return;
  const std::wstring class_name = Widen(layout.class_name);
  if (!RegisterWindowClass(class_name)) FatalError(kStartWindowError);

  auto loaded = std::make_shared<LoadedWindow>();
  loaded->layout = &layout;
  loaded->position = layout.position;
  State().loaded.push_back(loaded);

  // No frame and no caption bar; no owner, so the taskbar shows it; placed centred on the primary
  // screen, the quotients truncated toward zero; hidden until its start-up is over.
  DWORD style = WS_POPUP;
  if (layout.minimize_box) style |= WS_MINIMIZEBOX;
  if (layout.maximize_box) style |= WS_MAXIMIZEBOX;
  if (layout.system_menu) style |= WS_SYSMENU;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - layout.width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - layout.height) / 2;
  const HWND window = CreateWindowExW(layout.topmost ? WS_EX_TOPMOST : 0, class_name.c_str(),
                                      Widen(layout.caption).c_str(), style, x, y, layout.width, layout.height,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), loaded.get());
  if (!window) {
    Forget(loaded.get());
    FatalError(kStartWindowError);
  }
  if (!CreateUnits(*loaded)) {
    DestroyWindow(window);
    FatalError(kStartWindowError);
  }

  Invoke(layout.on_created);
  // The handler may have closed the window (Esc during its animation): then there is nothing to show.
  if (loaded->alive && layout.visible) ShowAsPosition(window, loaded->position);
}

int RunMessageLoop() {
  if (!AnyWindowAlive()) return 0;
  State().loop_running = true;
  MSG msg{};
  BOOL got;
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  State().loop_running = false;
  return got == 0 ? static_cast<int>(msg.wParam) : 0;
}

bool IsWindowLoaded(const WindowTemplate& window) { return Find(window) != nullptr; }

HWND GetWindowHandle(const WindowTemplate& layout, int unit) {
  LoadedWindow& window = LoadedOrFatal(layout, kNoSuchUnitError);
  if (unit == kWindowItself) return window.window;
  const UnitTemplate* found = FindUnit(layout, unit);
  if (!found) FatalError(kNoSuchUnitError);
  HWND handle = nullptr;
  if (window.host) handle = window.host->Placeholder(unit);
  // The skin makes the window itself its control.
  if (!handle && found->control.kind == kit::Kind::WindowSkin) handle = window.window;
  if (!handle) FatalError(kNoSuchUnitError);
  return handle;
}

PropertyValue ReadUnitProperty(const WindowTemplate& layout, int unit, Property property) {
  LoadedWindow& window = LoadedOrFatal(layout, kWindowNotLoadedError);
  if (unit == kWindowItself) {
    if (property == Property::Position) return static_cast<std::int32_t>(window.position);
    const int length = GetWindowTextLengthW(window.window);
    std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(GetWindowTextW(window.window, caption.data(), length + 1)));
    return Narrow(caption);
  }
  if (!FindUnit(layout, unit)) FatalError(kNoSuchUnitError);
  if (property != Property::Text) return std::int32_t{0};  // a control has no position of its own
  if (!window.host) FatalError(kNoSuchUnitError);
  return Narrow(window.host->Text(unit));
}

void WriteUnitProperty(const WindowTemplate& layout, int unit, Property property,
                       const PropertyValue& value) {
  LoadedWindow& window = LoadedOrFatal(layout, kWindowNotLoadedError);
  if (unit == kWindowItself) {
    if (property == Property::Position) {
      const auto* position = std::get_if<std::int32_t>(&value);
      if (!position) return;
      window.position = static_cast<Position>(*position);
      // A hidden window only keeps the value; it counts when the window is shown.
      if (IsWindowVisible(window.window)) ShowAsPosition(window.window, window.position);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      SetWindowTextW(window.window, Widen(*text).c_str());
    }
    return;
  }
  if (!FindUnit(layout, unit)) FatalError(kNoSuchUnitError);
  const auto* text = std::get_if<std::string>(&value);
  if (property != Property::Text || !text) return;  // a control has no position of its own
  if (!window.host) FatalError(kNoSuchUnitError);
  window.host->SetText(unit, Widen(*text));
}

}  // namespace rt
