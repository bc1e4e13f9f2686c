// The code-page-936 byte rules behind ReadText and FindText.
#include "runtime/cp936_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

struct EndCase {
  const char* name;
  std::string bytes;
  std::size_t length;
};

class TextEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(TextEndTest, StopsAtTheFirstTerminatorOutsideACharacter) {
  const auto bytes = Bytes(GetParam().bytes);
  EXPECT_EQ(rt::Cp936TextLength(bytes), GetParam().length);
}

// "\xB0\xA1" is 啊: a lead byte with an ordinary trail byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextEndTest,
    testing::Values(EndCase{"Empty", "", 0}, EndCase{"NoTerminator", "abc\r\n", 5},
                    EndCase{"Nul", std::string("ab\0cd", 5), 2},
                    EndCase{"Eof1A",
                            "ab\x1A"
                            "cd",
                            2},
                    EndCase{"TerminatorFirst", std::string("\0ab", 3), 0},
                    EndCase{"NulAsTrailByte", std::string("a\x81\0b\0c", 6), 4},
                    EndCase{"EofAsTrailByte",
                            "a\xFE\x1A"
                            "b\x1A",
                            4},
                    EndCase{"TwoByteThenNul", std::string("\xB0\xA1\0", 3), 2},
                    EndCase{"LeadByteLast", "ab\xB0", 3},
                    // A trail byte of 0x80 or more is still only a trail byte: the pair ends at it.
                    EndCase{"HighTrailByte", std::string("\xB0\x81\0", 3), 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEndTest, FollowsACharacterSplitAcrossChunks) {
  // The lead byte ends one chunk; the NUL that starts the next is its trail byte, not the end.
  rt::Cp936TextEnd end;
  const auto first = Bytes("ab\xC4");
  const auto second = Bytes(std::string("\0x\x1Ay", 4));
  EXPECT_EQ(end.Feed(first), std::nullopt);
  EXPECT_EQ(end.Feed(second), std::optional<std::size_t>(2));
}

TEST(TextEndTest, AnEmptyChunkKeepsAPendingTrailByte) {
  rt::Cp936TextEnd end;
  EXPECT_EQ(end.Feed(Bytes("\xC4")), std::nullopt);
  EXPECT_EQ(end.Feed({}), std::nullopt);
  EXPECT_EQ(end.Feed(Bytes(std::string("\0\0", 2))), std::optional<std::size_t>(1));
}

struct FindCase {
  const char* name;
  std::string text;
  std::string part;
  int position;
};

class FindTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindTest, FindsOnCharacterBoundariesOnly) {
  EXPECT_EQ(rt::FindText(GetParam().text, GetParam().part), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindTest,
    testing::Values(FindCase{"AtStart", "Quendrix.Zip\r\n", "Quendrix.Zip", 1},
                    FindCase{"AtEnd", "a.zip\r\nQuendrix.Zip", "Quendrix.Zip", 8},
                    FindCase{"FirstOfTwo", "xAyA", "A", 2},
                    FindCase{"Absent", "a.zip\r\nb.zip\r\n", "Quendrix.Zip", -1},
                    FindCase{"CaseSensitive", "quendrix.zip", "Quendrix.Zip", -1},
                    FindCase{"InsideALongerName", "MyQuendrix.Zip2", "Quendrix.Zip", 3},
                    FindCase{"EmptyPart", "abc", "", -1}, FindCase{"EmptyText", "", "a", -1},
                    FindCase{"PartLongerThanText", "ab", "abc", -1},
                    // 0xD1 0x41 is one character: the 'A' in it is a trail byte and must not be found.
                    FindCase{"NotInsideACharacter",
                             "\xD1"
                             "A",
                             "A", -1},
                    FindCase{"AfterACharacter",
                             "\xD1"
                             "AA",
                             "A", 3},
                    FindCase{"TwoByteCharacters", "\xB0\xA1\xB0\xA2", "\xB0\xA2", 3},
                    // "\xA1\xB0" spans the middle of two characters.
                    FindCase{"NotAcrossCharacters", "\xB0\xA1\xB0\xA2", "\xA1\xB0", -1},
                    // A part ending in a lone lead byte would cut the text's last character in two.
                    FindCase{"NotEndingInsideACharacter", "a\xB0\xA1", "a\xB0", -1},
                    FindCase{"DanglingLeadByteAtTheEnd", "ab\xB0", "\xB0", 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
