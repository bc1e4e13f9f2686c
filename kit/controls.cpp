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

void Control::set_hot(bool hot) {
  if (hot == hot_) return;
  hot_ = hot;
  Invalidate();
}

void Control::set_pressed(bool pressed) {
  if (pressed == pressed_) return;
  pressed_ = pressed;
  Invalidate();
}

// --- Shape frame, picture box -------------------------------------------------------------------

PictureControl::PictureControl(const ControlArgs& args, const RECT& bounds)
    : Control(args, bounds),
      // A frame's skin keeps its edges; a picture box shows its picture stretched to the box.
      picture_(args.pictures[0], Width(bounds), Height(bounds),
               kind_ == Kind::ShapeFrame ? Fit::NineSlice : Fit::Stretch) {}

bool PictureControl::Prepare(FontCache&) {
  // The first frame now, to show at once and to refuse what is not a picture; the others as they come.
  return picture_.empty() || picture_.Frame(0) != nullptr;
}

void PictureControl::Paint(const PaintContext& context) {
  DrawBitmap(context.graphics, picture_.Frame(active_), bounds_, context.area);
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
      font_spec_(args.settings.font),
      colour_(args.settings.text_colour),
      on_click_(args.on_click) {
  const bool super = kind_ == Kind::SuperButton;
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    faces_[i] =
        FittedPicture(args.pictures[i], Width(bounds), Height(bounds), super ? Fit::NineSlice : Fit::Stretch);
  }
  const int side = Height(bounds) - 2 * kSuperButtonPadding;
  if (super && side > 0) icon_ = FittedPicture(args.icon, side, side, Fit::Stretch);
}

bool PushButton::Prepare(FontCache& fonts) {
  // What shows at once: the normal face and the icon, which refuse the button when they cannot be
  // decoded. The mouse-over and pressed faces are decoded when first shown; the normal face stands in
  // for one that cannot be.
  if (!faces_[0].empty() && faces_[0].Frame(0) == nullptr) return false;
  if (!icon_.empty() && icon_.Frame(0) == nullptr) return false;
  font_ = fonts.Get(font_spec_);
  brush_ = MakeBrush(colour_);
  format_ = MakeFormat(kind_ == Kind::SuperButton ? gp::StringAlignmentNear : gp::StringAlignmentCenter,
                       gp::StringAlignmentCenter, gp::StringFormatFlagsNoWrap);
  return true;
}

void PushButton::Paint(const PaintContext& context) {
  // A face that is not given, or cannot be decoded, falls back to the normal one.
  const std::size_t state = pressed() && hot() ? 2 : hot() ? 1 : 0;
  Gdiplus::GpBitmap* face = faces_[state].Frame(0);
  DrawBitmap(context.graphics, face != nullptr ? face : faces_[0].Frame(0), bounds_, context.area);

  RECT text_area = bounds_;
  if (kind_ == Kind::SuperButton) {
    InflateRect(&text_area, -kSuperButtonPadding, -kSuperButtonPadding);
    if (!icon_.empty()) {
      const int side = Height(text_area);
      DrawBitmap(context.graphics, icon_.Frame(0),
                 RECT{text_area.left, text_area.top, text_area.left + side, text_area.bottom}, context.area);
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
