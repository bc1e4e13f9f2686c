#include "app/list_rules.h"

#include <gtest/gtest.h>

namespace app {
namespace {

struct Case {
  const char* what;
  std::string text;  // what was read from the list (up to its first NUL or 0x1A)
  std::optional<std::uint8_t> last_byte;
  std::string addition;
};

TEST(ListAddition, AppendsTheNameOnItsOwnLineOnlyWhenMissing) {
  const Case cases[] = {
      {"ends with CR LF", "Aatrox.zip\r\nAzir.zip\r\n", '\n', "Quendrix.Zip"},
      {"empty file", "", std::nullopt, "Quendrix.Zip"},
      {"last line without a line end", "Aatrox.zip\r\nAzir.zip", 'p', "\r\nQuendrix.Zip"},
      // A reader that splits at CR LF or LF alone sees no line end in a lone CR.
      {"ends with a lone CR", "Aatrox.zip\r", '\r', "\nQuendrix.Zip"},
      {"ends with a lone LF", "Aatrox.zip\n", '\n', "Quendrix.Zip"},
      {"a lone CR inside, none at the end", "Aatrox.zip\rAzir.zip", 'p', "\r\nQuendrix.Zip"},
      {"ends with LF CR", "Aatrox.zip\n\r", '\r', "\nQuendrix.Zip"},
      {"listed", "Aatrox.zip\r\nQuendrix.Zip", 'p', ""},
      {"inside a longer name", "OldQuendrix.Zip.bak\r\n", '\n', ""},
      {"other letter case", "quendrix.zip\r\n", '\n', "Quendrix.Zip"},
      // The text read stops at a NUL; the file itself ends with a name and no line end.
      {"entry behind a NUL is not seen", "Aatrox.zip\r\n", 'p', "\r\nQuendrix.Zip"},
      // Only the file's own last byte counts, not the end of the text read.
      {"a lone CR behind a NUL", "Aatrox.zip", '\r', "\nQuendrix.Zip"},
      // A two-byte character whose second byte is 'Q' must not start a match.
      {"no match inside a two-byte character", "\x81Quendrix.Zip\r\n", '\n', "Quendrix.Zip"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ListAddition(c.text, c.last_byte, "Quendrix.Zip"), c.addition) << c.what;
  }
}

}  // namespace
}  // namespace app
