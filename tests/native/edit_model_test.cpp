// The one-line field's editing rules: caret, selection, surrogate pairs, pasted lines.
#include <gtest/gtest.h>

#include "kit/edit_model.h"

namespace {

using kit::EditModel;

// Builds a model whose selection runs from anchor to caret. SetText comes first because it puts
// the caret back at 0 (see the last test). The first MoveTo, with false, collapses the selection
// at the anchor, and the second, with true, extends it to the caret. An anchor after the caret
// therefore gives a backward selection.
EditModel With(std::wstring_view text, std::size_t anchor, std::size_t caret) {
  EditModel model;
  model.SetText(text);
  model.MoveTo(anchor, false);
  model.MoveTo(caret, true);
  return model;
}

TEST(EditModel, EditsReplaceTheSelectionOrWorkAtTheCaret) {
  struct Case {
    const char* what;
    std::size_t anchor, caret;
    void (*edit)(EditModel&);
    std::wstring_view text;
    std::size_t caret_after;
  };
  // Every case starts from "abcdef". A selection covers the same characters whichever way it runs,
  // so 1..4 and 4..1 both replace "bcd" and leave the caret at 1 plus the inserted length, here 2.
  // With a selection, both deletes remove only the selection: 2..5 drops "cde" to leave "abf" with
  // the caret at 2. Backspace at 0 and delete at 6 change nothing.
  const Case cases[] = {
      {"insert at the caret", 2, 2, [](EditModel& m) { m.Insert(L"XY"); }, L"abXYcdef", 4},
      {"insert over a selection", 1, 4, [](EditModel& m) { m.Insert(L"Z"); }, L"aZef", 2},
      {"insert over a backward selection", 4, 1, [](EditModel& m) { m.Insert(L"Z"); }, L"aZef", 2},
      {"backspace", 3, 3, [](EditModel& m) { m.DeleteBackward(); }, L"abdef", 2},
      {"backspace at the start", 0, 0, [](EditModel& m) { m.DeleteBackward(); }, L"abcdef", 0},
      {"backspace on a selection", 2, 5, [](EditModel& m) { m.DeleteBackward(); }, L"abf", 2},
      {"delete", 3, 3, [](EditModel& m) { m.DeleteForward(); }, L"abcef", 3},
      {"delete at the end", 6, 6, [](EditModel& m) { m.DeleteForward(); }, L"abcdef", 6},
      {"delete on a selection", 5, 2, [](EditModel& m) { m.DeleteForward(); }, L"abf", 2},
  };
  for (const Case& c : cases) {
    EditModel model = With(L"abcdef", c.anchor, c.caret);
    c.edit(model);
    EXPECT_EQ(model.text(), c.text) << c.what;
    EXPECT_EQ(model.caret(), c.caret_after) << c.what;
    // No edit leaves a selection behind, whether or not there was one before.
    EXPECT_FALSE(model.has_selection()) << c.what;
  }
}

TEST(EditModel, ArrowsExtendOrCollapseTheSelection) {
  EditModel model = With(L"abcdef", 1, 4);
  EXPECT_EQ(model.selected_text(), L"bcd");
  // Extending moves only the caret, from 4 to 5; the anchor stays at 1.
  model.MoveRight(true);
  EXPECT_EQ(model.selected_text(), L"bcde");
  model.MoveLeft(false);
  EXPECT_EQ(model.caret(), 1u) << "left collapses to the selection's start";
  EXPECT_FALSE(model.has_selection());
  model.MoveEnd(true);
  EXPECT_EQ(model.selected_text(), L"bcdef");
  // MoveEnd put the caret at 6. MoveHome with true moves it to 0 while the anchor stays at 1, so
  // the selection is the single character before the anchor.
  model.MoveHome(true);
  EXPECT_EQ(model.selected_text(), L"a") << "the anchor stays where the selection began";
  model.SelectAll();
  EXPECT_EQ(model.selected_text(), L"abcdef");
  model.MoveTo(100, false);
  EXPECT_EQ(model.caret(), 6u) << "clamped to the text";
}

TEST(EditModel, NeverSplitsASurrogatePair) {
  // a, one emoji as its two UTF-16 units (spelled out: wchar_t is 32-bit on Linux), b
  const std::wstring text = {L'a', wchar_t(0xD83D), wchar_t(0xDE00), L'b'};
  // The pair fills indices 1 and 2, so the only caret stops around it are 1 and 3. Moving right
  // from 1 skips to 3. Backspace at 3 and delete at 1 each remove both units together.
  EditModel model = With(text, 1, 1);
  model.MoveRight(false);
  EXPECT_EQ(model.caret(), 3u);
  model.MoveLeft(false);
  EXPECT_EQ(model.caret(), 1u);
  model.MoveTo(2, false);
  EXPECT_EQ(model.caret(), 1u) << "a position inside the pair snaps before it";
  model.MoveTo(3, false);
  model.DeleteBackward();
  EXPECT_EQ(model.text(), L"ab");
  model = With(text, 1, 1);
  model.DeleteForward();
  EXPECT_EQ(model.text(), L"ab");
}

// The text is cut at its first line end (CR LF or LF) or NUL. A text that starts with a line end
// gives an empty line, and characters outside ASCII pass through unchanged.
TEST(EditModel, TakesTheFirstLineOfPastedText) {
  EXPECT_EQ(EditModel::FirstLine(L"one\r\ntwo"), L"one");
  EXPECT_EQ(EditModel::FirstLine(L"one\ntwo"), L"one");
  EXPECT_EQ(EditModel::FirstLine(std::wstring_view(L"one\0two", 7)), L"one");
  EXPECT_EQ(EditModel::FirstLine(L"C:\\游戏"), L"C:\\游戏");
  EXPECT_EQ(EditModel::FirstLine(L"\r\nlater"), L"");
}

// The old selection 2..5 is dropped along with the old text.
TEST(EditModel, SetTextPutsTheCaretAtTheStart) {
  EditModel model = With(L"abcdef", 2, 5);
  model.SetText(L"new text");
  EXPECT_EQ(model.text(), L"new text");
  EXPECT_EQ(model.caret(), 0u);
  EXPECT_FALSE(model.has_selection());
}

}  // namespace
