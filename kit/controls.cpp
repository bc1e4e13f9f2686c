// The controls that only show themselves or take clicks: window skin, shape frame, picture box, label,
// button and super button; and the factory that makes each kind, the edit box included.
#include "kit/controls.h"

#include <algorithm>

#include "kit/drawing.h"
#include "kit/edit_box.h"

namespace kit {
namespace gp = Gdiplus;

namespace {

constexpr int kSuperButtonPadding = 4;  // inner area of a super button, inside its skin's edge
constexpr int kIconGap = 4;             // between a super button's icon and its text

// GDI+ on Windows breaks lines at CR LF; Wine's draws the CR as a missing glyph. A lone LF breaks
// the line on both.
std::wstring WithPlainLineBreaks(std::wstring_view text) {
  std::wstring plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r') {
      plain += L'\n';
      if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

}  // namespace

Control::Control(const ControlArgs& args, const RECT& bounds)
    : kind_(args.settings.kind), id_(args.settings.id), bounds_(bounds), text_(args.text) {}

void Control::SyncPlaceholder() const {
  if (placeholder != nullptr) SetWindowTextW(placeholder, PublicText().c_str());
}

// --- Shape frame, picture box -------------------------------------------------------------------

PictureControl::PictureControl(const ControlArgs& args, const RECT& bounds)
    : Control(args, bounds), picture_(args.pictures[0]) {}

bool PictureControl::Prepare(FontCache&) {
  // A frame's skin keeps its edges; a picture box shows its picture stretched to the box.
  return Fitted(picture_, bounds_, kind_ == Kind::ShapeFrame ? Fit::NineSlice : Fit::Stretch, frames_);
}

void PictureControl::Paint(const PaintContext& context) {
  DrawBitmap(context.graphics, frames_, static_cast<std::size_t>(active_), bounds_);
}

// --- Label ----------------------------------------------------------------------------------------

Label::Label(const ControlArgs& args, const RECT& bounds)
    : Control(args, bounds),
      font_spec_(args.settings.font),
      colour_(args.settings.text_colour),
      drawn_(WithPlainLineBreaks(text_)) {}

void Label::SetText(std::wstring_view text) {
  Control::SetText(text);
  drawn_ = WithPlainLineBreaks(text);
}

bool Label::Prepare(FontCache& fonts) {
  font_ = fonts.Get(font_spec_);
  brush_ = MakeBrush(colour_);
  format_ = MakeFormat(gp::StringAlignmentNear, gp::StringAlignmentCenter, 0);
  return true;
}

void Label::Paint(const PaintContext& context) {
  DrawString(context.graphics, drawn_, font_, brush_.get(), format_.get(), ToRectF(bounds_),
             gp::TextRenderingHintAntiAlias);
}

// --- Button, super button -------------------------------------------------------------------------

PushButton::PushButton(const ControlArgs& args, const RECT& bounds)
    : Control(args, bounds),
      face_bytes_(args.pictures),
      icon_bytes_(args.icon),
      font_spec_(args.settings.font),
      colour_(args.settings.text_colour),
      on_click_(args.on_click) {}

bool PushButton::Prepare(FontCache& fonts) {
  const bool super = kind_ == Kind::SuperButton;
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    if (!Fitted(face_bytes_[i], bounds_, super ? Fit::NineSlice : Fit::Stretch, faces_[i])) return false;
  }
  if (super) {
    const int side = std::max(0, Height(bounds_) - 2 * kSuperButtonPadding);
    if (side > 0 && !Fitted(icon_bytes_, RECT{0, 0, side, side}, Fit::Stretch, icon_)) return false;
  }
  font_ = fonts.Get(font_spec_);
  brush_ = MakeBrush(colour_);
  format_ = MakeFormat(super ? gp::StringAlignmentNear : gp::StringAlignmentCenter, gp::StringAlignmentCenter,
                       gp::StringFormatFlagsNoWrap);
  return true;
}

void PushButton::Paint(const PaintContext& context) {
  // A face that is not given falls back to the normal one.
  const std::size_t state = pressed && hot ? 2 : hot ? 1 : 0;
  const auto& face = faces_[state].empty() ? faces_[0] : faces_[state];
  DrawBitmap(context.graphics, face, 0, bounds_);

  RECT text_area = bounds_;
  if (kind_ == Kind::SuperButton) {
    InflateRect(&text_area, -kSuperButtonPadding, -kSuperButtonPadding);
    if (!icon_.empty()) {
      const int side = Height(text_area);
      DrawBitmap(context.graphics, icon_, 0,
                 RECT{text_area.left, text_area.top, text_area.left + side, text_area.bottom});
      text_area.left += side + kIconGap;
    }
  }
  DrawString(context.graphics, text_, font_, brush_.get(), format_.get(), ToRectF(text_area),
             gp::TextRenderingHintAntiAlias);
}

// --- The list ------------------------------------------------------------------------------------

Control* ControlList::Find(int id) const {
  for (const auto& control : controls_) {
    if (control->id() == id) return control.get();
  }
  return nullptr;
}

Control* ControlList::TopmostTakingMouse(POINT point) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if ((*it)->TakesMouse() && (*it)->Contains(point)) return it->get();
  }
  return nullptr;
}

// --- Factory --------------------------------------------------------------------------------------

std::unique_ptr<Control> MakeControl(const ControlArgs& args, const RECT& bounds, gp::GpGraphics* measure) {
  switch (args.settings.kind) {
    case Kind::WindowSkin:
      return std::make_unique<WindowSkin>(args, bounds);
    case Kind::ShapeFrame:
    case Kind::PictureBox:
      return std::make_unique<PictureControl>(args, bounds);
    case Kind::Label:
      return std::make_unique<Label>(args, bounds);
    case Kind::Button:
    case Kind::SuperButton:
      return std::make_unique<PushButton>(args, bounds);
    case Kind::EditBox:
      return std::make_unique<EditBox>(args, bounds, measure);
  }
  return nullptr;
}

}  // namespace kit
