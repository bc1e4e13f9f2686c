// The host window: owns the controls, its picture (kit/scene.h), its input (kit/input.h) and how it is
// presented (kit/presenter.h), each control with its placeholder window (kit/placeholder.h); takes over
// the window's messages through the one window procedure below and hands each to the part it concerns;
// and finds a host from its window or its element.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <map>
#include <utility>

#include "kit/controls.h"
#include "kit/handles.h"
#include "kit/input.h"
#include "kit/kit.h"
#include "kit/placeholder.h"
#include "kit/presenter.h"
#include "kit/resources.h"
#include "kit/scene.h"

namespace kit {
namespace gp = Gdiplus;

namespace {

constexpr UINT_PTR kRepaintTimer = 0x4B490000;  // armed while something changed is not yet shown
constexpr UINT_PTR kCaretTimer = 0x4B490001;
constexpr UINT_PTR kAnimationTimerBase = 0x4B4A0000;  // + the picture box's id
constexpr UINT kRepaintIntervalMs = 20;

class HostImpl;

// Every host lives on the GUI thread; these maps are how a window or an element finds its host.
std::map<HWND, HostImpl*>& HostsByWindow() {
  static std::map<HWND, HostImpl*> hosts;
  return hosts;
}
std::map<int, HostImpl*>& HostsByElement() {
  static std::map<int, HostImpl*> hosts;
  return hosts;
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

class HostImpl final : public Host {
 public:
  HostImpl(HWND window, int element, int width, int height)
      : window_(window),
        element_(element),
        width_(width),
        height_(height),
        scene_([this] { ArmRepaint(); }),
        input_(window, width, height, controls_, kCaretTimer),
        presenter_(window, width, height, [this] { return UpToDateScene(); }) {}

  ~HostImpl() override {
    HostsByWindow().erase(window_);
    HostsByElement().erase(element_);
  }

  bool Start(const ControlArgs& skin) {
    // A window without size is still a host, one without a picture: the effect refuses it by its size.
    if (width_ > 0 && height_ > 0 && !scene_.Create(width_, height_)) return false;
    if (skin.settings.id > 0) {
      ControlArgs own = skin;
      own.settings.kind = Kind::WindowSkin;
      own.settings.parent_id = 0;
      own.settings.x = own.settings.y = 0;
      own.settings.width = width_;
      own.settings.height = height_;
      if (!AddControl(own)) return false;
    }
    // The window procedure is replaced, not chained through the common controls' subclassing: comctl32,
    // loaded for that alone, was the costliest library of the start-up under Wine.
    SetLastError(0);
    original_proc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostProc)));
    if (original_proc_ == nullptr && GetLastError() != 0) return false;
    ArmRepaint();  // the first frame
    if (!repaint_armed_) return false;
    input_.set_window_focused(GetFocus() == window_);
    // The frame goes: the whole window becomes client area.
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
  }

  // Undoes Start when a later step failed, before anything else saw the host.
  void Abandon() {
    KillTimer(window_, kRepaintTimer);
    KillTimer(window_, kCaretTimer);
    for (const auto& control : controls_) {
      KillTimer(window_, AnimationTimer(control->id()));
      if (control->placeholder != nullptr) DestroyWindow(control->placeholder);
    }
    if (original_proc_ != nullptr) RestoreWindowProc();
  }

  HWND window() const override { return window_; }

  // The window's own procedure back, the one the host took over from: for messages after the host.
  WNDPROC RestoreWindowProc() {
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_proc_));
    return std::exchange(original_proc_, nullptr);
  }
  int element() const override { return element_; }
  int width() const override { return width_; }
  int height() const override { return height_; }

  bool AddControl(const ControlArgs& args) override {
    const ControlSettings& settings = args.settings;
    if (settings.id <= 0 || controls_.Find(settings.id) != nullptr || settings.width < 0 ||
        settings.height < 0) {
      return false;
    }
    if (settings.kind == Kind::WindowSkin && !controls_.empty()) return false;
    POINT origin{0, 0};
    if (settings.parent_id != 0) {
      const Control* parent = controls_.Find(settings.parent_id);
      if (parent == nullptr || parent->kind() != Kind::ShapeFrame) return false;
      origin = {parent->bounds().left, parent->bounds().top};
    }
    const RECT bounds{origin.x + settings.x, origin.y + settings.y, origin.x + settings.x + settings.width,
                      origin.y + settings.y + settings.height};
    std::unique_ptr<Control> control = MakeControl(args, bounds, scene_.graphics());
    if (control == nullptr || !control->Prepare(fonts_)) return false;
    control->placeholder = CreatePlaceholder(window_, *control, input_);
    if (control->placeholder == nullptr) return false;
    if (auto* picture = dynamic_cast<PictureControl*>(control.get()); picture && picture->frame_count() > 1) {
      if (SetTimer(window_, AnimationTimer(settings.id), static_cast<UINT>(picture->active_delay_ms()),
                   nullptr) == 0) {
        DestroyWindow(control->placeholder);
        return false;
      }
    }
    control->set_dirty_areas(&scene_);
    control->Invalidate();
    controls_.Add(std::move(control));
    return true;
  }

  HWND Placeholder(int id) const override {
    const Control* control = controls_.Find(id);
    return control != nullptr ? control->placeholder : nullptr;
  }

  std::wstring Text(int id) const override {
    const Control* control = controls_.Find(id);
    return control != nullptr ? control->text() : std::wstring{};
  }

  bool SetText(int id, std::wstring_view text) override {
    Control* control = controls_.Find(id);
    if (control == nullptr) return false;
    control->SetText(text);
    control->SyncPlaceholder();
    return true;
  }

  HDC scene_dc() override { return UpToDateScene(); }
  gp::GpGraphics* scene_graphics() override {
    UpToDateScene();
    return scene_.graphics();
  }
  HBITMAP scene_dib() override {
    UpToDateScene();
    return scene_.dib();
  }

  bool layered() const override { return presenter_.layered(); }
  void SetTemporarySource(HDC dc) override { presenter_.SetTemporarySource(dc); }
  void Push() override { presenter_.Push(); }
  void SetLayered(bool on) override { presenter_.SetLayered(on); }
  void set_opacity(std::uint8_t opacity) override { presenter_.set_opacity(opacity); }
  void set_corner_radius(int radius) override { presenter_.set_corner_radius(radius); }
  void SetPushObserver(std::function<void(HDC)> observer) override {
    presenter_.SetPushObserver(std::move(observer));
  }

  int ActiveFrame(int picture_box_id) const override {
    const auto* picture = controls_.Find<PictureControl>(picture_box_id);
    return picture != nullptr ? picture->active_frame() : -1;
  }

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_NCCALCSIZE:
        return 0;  // no frame: the client area is the whole window
      case WM_NCHITTEST:
        return HTCLIENT;
      case WM_ERASEBKGND:
        return 1;  // the picture covers everything
      case WM_PAINT:
        presenter_.Paint();
        return 0;
      case WM_TIMER:
        if (OnTimer(wparam)) return 0;
        break;
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        input_.OnFocusChanged(message == WM_SETFOCUS);
        break;
      case WM_MOUSEMOVE:
        input_.OnMouseMove(PointFrom(lparam));
        return 0;
      case WM_MOUSELEAVE:
        input_.OnMouseLeave();
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        input_.OnLeftButtonDown(PointFrom(lparam));
        return 0;
      case WM_LBUTTONUP: {
        const std::function<void()> on_click = input_.OnLeftButtonUp(PointFrom(lparam));
        // Last thing done for this message: the handler may pump messages or destroy the window.
        if (on_click) on_click();
        return 0;
      }
      case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lparam) != window_) input_.OnCaptureLost();
        break;
      case WM_SETCURSOR:
        if (LOWORD(lparam) == HTCLIENT && input_.OverEditBox()) {
          SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
          return TRUE;
        }
        break;
      case WM_KEYDOWN:
      case WM_CHAR:
      case WM_COPY:
      case WM_CUT:
      case WM_PASTE:
      case WM_CLEAR:
        if (input_.OnFocusedEditInput(message, wparam)) return 0;
        break;
      default:
        break;
    }
    return CallWindowProcW(original_proc_, window_, message, wparam, lparam);
  }

 private:
  static POINT PointFrom(LPARAM lparam) { return {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }
  static UINT_PTR AnimationTimer(int id) { return kAnimationTimerBase + static_cast<UINT_PTR>(id); }

  // The repaint timer runs only while something changed waits to be drawn or shown: an unchanged
  // window does not wake up. A timer that cannot be set leaves the change for the next one to show.
  void ArmRepaint() {
    if (!repaint_armed_) repaint_armed_ = SetTimer(window_, kRepaintTimer, kRepaintIntervalMs, nullptr) != 0;
  }

  // Draws what changed into the picture; what it drew waits in unshown_ for the screen.
  void Render() {
    const RECT drawn = scene_.Render(controls_, input_.window_focused(), input_.CaretPhaseOn());
    UnionRect(&unshown_, &unshown_, &drawn);
  }

  // The window's own picture as the screen should show it now. What it draws outside a repaint (for the
  // window effect, for WM_PAINT) the next repaint shows.
  HDC UpToDateScene() {
    Render();
    if (IsRectEmpty(&unshown_) == FALSE) ArmRepaint();
    return scene_.dc();
  }

  void OnRepaintTimer() {
    KillTimer(window_, kRepaintTimer);
    repaint_armed_ = false;
    Render();
    if (IsRectEmpty(&unshown_) != FALSE) return;
    // Whoever takes a temporary source away shows the whole picture again (the window effect pushes
    // or repaints it all), so what was drawn meanwhile needs no showing of its own.
    presenter_.PushArea(std::exchange(unshown_, RECT{}));
  }

  bool OnTimer(WPARAM timer) {
    if (timer == kRepaintTimer) {
      OnRepaintTimer();
      return true;
    }
    if (timer == kCaretTimer) {
      input_.OnCaretTimer();
      return true;
    }
    if (timer <= kAnimationTimerBase) return false;
    auto* picture = controls_.Find<PictureControl>(static_cast<int>(timer - kAnimationTimerBase));
    if (picture == nullptr || picture->frame_count() < 2) return false;
    picture->Advance();
    // Re-arming with the same id replaces the timer: each frame gets its own delay.
    SetTimer(window_, timer, static_cast<UINT>(picture->active_delay_ms()), nullptr);
    return true;
  }

  HWND window_;
  int element_;
  int width_, height_;
  Scene scene_;
  FontCache fonts_;
  ControlList controls_;
  Input input_;
  Presenter presenter_;
  RECT unshown_{};  // drawn into the picture since the screen last showed it
  bool repaint_armed_ = false;
  WNDPROC original_proc_ = nullptr;  // the window's procedure before the host took it over
};

// The one window procedure of a host: finds the host from its window, frees it with the window, and
// lets no exception cross into Windows.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = static_cast<HostImpl*>(Host::From(window));
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);  // never taken over
  if (message == WM_NCDESTROY) {
    const WNDPROC original = self->RestoreWindowProc();
    delete self;
    return CallWindowProcW(original, window, message, wparam, lparam);
  }
  try {
    return self->Handle(message, wparam, lparam);
  } catch (...) {
    // Nothing may unwind through the system's dispatcher; the message counts as handled.
    return 0;
  }
}

}  // namespace

Host* Host::Attach(HWND window, const ControlArgs& skin) {
  static int next_element = 1;
  if (!IsWindow(window) || HostsByWindow().count(window) != 0 || !EnsureGdiplus()) return nullptr;
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return nullptr;
  auto host = std::make_unique<HostImpl>(window, next_element, std::max(0L, rect.right - rect.left),
                                         std::max(0L, rect.bottom - rect.top));
  HostsByWindow()[window] = host.get();
  HostsByElement()[next_element] = host.get();
  ++next_element;
  if (!host->Start(skin)) {
    host->Abandon();
    return nullptr;
  }
  return host.release();
}

Host* Host::From(HWND window) {
  const auto it = HostsByWindow().find(window);
  return it != HostsByWindow().end() ? it->second : nullptr;
}

Host* Host::FromElement(int element) {
  if (element <= 0) return nullptr;
  const auto it = HostsByElement().find(element);
  return it != HostsByElement().end() ? it->second : nullptr;
}

}  // namespace kit
