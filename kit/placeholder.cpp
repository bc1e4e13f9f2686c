/*
 * Makes the hidden child window that stands for a control, registering its window class once per
 * process. Edit messages sent to it go to the host's Input, which the window finds through its
 * user data, with the control named by its child id; what Input does not claim goes to the default
 * procedure.
 */
#include "kit/placeholder.h"

namespace kit {
namespace {

constexpr wchar_t kPlaceholderClass[] = L"QuendrixKitControl";

LRESULT CALLBACK PlaceholderProc(HWND placeholder, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_COPY:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR: {
      // Null until CreatePlaceholder stores the pointer after creation, so messages that come
      // before that take the default path.
      auto* input = reinterpret_cast<Input*>(GetWindowLongPtrW(placeholder, GWLP_USERDATA));
      try {
        if (input != nullptr && input->OnPlaceholderInput(GetDlgCtrlID(placeholder), message, wparam))
          return 0;
      } catch (...) {
        return 0;  // nothing may unwind through the system's dispatcher
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcW(placeholder, message, wparam, lparam);
}

bool RegisterPlaceholderClass() {
  static const bool registered = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = PlaceholderProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kPlaceholderClass;
    // A class already registered under this name counts as success.
    return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

}  // namespace

HWND CreatePlaceholder(HWND host_window, const Control& control, Input& input) {
  if (!RegisterPlaceholderClass()) return nullptr;
  const RECT& bounds = control.bounds();
  const HWND placeholder = CreateWindowExW(
      0, kPlaceholderClass, control.PublicText().c_str(), WS_CHILD, bounds.left, bounds.top,
      bounds.right - bounds.left, bounds.bottom - bounds.top, host_window,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id())), GetModuleHandleW(nullptr), nullptr);
  if (placeholder != nullptr)
    SetWindowLongPtrW(placeholder, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&input));
  return placeholder;
}

}  // namespace kit
