// The one-line field's layout: caret positions from character widths, measuring each character once,
// and the part of the text that shows.
#include "kit/edit_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using kit::EditLayout;

// Widths by character, as a font would give them; counts how often each is asked for.
struct FakeFont {
  std::map<std::wstring, float> widths;
  std::map<std::wstring, int> asked;
  EditLayout::Measure measure() {
    return [this](std::wstring_view c) {
      ++asked[std::wstring(c)];
      const auto found = widths.find(std::wstring(c));
      return found == widths.end() ? 10.0f : found->second;
    };
  }
};

// U+2000B, a character outside the Basic Multilingual Plane: a surrogate pair in UTF-16.
const std::wstring kPair = L"\xD840\xDC0B";

TEST(EditLayout, CaretsLieWhereTheWidthsBeforeThemAddUp) {
  FakeFont font;
  font.widths = {{L"i", 3.5f}, {L"W", 12.25f}, {L" ", 4}, {kPair, 16}, {L"\x0301", 0}};
  struct Case {
    const char* what;
    std::wstring text;
    std::vector<float> positions;
  };
  const Case cases[] = {
      {"empty", L"", {0}},
      {"each width in turn", L"iWi", {0, 3.5f, 15.75f, 19.25f}},
      {"spaces count", L"i  i", {0, 3.5f, 7.5f, 11.5f, 15}},
      {"a pair is one character; between its halves the caret is where it starts",
       L"i" + kPair + L"i",
       {0, 3.5f, 3.5f, 19.5f, 23}},
      {"a lone half is a character of its own", L"i\xD840i", {0, 3.5f, 13.5f, 17}},
      {"a character without width", L"i\x0301W", {0, 3.5f, 3.5f, 15.75f}},
  };
  for (const Case& c : cases) {
    EditLayout layout;
    layout.Lay(c.text, font.measure());
    EXPECT_EQ(layout.positions(), c.positions) << c.what;
    EXPECT_EQ(layout.width(), c.positions.back()) << c.what;
    EXPECT_EQ(layout.x(c.text.size() + 5), c.positions.back()) << c.what << ": beyond the end";
  }
}

TEST(EditLayout, MeasuresEachDistinctCharacterOnceUntilTheFontChanges) {
  // A folder path as long as a path can be: its handful of distinct characters are measured, not its
  // 32,767 prefixes or characters.
  std::wstring path = L"D:\\Games\\英雄联盟";
  while (path.size() < 32767) path += L"\\很长的目录名称\\folder name" + kPair;
  path.resize(32767);
  FakeFont font;
  EditLayout layout;
  layout.Lay(path, font.measure());
  EXPECT_EQ(layout.positions().size(), path.size() + 1);
  for (const auto& [character, times] : font.asked) EXPECT_EQ(times, 1) << testing::PrintToString(character);
  EXPECT_LT(font.asked.size(), 40u);

  layout.Lay(path.substr(0, 100), font.measure());  // a later text: the widths are kept
  for (const auto& [character, times] : font.asked) EXPECT_EQ(times, 1) << testing::PrintToString(character);

  layout.Forget();  // another font
  layout.Lay(L"DD", font.measure());
  EXPECT_EQ(font.asked[L"D"], 2);
}

TEST(EditLayout, TheCharactersThatShowInAStretch) {
  FakeFont font;  // every character 10 wide
  EditLayout layout;
  struct Case {
    std::wstring text;
    float left, right;
    std::size_t first, last;
  };
  const Case cases[] = {
      {L"abcdef", 0, 25, 0, 3},                                           // the third character shows in part
      {L"abcdef", 5, 25, 0, 3},                                           // so does the first
      {L"abcdef", 10, 20, 1, 2},                                          // edges on character boundaries
      {L"abcdef", 10, 20.5f, 1, 3}, {L"abcdef", 0, 1000, 0, 6},           // all of a short text
      {L"abcdef", 55, 100, 5, 6},   {L"abcdef", 60, 100, 6, 6},           // scrolled past the end: nothing
      {L"", 0, 100, 0, 0},          {L"a" + kPair + L"b", 12, 15, 1, 3},  // never from inside a pair
  };
  for (const Case& c : cases) {
    layout.Lay(c.text, font.measure());
    const EditLayout::Span span = layout.Visible(c.left, c.right);
    EXPECT_EQ(span.first, c.first) << testing::PrintToString(c.text) << " " << c.left << "-" << c.right;
    EXPECT_EQ(span.last, c.last) << testing::PrintToString(c.text) << " " << c.left << "-" << c.right;
  }
}

}  // namespace
