// The windowless controls of a host: bounds, state flags and painting. The edit box, which also takes
// text input, has a file of its own (kit/edit_box.h).
#pragma once

#include <windows.h>
// gdiplus.h needs IStream and PROPID, which WIN32_LEAN_AND_MEAN leaves out of windows.h.
#include <objidl.h>
#include <gdiplus.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/handles.h"
#include "kit/kit.h"
#include "kit/resources.h"

namespace kit {

// Where a control reports that what it shows has changed: the host draws that area again at its next
// repaint, and only that area.
class DirtyAreas {
 public:
  virtual void Invalidate(const RECT& area) = 0;

 protected:
  ~DirtyAreas() = default;
};

// What painting needs from the host besides the graphics.
struct PaintContext {
  Gdiplus::GpGraphics* graphics;
  RECT area;            // what is drawn again; the picture outside it is up to date
  bool window_focused;  // the host window has the keyboard focus, so a focused edit box shows its caret
  bool caret_phase_on;  // the caret blinks
};

class Control {
 public:
  Control(const ControlArgs& args, const RECT& bounds);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Kind kind() const { return kind_; }
  int id() const { return id_; }
  const RECT& bounds() const { return bounds_; }  // in window coordinates
  const std::wstring& text() const { return text_; }
  virtual void SetText(std::wstring_view text) {
    text_.assign(text);
    Invalidate();
  }
  // The text accessibility tools read from the placeholder window.
  virtual std::wstring PublicText() const { return text_; }

  // Decodes pictures and makes fonts, brushes and formats; false when a picture cannot be decoded.
  virtual bool Prepare(FontCache& fonts) = 0;
  virtual void Paint(const PaintContext& context) = 0;
  // Buttons and edit boxes take the mouse; the other kinds let it through to what lies below.
  virtual bool TakesMouse() const { return false; }

  bool Contains(POINT point) const { return PtInRect(&bounds_, point) != FALSE; }
  // Gives the placeholder window the control's public text.
  void SyncPlaceholder() const;

  // From now on the control reports its changes to `areas`; until then to nobody.
  void set_dirty_areas(DirtyAreas* areas) { dirty_areas_ = areas; }
  // What the control shows has changed: its rectangle is drawn again at the next repaint.
  void Invalidate() const {
    if (dirty_areas_ != nullptr) dirty_areas_->Invalidate(bounds_);
  }

  bool hot() const { return hot_; }
  void set_hot(bool hot);
  bool pressed() const { return pressed_; }
  void set_pressed(bool pressed);

  HWND placeholder = nullptr;  // destroyed with the host window, never by the control

 protected:
  const Kind kind_;
  const int id_;
  const RECT bounds_;
  std::wstring text_;

 private:
  DirtyAreas* dirty_areas_ = nullptr;
  bool hot_ = false;      // the mouse is over it
  bool pressed_ = false;  // the left button went down on it and is still down
};

// The window skin: its caption text and icon are kept but drawn by nobody; the host clears the picture.
class WindowSkin final : public Control {
 public:
  WindowSkin(const ControlArgs& args, const RECT& bounds) : Control(args, bounds), icon_(args.pictures[0]) {}
  bool Prepare(FontCache&) override { return true; }
  void Paint(const PaintContext&) override {}

 private:
  PictureBytes icon_;
};

// Shape frame and picture box: one fitted picture (or the frames of an animated one).
class PictureControl final : public Control {
 public:
  PictureControl(const ControlArgs& args, const RECT& bounds);
  bool Prepare(FontCache& fonts) override;
  void Paint(const PaintContext& context) override;

  int frame_count() const { return picture_.frame_count(); }
  int active_frame() const { return active_; }
  int active_delay_ms() const { return picture_.delay_ms(active_); }
  // The next frame, after the last the first again. It is fitted when it is drawn.
  void Advance() {
    active_ = frame_count() == 0 ? 0 : (active_ + 1) % frame_count();
    Invalidate();
  }

 private:
  FittedPicture picture_;
  int active_ = 0;
};

class Label final : public Control {
 public:
  Label(const ControlArgs& args, const RECT& bounds);
  bool Prepare(FontCache& fonts) override;
  void Paint(const PaintContext& context) override;
  void SetText(std::wstring_view text) override;

 private:
  Font font_spec_;
  Argb colour_;
  std::wstring drawn_;  // the text with its line breaks as every GDI+ draws them
  Gdiplus::GpFont* font_ = nullptr;
  unique_gp_brush brush_;
  unique_gp_string_format format_;
};

// Button (three faces, text centred) and super button (a skin, an optional icon, text left-aligned).
class PushButton final : public Control {
 public:
  PushButton(const ControlArgs& args, const RECT& bounds);
  bool Prepare(FontCache& fonts) override;
  void Paint(const PaintContext& context) override;
  bool TakesMouse() const override { return true; }
  const std::function<void()>& on_click() const { return on_click_; }

 private:
  // Normal, mouse-over, pressed. The normal face is made with the button; the others when first shown.
  std::array<FittedPicture, 3> faces_;
  FittedPicture icon_;  // empty: none
  Font font_spec_;
  Argb colour_;
  Gdiplus::GpFont* font_ = nullptr;
  unique_gp_brush brush_;
  unique_gp_string_format format_;
  std::function<void()> on_click_;
};

// A host's controls in painting order, which is their creation order: the last one lies on top.
class ControlList {
 public:
  Control* Find(int id) const;  // nullptr for an id no control has
  template <class Type>
  Type* Find(int id) const {
    return dynamic_cast<Type*>(Find(id));
  }
  // The topmost control at `point` that takes the mouse; nullptr where the mouse reaches none.
  Control* TopmostTakingMouse(POINT point) const;
  void Add(std::unique_ptr<Control> control) { controls_.push_back(std::move(control)); }
  bool empty() const { return controls_.empty(); }
  auto begin() const { return controls_.begin(); }
  auto end() const { return controls_.end(); }

 private:
  std::vector<std::unique_ptr<Control>> controls_;
};

// Makes the control of `args`' kind; an edit box measures its text with `measure`.
std::unique_ptr<Control> MakeControl(const ControlArgs& args, const RECT& bounds,
                                     Gdiplus::GpGraphics* measure);

}  // namespace kit
