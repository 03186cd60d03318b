// An entry's key: its one text form, its reading back, and its order.
#include "core/lng/EntryKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quorvale {
namespace {

// Checks that EntryKeyText and ParseEntryKey undo each other for numbers of up to four digits,
// that AppendEntryKeyText adds to a string without clearing it, and that keys sort number by
// number.
TEST(EntryKey, WritesFourDigitsPerNumberAndReadsThemBack)
{
    struct TCase {
        TEntryKey Key;
        const char* Text;
    };
    const TCase cases[] = {
        {{0, 0, 0}, "0000-0000-0000"},
        {{1, 23, 456}, "0001-0023-0456"},
        {{9999, 10, 9999}, "9999-0010-9999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntryKeyText(c.Key), c.Text);
        EXPECT_EQ(ParseEntryKey(c.Text), c.Key) << c.Text;
        std::string line = "x";
        AppendEntryKeyText(line, c.Key);
        EXPECT_EQ(line, std::string("x") + c.Text);
    }
    // A number the format never holds keeps its last four digits.
    EXPECT_EQ(EntryKeyText({12345, 0, 100000}), "2345-0000-0000");
}

// Length, separators and digits must all match exactly; signs, blanks and hexadecimal marks are
// refused even where the length is right, as in "+001-0002-0003".
TEST(EntryKey, ReadsOnlyFourDecimalDigitsEach)
{
    for (const char* text : {"", "0001-0002-000", "0001-0002-00003", "0001_0002-0003", "0001-0002_0003",
                             "0001-0002-000a", "+001-0002-0003", " 001-0002-0003", "0001-0002-0003 ", "0x01-0002-0003"})
        EXPECT_FALSE(ParseEntryKey(text)) << text;
}

TEST(EntryKey, OrdersByModuleThenSubmoduleThenProperty)
{
    // The first differing number decides: {0, 9999, 9999} precedes {1, 0, 7} despite its larger
    // later numbers.
    std::vector<TEntryKey> keys = {{2, 0, 0}, {1, 5, 0}, {1, 0, 7}, {1, 5, 3}, {0, 9999, 9999}};
    std::sort(keys.begin(), keys.end());
    const std::vector<TEntryKey> sorted = {{0, 9999, 9999}, {1, 0, 7}, {1, 5, 0}, {1, 5, 3}, {2, 0, 0}};
    EXPECT_EQ(keys, sorted);
}

}  // namespace
}  // namespace quorvale
