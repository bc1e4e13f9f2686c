// The one-line edit box: read-only refusals, program writes, long texts, selection and the clipboard.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/edit_box.h"
#include "kit/kit.h"
#include "kit/resources.h"
#include "tests/windows/kit_test_support.h"

namespace {

using namespace kit_test;

// Ids of the host and its single edit field.
enum Id { kSkin = 1, kField };
// The field's rectangle in window points; clicks land at kFieldY + 15, the middle row of the
// 30-pixel field.
constexpr int kFieldX = 10, kFieldY = 10, kFieldWidth = 250, kFieldHeight = 30;

// The buffer holds the text plus its terminating null, and the null is copied too; once
// SetClipboardData succeeds the clipboard owns the memory, so it is not freed here.
void PutOnClipboard(HWND owner, const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  ASSERT_NE(memory, nullptr);
  std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  EXPECT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
  CloseClipboard();
}

// A marker text when the clipboard cannot be opened, so a failed expectation shows that rather
// than an empty string; empty when no Unicode text is on it.
std::wstring ClipboardText(HWND owner) {
  if (!OpenClipboard(owner)) return L"<no clipboard>";
  std::wstring text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

// The buffer has room for the terminator, then is cut to the count GetWindowTextW reports copied.
std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The field starts with the text C:\Games\LOL in the mode under test; Placeholder is public so the
// free Edit lambdas can reach it through an EditField reference.
class EditField : public ::testing::TestWithParam<kit::InputMode> {
 public:
  HWND Placeholder() const { return host_->Placeholder(kField); }

 protected:
  void SetUp() override {
    host_ = kit::Host::Attach(window_.get(), {.settings = {.kind = kit::Kind::WindowSkin, .id = kSkin}});
    ASSERT_NE(host_, nullptr);
    ASSERT_TRUE(host_->AddControl({.settings = {.kind = kit::Kind::EditBox,
                                                .id = kField,
                                                .x = kFieldX,
                                                .y = kFieldY,
                                                .width = kFieldWidth,
                                                .height = kFieldHeight,
                                                .input_mode = GetParam()},
                                   .text = L"C:\\Games\\LOL"}));
  }
  // x_in_field counts from the field's left edge; a press and release at the same point place the
  // caret there.
  void ClickField(int x_in_field) {
    SendMessageW(window_.get(), WM_LBUTTONDOWN, MK_LBUTTON, At(kFieldX + x_in_field, kFieldY + 15));
    SendMessageW(window_.get(), WM_LBUTTONUP, 0, At(kFieldX + x_in_field, kFieldY + 15));
  }
  // Both go to the host window, not to the placeholder, with lParam 0.
  void Char(wchar_t c) { SendMessageW(window_.get(), WM_CHAR, c, 0); }
  void Key(WPARAM key) { SendMessageW(window_.get(), WM_KEYDOWN, key, 0); }
  std::wstring Text() const { return host_->Text(kField); }

  TestWindow window_{300, 60};
  kit::Host* host_ = nullptr;
};

// Separate fixture names let each suite be instantiated with one mode, while EditField tests run
// under both.
class EditableField : public EditField {};
class ReadOnlyField : public EditField {};

// Every way of changing the text, each tried with the caret inside the text and with all of it selected.
struct Edit {
  const char* what;
  std::function<void(EditField&, HWND)> act;
};

// 0x16 and 0x18 are the WM_CHAR codes Ctrl+V and Ctrl+X produce; the last two edits bypass the
// host and go straight to the placeholder window.
std::vector<Edit> Edits() {
  return {
      {"typed character", [](EditField&, HWND w) { SendMessageW(w, WM_CHAR, L'x', 0); }},
      {"typed Chinese character", [](EditField&, HWND w) { SendMessageW(w, WM_CHAR, L'汉', 0); }},
      {"Backspace", [](EditField&, HWND w) { SendMessageW(w, WM_CHAR, VK_BACK, 0); }},
      {"Delete", [](EditField&, HWND w) { SendMessageW(w, WM_KEYDOWN, VK_DELETE, 0); }},
      {"Ctrl+V", [](EditField&, HWND w) { SendMessageW(w, WM_CHAR, 0x16, 0); }},
      {"WM_PASTE", [](EditField&, HWND w) { SendMessageW(w, WM_PASTE, 0, 0); }},
      {"Ctrl+X", [](EditField&, HWND w) { SendMessageW(w, WM_CHAR, 0x18, 0); }},
      {"WM_PASTE to the placeholder",
       [](EditField& f, HWND) { SendMessageW(f.Placeholder(), WM_PASTE, 0, 0); }},
      {"typed to the placeholder",
       [](EditField& f, HWND) { SendMessageW(f.Placeholder(), WM_CHAR, L'y', 0); }},
  };
}

// Each edit is tried twice, once with the caret placed by a click 40 pixels in and once after
// Ctrl+A (0x01) selects everything; the placeholder's window text must match the original too.
TEST_P(ReadOnlyField, RefusesEveryEditAndKeepsTheText) {
  PutOnClipboard(window_.get(), L"pasted");
  const std::wstring original = Text();
  for (const Edit& edit : Edits()) {
    for (bool select_all : {false, true}) {
      ClickField(40);
      if (select_all) Char(0x01);
      edit.act(*this, window_.get());
      EXPECT_EQ(Text(), original) << edit.what << (select_all ? " on a selection" : "");
    }
  }
  Char(L'\r');
  EXPECT_EQ(Text(), original) << "Enter";
  EXPECT_EQ(WindowText(host_->Placeholder(kField)), original);
}

// 0x01 then 0x03 are Ctrl+A and Ctrl+C, so the whole text should be copied even though edits are
// refused.
TEST_P(ReadOnlyField, StillSelectsAndCopies) {
  ClickField(40);
  Char(0x01);
  Char(0x03);
  EXPECT_EQ(ClipboardText(window_.get()), L"C:\\Games\\LOL") << "Ctrl+A, Ctrl+C";

  // A mouse drag from the field's left edge selects the start of the text.
  SendMessageW(window_.get(), WM_LBUTTONDOWN, MK_LBUTTON, At(kFieldX + 2, kFieldY + 15));
  // The move carries MK_LBUTTON, making it a drag from the press two pixels in; the copy must be
  // non-empty, shorter than the text and its start.
  SendMessageW(window_.get(), WM_MOUSEMOVE, MK_LBUTTON, At(kFieldX + 40, kFieldY + 15));
  SendMessageW(window_.get(), WM_LBUTTONUP, 0, At(kFieldX + 40, kFieldY + 15));
  Char(0x03);
  const std::wstring dragged = ClipboardText(window_.get());
  EXPECT_FALSE(dragged.empty());
  EXPECT_LT(dragged.size(), Text().size());
  EXPECT_EQ(Text().substr(0, dragged.size()), dragged);
}

// With all of abc selected, even Backspace and Delete change the text, so a text still equal to
// abc means the edit never arrived.
TEST_P(EditableField, AcceptsTheSameEdits) {
  // The refusals above are the read-only bit's doing, not input that never arrives.
  for (const Edit& edit : Edits()) {
    // Refilled each round because a Ctrl+X in an earlier round puts the cut text on the clipboard.
    PutOnClipboard(window_.get(), L"pasted\r\nsecond line");  // Ctrl+X puts its own there
    host_->SetText(kField, L"abc");
    ClickField(200);
    Char(0x01);  // with all selected every one of them changes the text
    edit.act(*this, window_.get());
    EXPECT_NE(Text(), L"abc") << edit.what;
  }
  PutOnClipboard(window_.get(), L"pasted\r\nsecond line");
  host_->SetText(kField, L"abc");
  ClickField(200);  // right of the text: the caret goes to the end
  Char(0x16);
  // Pasting pasted, CR LF, second line after abc gives abcpasted: the line break and everything
  // after it are dropped.
  EXPECT_EQ(Text(), L"abcpasted") << "a one-line field takes the first line";
  Char(0x01);
  Char(L'z');
  EXPECT_EQ(Text(), L"z") << "typing replaces the selection";
  EXPECT_EQ(WindowText(host_->Placeholder(kField)), L"z");
}

// The text is grown to at least 300 characters so it is far wider than the 250-pixel field.
TEST_P(EditField, ProgramWritesAreReadBackWholeAndLongTextsScroll) {
  std::wstring long_text = L"D:\\英雄联盟\\";
  while (long_text.size() < 300) long_text += L"很长的目录名称\\folder\\";
  ASSERT_TRUE(host_->SetText(kField, long_text));
  EXPECT_EQ(Text(), long_text);
  EXPECT_EQ(WindowText(host_->Placeholder(kField)), long_text);

  // Copies the field's middle row, y = 25, from column 10 for 250 pixels, out of a fresh copy of
  // the scene.
  auto field_pixels = [&] {
    Copy32 scene(*host_);
    return std::vector<std::uint32_t>(scene.bits() + (kFieldY + 15) * scene.width() + kFieldX,
                                      scene.bits() + (kFieldY + 15) * scene.width() + kFieldX + kFieldWidth);
  };
  ClickField(5);
  const auto at_start = field_pixels();
  Key(VK_END);
  const auto at_end = field_pixels();
  EXPECT_NE(at_start, at_end) << "the text scrolled sideways";
  Key(VK_HOME);
  // Home brings back the exact row seen at the start, so scrolling is undone pixel for pixel.
  EXPECT_EQ(field_pixels(), at_start);
  EXPECT_EQ(Text(), long_text) << "moving the caret changes nothing";
}

// Both the key press and its character are sent; the test expects the window to be gone within
// 2000 ms of pumping, meaning the field consumed neither.
TEST_P(EditField, EscapeIsLeftToTheWindow) {
  ClickField(5);
  Key(VK_ESCAPE);
  Char(0x1B);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window_.get()); }, 2000)) << "Esc closed the window";
}

// Each case named by the field's input mode.
std::string InputModeName(const ::testing::TestParamInfo<kit::InputMode>& info) {
  // Names the instantiated cases by mode so test names read ReadOnly or Editable.
  return info.param == kit::InputMode::ReadOnly ? "ReadOnly" : "Editable";
}

INSTANTIATE_TEST_SUITE_P(Kit, ReadOnlyField, ::testing::Values(kit::InputMode::ReadOnly), InputModeName);
INSTANTIATE_TEST_SUITE_P(Kit, EditableField, ::testing::Values(kit::InputMode::Editable), InputModeName);
// EditField's tests run in both modes; the other two suites each in one.
INSTANTIATE_TEST_SUITE_P(Kit, EditField, ::testing::Values(kit::InputMode::Editable, kit::InputMode::ReadOnly),
                         InputModeName);

// The caret positions of ordinary folder paths lie where GDI+ measures each prefix of the text in the
// field's font and format, the way the field draws it.
TEST(EditBoxLayout, CaretsLieWhereEachPrefixOfTheTextMeasures) {
  namespace gp = Gdiplus;
  namespace flat = Gdiplus::DllExports;
  // The EditBox is built directly with the host's scene graphics rather than added as a control,
  // so its layout can be read after SetText.
  TestWindow window(300, 60);
  kit::Host* host = kit::Host::Attach(window.get(), {.settings = {.kind = kit::Kind::WindowSkin, .id = kSkin}});
  ASSERT_NE(host, nullptr);
  gp::GpGraphics* graphics = host->scene_graphics();
  kit::FontCache fonts;
  kit::EditBox box({.settings = {.kind = kit::Kind::EditBox, .id = kField, .input_mode = kit::InputMode::ReadOnly}},
                   RECT{kFieldX, kFieldY, kFieldX + kFieldWidth, kFieldY + kFieldHeight}, graphics);
  ASSERT_TRUE(box.Prepare(fonts));
  gp::GpFont* font = fonts.Get({});
  ASSERT_NE(font, nullptr);
  gp::GpStringFormat* typographic = nullptr;
  kit::unique_gp_string_format format;
  ASSERT_EQ(flat::GdipStringFormatGetGenericTypographic(&typographic), gp::Ok);
  ASSERT_EQ(flat::GdipCloneStringFormat(typographic, format.put()), gp::Ok);
  // NoWrap keeps a prefix on one line, and MeasureTrailingSpaces counts trailing spaces, which
  // GDI+ otherwise leaves out of the width, as the path ending in a space needs.
  flat::GdipSetStringFormatFlags(format.get(),
                                 gp::StringFormatFlagsNoWrap | gp::StringFormatFlagsMeasureTrailingSpaces);
  // Measured widths depend on the rendering hint, so the graphics get the hint the expectations
  // are measured against.
  flat::GdipSetTextRenderingHint(graphics, gp::TextRenderingHintAntiAliasGridFit);

  for (const std::wstring_view path :
       {L"C:\\Program Files (x86)\\Tencent\\英雄联盟", L"D:\\WeGame\\LOL ",
        L"E:\\游戏 Games\\英雄联盟（国服）\\", L"Q:\\", L"F:\\WWW\\iii\\mmm.ll\\𠀋.zip"}) {
    box.SetText(path);
    for (std::size_t i = 0; i <= path.size(); ++i) {
      // A huge layout box so no prefix is wrapped or clipped.
      const gp::RectF unbounded(0, 0, 1.0e6f, 1.0e4f);
      gp::RectF prefix;
      ASSERT_EQ(flat::GdipMeasureString(graphics, path.data(), static_cast<INT>(i), font, &unbounded,
                                        format.get(), &prefix, nullptr, nullptr),
                gp::Ok);
      // A low surrogate (0xDC00..0xDFFF) at index i means i falls between the two UTF-16 units of
      // one character, as in the last path's final name, so that index is skipped.
      const bool inside_a_pair = i > 0 && i < path.size() && path[i] >= 0xDC00 && path[i] <= 0xDFFF;
      if (inside_a_pair) continue;  // no caret stops there
      // Each caret may sit up to half a pixel from the measured prefix width.
      EXPECT_NEAR(box.layout().x(i), prefix.Width, 0.5f)
          << "caret " << i << " of " << testing::PrintToString(std::wstring(path));
    }
  }
}

// Text returns the real six characters while the placeholder shows one mask character for each;
// Ctrl+A and Ctrl+C must leave the clipboard's earlier text in place.
TEST(PasswordField, MasksWhatItShowsAndRefusesToCopy) {
  TestWindow window(300, 60);
  kit::Host* host =
      kit::Host::Attach(window.get(), {.settings = {.kind = kit::Kind::WindowSkin, .id = kSkin}});
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(host->AddControl({.settings = {.kind = kit::Kind::EditBox,
                                             .id = kField,
                                             .x = kFieldX,
                                             .y = kFieldY,
                                             .width = kFieldWidth,
                                             .height = kFieldHeight,
                                             .input_mode = kit::InputMode::Password,
                                             .password_char = L'●'},
                                .text = L"secret"}));
  EXPECT_EQ(host->Text(kField), L"secret");
  EXPECT_EQ(WindowText(host->Placeholder(kField)), L"●●●●●●");
  PutOnClipboard(window.get(), L"untouched");
  SendMessageW(window.get(), WM_LBUTTONDOWN, MK_LBUTTON, At(kFieldX + 5, kFieldY + 15));
  SendMessageW(window.get(), WM_LBUTTONUP, 0, At(kFieldX + 5, kFieldY + 15));
  SendMessageW(window.get(), WM_CHAR, 0x01, 0);
  SendMessageW(window.get(), WM_CHAR, 0x03, 0);
  EXPECT_EQ(ClipboardText(window.get()), L"untouched");
}

}  // namespace
