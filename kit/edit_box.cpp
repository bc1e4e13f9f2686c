#include "kit/edit_box.h"

#include <algorithm>
#include <cmath>

#include "kit/drawing.h"

namespace kit {
namespace gp = Gdiplus;
namespace flat = Gdiplus::DllExports;

namespace {

constexpr int kEditBorder = 1;
constexpr int kEditPadding = 3;  // between the field's border and its text
constexpr Argb kEditBorderColour = 0xFF9AA6B4;
constexpr Argb kEditFieldColour = 0xFFFCFCFC;

}  // namespace

// --- Edit box -------------------------------------------------------------------------------------

EditBox::EditBox(const ControlArgs& args, const RECT& bounds, gp::GpGraphics* measure)
    : Control(args, bounds),
      input_mode_(args.settings.input_mode),
      password_char_(args.settings.password_char),
      caret_colour_(args.settings.caret_colour),
      selection_colour_(args.settings.selection_colour),
      colour_(args.settings.text_colour),
      font_spec_(args.settings.font),
      measure_(measure) {
  model_.SetText(args.text);
  text_ = model_.text();
}

bool EditBox::Prepare(FontCache& fonts) {
  font_ = fonts.Get(font_spec_);
  text_brush_ = MakeBrush(colour_);
  caret_brush_ = MakeBrush(caret_colour_);
  selection_brush_ = MakeBrush(selection_colour_);
  border_brush_ = MakeBrush(kEditBorderColour);
  field_brush_ = MakeBrush(kEditFieldColour);
  // Without padding the measured caret positions match the drawn glyphs.
  format_ = MakeFormat(gp::StringAlignmentNear, gp::StringAlignmentCenter,
                       gp::StringFormatFlagsNoWrap | gp::StringFormatFlagsMeasureTrailingSpaces);
  layout_.Forget();  // widths of another font
  Layout();
  return true;
}

RECT EditBox::Inner() const {
  RECT inner = bounds_;
  InflateRect(&inner, -(kEditBorder + kEditPadding), -kEditBorder);
  return inner;
}

std::wstring EditBox::DisplayText() const {
  if (!password()) return model_.text();
  // One mask per UTF-16 unit keeps the caret positions aligned with the model's.
  return std::wstring(model_.text().size(), password_char_);
}

std::wstring EditBox::PublicText() const {
  // Other programs must not read a password through the placeholder.
  return password() ? std::wstring(model_.text().size(), password_char_) : model_.text();
}

float EditBox::MeasureCharacter(std::wstring_view character) const {
  if (font_ == nullptr || !format_) return 0;  // no font at all: every caret at the start
  const gp::RectF unbounded(0, 0, 1.0e6f, 1.0e4f);
  gp::RectF box;
  if (flat::GdipMeasureString(measure_, character.data(), static_cast<INT>(character.size()), font_,
                              &unbounded, format_.get(), &box, nullptr, nullptr) != gp::Ok) {
    return 0;
  }
  return box.Width;
}

void EditBox::Layout() {
  laid_out_ = DisplayText();
  // GDI+ sets a text's characters side by side, each as wide as it measures alone: measuring each
  // distinct character once gives the caret positions that measuring every prefix would, in time
  // that grows with the text's length instead of with its square.
  flat::GdipSetTextRenderingHint(measure_, gp::TextRenderingHintAntiAliasGridFit);
  layout_.Lay(laid_out_, [this](std::wstring_view character) { return MeasureCharacter(character); });
}

void EditBox::ScrollToCaret() {
  const float visible = static_cast<float>(std::max(1L, Inner().right - Inner().left - 1));
  const float caret = layout_.x(model_.caret());
  const float total = layout_.width();
  if (caret - scroll_ < 0) scroll_ = caret;
  if (caret - scroll_ > visible) scroll_ = caret - visible;
  // No empty room right of the text while some of it is scrolled out on the left.
  scroll_ = std::clamp(scroll_, 0.0f, std::max(0.0f, total - visible));
}

void EditBox::Changed() {
  text_ = model_.text();
  if (DisplayText() != laid_out_) Layout();
  ScrollToCaret();
  Invalidate();
}

void EditBox::SetText(std::wstring_view text) {
  model_.SetText(text);
  text_ = model_.text();
  scroll_ = 0;
  Layout();
  ScrollToCaret();
  Invalidate();
}

void EditBox::set_focused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  Invalidate();  // the selection shows only while focused
}

void EditBox::Paint(const PaintContext& context) {
  gp::GpGraphics* graphics = context.graphics;
  FillRectangle(graphics, border_brush_.get(), bounds_);
  RECT field = bounds_;
  InflateRect(&field, -kEditBorder, -kEditBorder);
  FillRectangle(graphics, field_brush_.get(), field);

  const RECT inner = Inner();
  ClipGuard clip(graphics, inner);
  const float origin = static_cast<float>(inner.left) - scroll_;
  if (focused_ && model_.has_selection()) {
    const float from = origin + layout_.x(model_.selection_start());
    const float to = origin + layout_.x(model_.selection_end());
    flat::GdipFillRectangle(graphics, selection_brush_.get(), from, static_cast<float>(field.top + 2),
                            to - from, static_cast<float>(Height(field) - 4));
  }
  // Only the characters that show are drawn, each run from where its first character lies: a long text
  // costs no more to repaint than a short one.
  const EditLayout::Span shown = layout_.Visible(scroll_, scroll_ + static_cast<float>(Width(inner)));
  const std::wstring_view shown_text =
      std::wstring_view(laid_out_).substr(shown.first, shown.last - shown.first);
  const gp::RectF shown_area(origin + layout_.x(shown.first), static_cast<float>(inner.top),
                             layout_.x(shown.last) - layout_.x(shown.first) + 1.0e4f,
                             static_cast<float>(Height(inner)));
  DrawString(graphics, shown_text, font_, text_brush_.get(), format_.get(), shown_area,
             gp::TextRenderingHintAntiAliasGridFit);
  if (focused_ && context.window_focused && context.caret_phase_on) {
    float line = static_cast<float>(font_spec_.size_px > 0 ? font_spec_.size_px : kStockSizePx) * 1.4f;
    line = std::min(line, static_cast<float>(Height(inner) - 2));
    const float x = std::floor(origin + layout_.x(model_.caret()));
    const float top =
        std::floor(static_cast<float>(inner.top) + (static_cast<float>(Height(inner)) - line) / 2);
    flat::GdipFillRectangle(graphics, caret_brush_.get(), std::min(x, static_cast<float>(inner.right - 1)),
                            top, 1.0f, line);
  }
}

void EditBox::OnMouse(POINT point, bool extend) {
  const float x = static_cast<float>(point.x - Inner().left) + scroll_;
  const std::vector<float>& positions = layout_.positions();
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < positions.size(); ++i) {
    if (std::fabs(positions[i] - x) < std::fabs(positions[nearest] - x)) nearest = i;
  }
  model_.MoveTo(nearest, extend);
  ScrollToCaret();
  Invalidate();
}

bool EditBox::OnKeyDown(WPARAM key, bool shift) {
  switch (key) {
    case VK_LEFT:
      model_.MoveLeft(shift);
      break;
    case VK_RIGHT:
      model_.MoveRight(shift);
      break;
    case VK_HOME:
      model_.MoveHome(shift);
      break;
    case VK_END:
      model_.MoveEnd(shift);
      break;
    case VK_DELETE:
      if (!read_only()) model_.DeleteForward();
      break;
    default:
      return false;
  }
  Changed();
  return true;
}

bool EditBox::OnChar(wchar_t character, HWND clipboard_owner) {
  switch (character) {
    case 0x1B:
      return false;  // Esc belongs to the window
    case L'\t':
      return false;
    case 0x01:
      model_.SelectAll();
      break;  // Ctrl+A
    case 0x03:
      return OnClipboardCommand(WM_COPY, clipboard_owner);
    case 0x16:
      return OnClipboardCommand(WM_PASTE, clipboard_owner);
    case 0x18:
      return OnClipboardCommand(WM_CUT, clipboard_owner);
    case 0x08:
      if (!read_only()) model_.DeleteBackward();
      break;
    case L'\r':
    case L'\n':
    case 0x7F:      // Ctrl+Backspace
      return true;  // a one-line field takes no line break
    default:
      if (character < 0x20) return false;
      if (!read_only()) model_.Insert(std::wstring_view(&character, 1));
      break;
  }
  Changed();
  return true;
}

bool EditBox::OnClipboardCommand(UINT message, HWND clipboard_owner) {
  switch (message) {
    case WM_COPY:
      Copy(clipboard_owner);
      break;
    case WM_CUT:
      if (!read_only() && !password()) {
        Copy(clipboard_owner);
        model_.Insert({});
      }
      break;
    case WM_PASTE:
      if (!read_only()) Paste(clipboard_owner);
      break;
    case WM_CLEAR:
      if (!read_only()) model_.Insert({});
      break;
    default:
      return false;
  }
  Changed();
  return true;
}

void EditBox::Copy(HWND owner) const {
  // Like the system's own password fields, a masked text never reaches the clipboard.
  if (password() || !model_.has_selection()) return;
  const std::wstring_view selected = model_.selected_text();
  unique_hglobal memory(GlobalAlloc(GMEM_MOVEABLE, (selected.size() + 1) * sizeof(wchar_t)));
  if (!memory) return;
  {
    GlobalLockGuard lock(memory.get());
    if (lock.data() == nullptr) return;
    auto* out = static_cast<wchar_t*>(lock.data());
    std::copy(selected.begin(), selected.end(), out);
    out[selected.size()] = L'\0';
  }
  ClipboardGuard clipboard(owner);
  if (!clipboard.open() || !EmptyClipboard()) return;
  // The clipboard owns the memory once it has taken it.
  if (SetClipboardData(CF_UNICODETEXT, memory.get()) != nullptr) memory.release();
}

void EditBox::Paste(HWND owner) {
  std::wstring pasted;
  {
    ClipboardGuard clipboard(owner);
    if (!clipboard.open()) return;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr) return;
    GlobalLockGuard lock(data);
    if (lock.data() == nullptr) return;
    const auto* text = static_cast<const wchar_t*>(lock.data());
    const std::size_t limit = GlobalSize(data) / sizeof(wchar_t);
    pasted.assign(text, std::find(text, text + limit, L'\0'));
  }
  model_.Insert(EditModel::FirstLine(pasted));
}

}  // namespace kit
