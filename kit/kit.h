// The skinned component kit: turns a top-level window into a host whose controls are windowless and
// drawn into one 32-bit picture, which the host paints (normal window) or pushes (layered window).
#pragma once

#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out of windows.h.
#include <objidl.h>
#include <gdiplus.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "kit/services.h"

namespace kit {

using Argb = std::uint32_t;
// An encoded picture (PNG, JPEG or GIF). The bytes must outlive the host: pass carried resources.
using PictureBytes = std::span<const std::uint8_t>;

enum class Kind { WindowSkin, ShapeFrame, PictureBox, Label, EditBox, Button, SuperButton };

struct Font {
  const wchar_t* face = nullptr;  // nullptr: the kit's stock font (微软雅黑 12, regular)
  int size_px = 0;                // em height in pixels
  bool bold = false;
};

// How an edit box takes the user's input: a set of bits. The program's own writes always take.
enum class InputMode : unsigned {
  Editable = 0,
  ReadOnly = 1,  // the user cannot change the text: typing, deleting, cutting and pasting are refused
  Password = 2,  // the text shows, and reaches other programs, as masking characters only
};
constexpr bool Has(InputMode mode, InputMode bit) {
  return (static_cast<unsigned>(mode) & static_cast<unsigned>(bit)) != 0;
}

// How a window skin draws its window's edge. The kit draws one kind: none at all, no edge and no
// picture, the host's picture cleared to transparent white before the controls.
enum class SkinBorder { None };

// What a control is, where it sits and how it looks: plain data, so that a window's template holds it
// as it stands.
struct ControlSettings {
  Kind kind = Kind::Label;
  int id = 0;         // unique within the host, > 0; also the child id of the control's placeholder window
  int parent_id = 0;  // 0: the host's client area; otherwise the id of a ShapeFrame
  int x = 0, y = 0, width = 0, height = 0;  // from the parent's top-left corner
  Font font{};
  Argb text_colour = 0xFF000000;
  // EditBox only.
  InputMode input_mode = InputMode::Editable;
  wchar_t password_char = L'*';
  Argb caret_colour = 0xFF000000;
  Argb selection_colour = 0x3C0088FF;
  // WindowSkin only.
  SkinBorder border = SkinBorder::None;
};

// A control to add: its settings and what it holds.
struct ControlArgs {
  ControlSettings settings{};
  std::wstring_view text{};
  // WindowSkin: its own icon. ShapeFrame, SuperButton: the skin material. PictureBox: the picture.
  // Button: faces for normal, mouse-over and pressed. Empty spans mean "none".
  std::array<PictureBytes, 3> pictures{};
  PictureBytes icon{};               // SuperButton only: drawn left of its text; empty: none
  std::function<void()> on_click{};  // Button and SuperButton
};

// A host window: its controls, and the layered-window services of kit::WindowServices.
class Host : public WindowServices {
 public:
  // Makes `window` a host; this is what a WindowSkin control does at creation. The kit owns the Host and
  // frees it when the window is destroyed. Starts GDI+ once per process. nullptr when the picture
  // cannot be made or the window is a host already. The host's size is the window's at this moment;
  // a window of no size becomes a host without a picture (its DC, graphics and DIB are nullptr).
  static Host* Attach(HWND window, const ControlArgs& skin);
  static Host* From(HWND window);         // nullptr for a window that is not a host
  static Host* FromElement(int element);  // nullptr for 0, negative or unknown elements

  virtual HWND window() const = 0;

  // Adds a control on top of those added before it. false for a duplicate id, an unknown parent or a
  // picture that cannot be decoded.
  virtual bool AddControl(const ControlArgs& args) = 0;
  virtual HWND Placeholder(int id) const = 0;  // the control's hidden child window; nullptr if unknown
  virtual std::wstring Text(int id) const = 0;
  // Replaces the whole text (program writes always take, read-only or not); shown at the next repaint.
  virtual bool SetText(int id, std::wstring_view text) = 0;

  virtual void set_opacity(std::uint8_t opacity) = 0;  // default 255
  virtual void set_corner_radius(int radius) = 0;      // default 0

  // Test hooks.
  virtual void SetPushObserver(std::function<void(HDC source)> observer) = 0;  // called at every push
  virtual int ActiveFrame(int picture_box_id) const = 0;  // the animated picture's current frame
};

// The services of a kit window; nullptr for a window that is not one, or is one no longer: a window's
// services go with it, so look them up again after anything that may have dispatched messages.
inline WindowServices* ServicesOf(HWND window) { return Host::From(window); }

}  // namespace kit
