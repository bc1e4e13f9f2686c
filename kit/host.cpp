// The host window: owns the controls and the scene picture, takes over the window's messages,
// and presents the picture (painted when the window is normal, pushed when it is layered).
#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>

#include <algorithm>
#include <map>

#include "kit/controls.h"
#include "kit/dib.h"
#include "kit/handles.h"
#include "kit/kit.h"
#include "kit/resources.h"

namespace kit {
namespace gp = Gdiplus;
namespace flat = Gdiplus::DllExports;

namespace {

constexpr UINT_PTR kSubclassId = 0x4B495401;
constexpr UINT_PTR kRepaintTimer = 0x4B490000;
constexpr UINT_PTR kAnimationTimerBase = 0x4B4A0000;  // + the picture box's id
constexpr UINT kRepaintIntervalMs = 20;
// What border kind 3 fills the picture with before the controls: white, fully transparent. Written as
// this exact value (not premultiplied to 0), so uncovered pixels show white whether blitted or pushed.
constexpr std::uint32_t kClearPixel = 0x00FFFFFF;
constexpr wchar_t kPlaceholderClass[] = L"QuendrixKitControl";

// The window's own picture: a top-down 32-bit DIB section in a memory DC, with GDI+ drawing straight
// into its bits as premultiplied ARGB so that the alpha bytes are real.
class Scene {
 public:
  bool Create(int width, int height) {
    dc_.reset(CreateCompatibleDC(nullptr));
    if (!dc_) return false;
    void* bits = nullptr;
    dib_ = CreateDib32(dc_.get(), width, height, RowOrder::TopDown, &bits);
    if (!dib_ || bits == nullptr) return false;
    bits_ = static_cast<std::uint32_t*>(bits);
    select_ = SelectGuard(dc_.get(), dib_.get());
    if (!select_.ok()) return false;
    if (flat::GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppPARGB,
                                        static_cast<BYTE*>(bits), bitmap_.put()) != gp::Ok) {
      return false;
    }
    if (flat::GdipGetImageGraphicsContext(bitmap_.get(), graphics_.put()) != gp::Ok) return false;
    pixels_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return true;
  }
  HDC dc() const { return dc_.get(); }
  HBITMAP dib() const { return dib_.get(); }
  gp::GpGraphics* graphics() const { return graphics_.get(); }
  std::uint32_t* bits() const { return bits_; }
  std::size_t pixels() const { return pixels_; }

 private:
  // Declaration order is release order reversed: graphics, bitmap, DIB back out of the DC, DIB, DC.
  unique_hdc dc_;
  unique_hbitmap dib_;
  SelectGuard select_;
  unique_gp_bitmap bitmap_;
  unique_gp_graphics graphics_;
  std::uint32_t* bits_ = nullptr;
  std::size_t pixels_ = 0;
};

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

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR host);
LRESULT CALLBACK PlaceholderProc(HWND placeholder, UINT message, WPARAM wparam, LPARAM lparam);

bool RegisterPlaceholderClass() {
  static const bool registered = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = PlaceholderProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kPlaceholderClass;
    return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

class HostImpl final : public Host {
 public:
  HostImpl(HWND window, int element, int width, int height)
      : window_(window), element_(element), width_(width), height_(height) {}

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
    if (!SetWindowSubclass(window_, HostProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) return false;
    subclassed_ = true;
    if (SetTimer(window_, kRepaintTimer, kRepaintIntervalMs, nullptr) == 0) return false;
    window_focused_ = GetFocus() == window_;
    // The frame goes: the whole window becomes client area.
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
  }

  // Undoes Start when a later step failed, before anything else saw the host.
  void Abandon() {
    KillTimer(window_, kRepaintTimer);
    for (const auto& control : controls_) {
      KillTimer(window_, kAnimationTimerBase + static_cast<UINT_PTR>(control->id()));
      if (control->placeholder != nullptr) DestroyWindow(control->placeholder);
    }
    if (subclassed_) RemoveWindowSubclass(window_, HostProc, kSubclassId);
  }

  HWND window() const override { return window_; }
  int element() const override { return element_; }
  int width() const override { return width_; }
  int height() const override { return height_; }

  bool AddControl(const ControlArgs& args) override {
    const ControlSettings& settings = args.settings;
    if (settings.id <= 0 || Find(settings.id) != nullptr || settings.width < 0 || settings.height < 0) {
      return false;
    }
    if (settings.kind == Kind::WindowSkin && !controls_.empty()) return false;
    POINT origin{0, 0};
    if (settings.parent_id != 0) {
      const Control* parent = Find(settings.parent_id);
      if (parent == nullptr || parent->kind() != Kind::ShapeFrame) return false;
      origin = {parent->bounds().left, parent->bounds().top};
    }
    const RECT bounds{origin.x + settings.x, origin.y + settings.y, origin.x + settings.x + settings.width,
                      origin.y + settings.y + settings.height};
    std::unique_ptr<Control> control = MakeControl(args, bounds, scene_.graphics());
    if (control == nullptr || !control->Prepare(fonts_)) return false;
    if (!RegisterPlaceholderClass()) return false;
    control->placeholder = CreateWindowExW(0, kPlaceholderClass, control->PublicText().c_str(), WS_CHILD,
                                           bounds.left, bounds.top, settings.width, settings.height, window_,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(settings.id)),
                                           GetModuleHandleW(nullptr), nullptr);
    if (control->placeholder == nullptr) return false;
    if (auto* picture = dynamic_cast<PictureControl*>(control.get()); picture && picture->frame_count() > 1) {
      if (SetTimer(window_, AnimationTimer(settings.id), static_cast<UINT>(picture->active_delay_ms()),
                   nullptr) == 0) {
        DestroyWindow(control->placeholder);
        return false;
      }
    }
    controls_.push_back(std::move(control));
    Invalidate();
    return true;
  }

  HWND Placeholder(int id) const override {
    const Control* control = Find(id);
    return control != nullptr ? control->placeholder : nullptr;
  }

  std::wstring Text(int id) const override {
    const Control* control = Find(id);
    return control != nullptr ? control->text() : std::wstring{};
  }

  bool SetText(int id, std::wstring_view text) override {
    Control* control = Find(id);
    if (control == nullptr) return false;
    control->SetText(text);
    SyncPlaceholder(*control);
    Invalidate();
    return true;
  }

  HDC scene_dc() override {
    RenderIfDirty();
    return scene_.dc();
  }
  gp::GpGraphics* scene_graphics() override {
    RenderIfDirty();
    return scene_.graphics();
  }
  HBITMAP scene_dib() override {
    RenderIfDirty();
    return scene_.dib();
  }

  bool layered() const override { return layered_; }
  void SetTemporarySource(HDC dc) override { temporary_source_ = dc; }

  void Push() override {
    HDC source = temporary_source_;
    if (source == nullptr) {
      RenderIfDirty();
      source = scene_.dc();
    }
    if (source == nullptr) return;  // a window without size has nothing to show
    if (layered_) {
      // The host's own size, not the window's rectangle: a minimised window's rectangle is its icon's.
      SIZE size{width_, height_};
      POINT origin{0, 0};
      BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity_, AC_SRC_ALPHA};
      WindowDc screen(window_);
      // A failed push leaves the last frame on screen; the next one tries again, nothing else to do.
      UpdateLayeredWindow(window_, screen.get(), nullptr, &size, source, &origin, 0, &blend, ULW_ALPHA);
    } else {
      InvalidateRect(window_, nullptr, FALSE);
      UpdateWindow(window_);
    }
    if (push_observer_) {
      const auto observer = push_observer_;
      observer(source);
    }
  }

  void SetLayered(bool on) override {
    if (on == layered_) return;
    layered_ = on;
    const LONG style = GetWindowLongW(window_, GWL_EXSTYLE);
    SetWindowLongW(window_, GWL_EXSTYLE, on ? (style | WS_EX_LAYERED) : (style & ~WS_EX_LAYERED));
    if (on) {
      Push();
    } else {
      // Back to painting: WM_PAINT copies from the source, no push takes place.
      InvalidateRect(window_, nullptr, FALSE);
      UpdateWindow(window_);
    }
    // The host's own size again: a region cut to a minimised window's icon would clip the restored window.
    unique_hrgn region(
        CreateRoundRectRgn(0, 0, width_ + 1, height_ + 1, corner_radius_ + 1, corner_radius_ + 1));
    // The window owns the region once SetWindowRgn has taken it.
    if (region && SetWindowRgn(window_, region.get(), TRUE) != 0) region.release();
  }

  void set_opacity(std::uint8_t opacity) override { opacity_ = opacity; }
  void set_corner_radius(int radius) override { corner_radius_ = std::max(0, radius); }

  void SetPushObserver(std::function<void(HDC)> observer) override { push_observer_ = std::move(observer); }

  int ActiveFrame(int picture_box_id) const override {
    const auto* picture = dynamic_cast<const PictureControl*>(Find(picture_box_id));
    return picture != nullptr ? picture->active_frame() : -1;
  }

  // Input sent to an edit box's placeholder window, as accessibility tools and test drivers do.
  bool PlaceholderInput(int id, UINT message, WPARAM wparam) {
    auto* edit = dynamic_cast<EditBox*>(Find(id));
    return edit != nullptr && EditInput(*edit, message, wparam);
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
        Paint();
        return 0;
      case WM_TIMER:
        if (OnTimer(wparam)) return 0;
        break;
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        window_focused_ = message == WM_SETFOCUS;
        RestartCaretBlink();
        break;
      case WM_MOUSEMOVE:
        OnMouseMove(PointFrom(lparam));
        return 0;
      case WM_MOUSELEAVE:
        tracking_leave_ = false;
        if (pressed_id_ == 0 && dragging_id_ == 0) SetHot(0);
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        OnLeftButtonDown(PointFrom(lparam));
        return 0;
      case WM_LBUTTONUP: {
        const std::function<void()> on_click = OnLeftButtonUp(PointFrom(lparam));
        // Last thing done for this message: the handler may pump messages or destroy the window.
        if (on_click) on_click();
        return 0;
      }
      case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lparam) != window_) CancelPress();
        break;
      case WM_SETCURSOR:
        if (LOWORD(lparam) == HTCLIENT && OverEditBox()) {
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
        if (EditBox* edit = FocusedEdit(); edit != nullptr && EditInput(*edit, message, wparam)) return 0;
        break;
      default:
        break;
    }
    return DefSubclassProc(window_, message, wparam, lparam);
  }

 private:
  static POINT PointFrom(LPARAM lparam) { return {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }
  static UINT_PTR AnimationTimer(int id) { return kAnimationTimerBase + static_cast<UINT_PTR>(id); }

  Control* Find(int id) const {
    for (const auto& control : controls_) {
      if (control->id() == id) return control.get();
    }
    return nullptr;
  }

  EditBox* FocusedEdit() const { return dynamic_cast<EditBox*>(Find(focused_edit_id_)); }

  void Invalidate() { dirty_ = true; }

  void SyncPlaceholder(const Control& control) {
    if (control.placeholder != nullptr) SetWindowTextW(control.placeholder, control.PublicText().c_str());
  }

  bool CaretPhaseOn() const {
    const UINT blink = GetCaretBlinkTime();
    if (blink == 0 || blink == INFINITE) return true;
    return ((GetTickCount() - caret_epoch_) / blink) % 2 == 0;
  }

  void RestartCaretBlink() {
    caret_epoch_ = GetTickCount();
    Invalidate();
  }

  void Render() {
    dirty_ = false;
    if (scene_.graphics() == nullptr) return;
    GdiFlush();  // GDI may still owe writes to the DIB that the fill below would then overwrite
    std::fill_n(scene_.bits(), scene_.pixels(), kClearPixel);
    gp::GpGraphics* graphics = scene_.graphics();
    flat::GdipSetInterpolationMode(graphics, gp::InterpolationModeNearestNeighbor);
    flat::GdipSetPixelOffsetMode(graphics, gp::PixelOffsetModeHalf);
    flat::GdipSetSmoothingMode(graphics, gp::SmoothingModeNone);
    flat::GdipSetCompositingMode(graphics, gp::CompositingModeSourceOver);
    drawn_caret_phase_ = CaretPhaseOn();
    const PaintContext context{graphics, window_focused_, drawn_caret_phase_};
    for (const auto& control : controls_) control->Paint(context);
    flat::GdipFlush(graphics, gp::FlushIntentionSync);
  }

  void RenderIfDirty() {
    if (dirty_) Render();
  }

  void Paint() {
    PaintGuard paint(window_);
    if (paint.dc() == nullptr || layered_) return;
    HDC source = temporary_source_;
    if (source == nullptr) {
      RenderIfDirty();
      source = scene_.dc();
    }
    if (source == nullptr) return;
    const RECT& area = paint.area();
    BitBlt(paint.dc(), area.left, area.top, area.right - area.left, area.bottom - area.top, source, area.left,
           area.top, SRCCOPY);
  }

  bool OnTimer(WPARAM timer) {
    if (timer == kRepaintTimer) {
      const EditBox* edit = FocusedEdit();
      if (edit != nullptr && window_focused_ && CaretPhaseOn() != drawn_caret_phase_) Invalidate();
      if (!dirty_) return true;
      Render();
      // While a temporary source is shown, the screen does not show the scene: nothing to present.
      if (temporary_source_ == nullptr) Push();
      return true;
    }
    if (timer <= kAnimationTimerBase) return false;
    auto* picture = dynamic_cast<PictureControl*>(Find(static_cast<int>(timer - kAnimationTimerBase)));
    if (picture == nullptr || picture->frame_count() < 2) return false;
    picture->Advance();
    // Re-arming with the same id replaces the timer: each frame gets its own delay.
    SetTimer(window_, timer, static_cast<UINT>(picture->active_delay_ms()), nullptr);
    Invalidate();
    return true;
  }

  Control* HitTest(POINT point) const {
    // Parts of a control outside the window can be neither seen nor clicked, captured or not.
    if (point.x < 0 || point.y < 0 || point.x >= width_ || point.y >= height_) return nullptr;
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      if ((*it)->TakesMouse() && (*it)->Contains(point)) return it->get();
    }
    return nullptr;
  }

  bool OverEditBox() const {
    POINT point{};
    if (!GetCursorPos(&point) || !ScreenToClient(window_, &point)) return false;
    const Control* control = HitTest(point);
    return control != nullptr && control->kind() == Kind::EditBox;
  }

  void SetHot(int id) {
    if (id == hot_id_) return;
    if (Control* old = Find(hot_id_)) old->hot = false;
    if (Control* now = Find(id)) now->hot = true;
    hot_id_ = id;
    Invalidate();
  }

  void SetFocusedEdit(EditBox* edit) {
    const int id = edit != nullptr ? edit->id() : 0;
    if (id == focused_edit_id_) return;
    if (EditBox* old = FocusedEdit()) old->focused = false;
    if (edit != nullptr) edit->focused = true;
    focused_edit_id_ = id;
    RestartCaretBlink();
  }

  void OnMouseMove(POINT point) {
    if (!tracking_leave_) {
      TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_, 0};
      tracking_leave_ = TrackMouseEvent(&track) != FALSE;
    }
    if (auto* edit = dynamic_cast<EditBox*>(Find(dragging_id_))) {
      edit->OnMouse(point, true);
      RestartCaretBlink();
      return;
    }
    Control* over = HitTest(point);
    // While a button is held down only that button can light up.
    if (pressed_id_ != 0 && over != nullptr && over->id() != pressed_id_) over = nullptr;
    SetHot(over != nullptr ? over->id() : 0);
  }

  void OnLeftButtonDown(POINT point) {
    Control* target = HitTest(point);
    auto* edit = dynamic_cast<EditBox*>(target);
    SetFocusedEdit(edit);
    if (target == nullptr) return;
    SetCapture(window_);
    if (edit != nullptr) {
      dragging_id_ = edit->id();
      edit->OnMouse(point, ShiftDown());
      RestartCaretBlink();
      return;
    }
    pressed_id_ = target->id();
    target->pressed = true;
    SetHot(target->id());
    Invalidate();
  }

  std::function<void()> OnLeftButtonUp(POINT point) {
    if (dragging_id_ != 0) {
      dragging_id_ = 0;
      ReleaseCapture();
      return {};
    }
    auto* button = dynamic_cast<PushButton*>(Find(pressed_id_));
    if (button == nullptr) return {};
    // The press ends before the capture goes, so WM_CAPTURECHANGED finds nothing to cancel.
    pressed_id_ = 0;
    button->pressed = false;
    ReleaseCapture();
    Control* over = HitTest(point);
    SetHot(over != nullptr ? over->id() : 0);
    Invalidate();
    if (over != button) return {};
    return button->on_click();
  }

  void CancelPress() {
    if (Control* pressed = Find(pressed_id_)) pressed->pressed = false;
    pressed_id_ = 0;
    dragging_id_ = 0;
    Invalidate();
  }

  bool EditInput(EditBox& edit, UINT message, WPARAM wparam) {
    bool claimed = false;
    switch (message) {
      case WM_KEYDOWN:
        claimed = edit.OnKeyDown(wparam, ShiftDown());
        break;
      case WM_CHAR:
        claimed = edit.OnChar(static_cast<wchar_t>(wparam), window_);
        break;
      default:
        claimed = edit.OnClipboardCommand(message, window_);
        break;
    }
    if (claimed) {
      SyncPlaceholder(edit);
      RestartCaretBlink();
    }
    return claimed;
  }

  HWND window_;
  int element_;
  int width_, height_;
  Scene scene_;
  FontCache fonts_;
  std::vector<std::unique_ptr<Control>> controls_;  // painting order: creation order
  bool subclassed_ = false;
  bool dirty_ = true;
  bool layered_ = false;
  std::uint8_t opacity_ = 255;
  int corner_radius_ = 0;
  HDC temporary_source_ = nullptr;  // not ours: the window effect makes and frees it
  std::function<void(HDC)> push_observer_;
  int hot_id_ = 0, pressed_id_ = 0, dragging_id_ = 0, focused_edit_id_ = 0;
  bool tracking_leave_ = false;
  bool window_focused_ = false;
  DWORD caret_epoch_ = 0;
  bool drawn_caret_phase_ = true;
};

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR host) {
  auto* self = reinterpret_cast<HostImpl*>(host);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, HostProc, kSubclassId);
    delete self;
    return DefSubclassProc(window, message, wparam, lparam);
  }
  try {
    return self->Handle(message, wparam, lparam);
  } catch (...) {
    // Nothing may unwind through the system's dispatcher; the message counts as handled.
    return 0;
  }
}

LRESULT CALLBACK PlaceholderProc(HWND placeholder, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_COPY:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR: {
      auto* host = static_cast<HostImpl*>(Host::From(GetParent(placeholder)));
      try {
        if (host != nullptr && host->PlaceholderInput(GetDlgCtrlID(placeholder), message, wparam)) return 0;
      } catch (...) {
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcW(placeholder, message, wparam, lparam);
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
