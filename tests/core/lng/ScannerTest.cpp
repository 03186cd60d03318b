// The scanner of the format: the mark, the lines of a file's bytes, and the fields, value and order of an
// entry line, in both forms of a line (8-bit and UTF-16).
#include "core/lng/Scanner.h"

#include "ExpectThrow.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorvale {

void PrintTo(const TEntryFields& f, std::ostream* out)
{
    *out << "{" << f.Module << ", " << f.Submodule << ", " << f.Prop << ", " << f.Type << "}";
}

namespace {

using test::Utf16;
using test::Utf16LeBytes;

TEST(EntryFields, ReadEachFieldAtItsPlaceByTheIntegerRules)
{
    struct TCase {
        const char* Line;
        TEntryFields Fields;
    };
    const TCase cases[] = {
        {"0001-0002-0003-1:value", {1, 2, 3, 1}},
        {"9999-9999-9999-0:", {9999, 9999, 9999, 0}},
        {"0001x0002y0003z1:", {1, 2, 3, 1}},  // the separators are not looked at
        {"   1-  20-0x1F-0:", {1, 20, 31, 0}},
        {"$00A-+002-X00F-0:", {10, 2, 15, 0}},
        {"-001-0000-0000-0:", {-1, 0, 0, 0}},
        {"0001-0000-0000-2:", {1, 0, 0, 2}},
        {"0001-0000-00a0-0:", {1, 0, -1, 0}},
        {"0001-00 0-0000-0:", {1, -1, 0, 0}},
        {"0001-0000-0001", {1, 0, 1, -1}},  // too short for a type
        {"0001-00", {1, 0, -1, -1}},        // a field cut short still reads
        {"", {-1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadEntryFields(std::string_view(c.Line)), c.Fields) << c.Line;
        EXPECT_EQ(ReadEntryFields(std::u16string_view(Utf16(c.Line))), c.Fields) << c.Line;
    }
}

TEST(EntryFields, ReadAUnicodeCharacterOfAUtf16LineAsNoDigit)
{
    // A full-width digit is no digit, and a character that only its low byte would make a digit neither.
    EXPECT_EQ(ReadEntryFields(std::u16string_view(u"\uFF10001-0000-0000-0:")), (TEntryFields{-1, 0, 0, 0}));
    EXPECT_EQ(ReadEntryFields(std::u16string_view(u"0001-0000-0000-\u0130:")), (TEntryFields{1, 0, 0, -1}));
    // A NUL ends a field as it ends the text ParseInteger reads.
    EXPECT_EQ(ReadEntryFields(std::u16string_view(u"01\0\x31-0000-0000-0:", 17)), (TEntryFields{1, 0, 0, 0}));
}

TEST(EntryLine, BlankCommentValueAndTrim)
{
    EXPECT_TRUE(IsBlankLine(std::string_view("")));
    EXPECT_TRUE(IsBlankLine(std::string_view(" \t\x01 ")));
    EXPECT_FALSE(IsBlankLine(std::string_view(" \xA0")));  // a byte above 0x7F is no blank, signed or not
    EXPECT_FALSE(IsBlankLine(std::u16string_view(u" \u00A0")));
    EXPECT_TRUE(IsCommentLine(std::string_view(";0001-0000-0000-0:x")));
    EXPECT_FALSE(IsCommentLine(std::string_view(" ;")));
    EXPECT_FALSE(IsCommentLine(std::string_view("")));

    EXPECT_EQ(EntryValue(std::string_view("0001-0000-0000-0:  x  ")), "  x  ");  // as stored
    EXPECT_EQ(EntryValue(std::string_view("0001-0000-0000-0:")), "");
    EXPECT_EQ(EntryValue(std::string_view("0001-0000-0000-0")), "");
    EXPECT_EQ(EntryValue(std::u16string_view(u"0001-0000-0000-0:\u00E9")), u"\u00E9");
    EXPECT_EQ(TrimBlankEnd(std::string_view(" a \t\r\x01")), " a");
    EXPECT_EQ(TrimBlankEnd(std::string_view("a\xA0")), "a\xA0");
    EXPECT_EQ(TrimBlankEnd(std::u16string_view(u"a\u00A0 ")), u"a\u00A0");
}

TEST(EntryInteger, ReadsTheTrimmedValueAndReportsWhereItFailed)
{
    EXPECT_EQ(EntryInteger(std::string_view("0x10 \t"), "x.lng", 9), 16);
    EXPECT_EQ(EntryInteger(std::u16string_view(u" -12 "), "x.lng", 9), -12);

    const auto narrow = THROWN(EConvertError, EntryInteger(std::string_view("many "), "x.lng", 9));
    ASSERT_TRUE(narrow);
    EXPECT_STREQ(narrow->what(), "'many' is not a valid integer value");
    EXPECT_EQ(narrow->FileName, "x.lng");
    EXPECT_EQ(narrow->Line, 9u);
    // A UTF-16 value reads a character beyond ASCII as "?".
    const auto wide = THROWN(EConvertError, EntryInteger(std::u16string_view(u"1\u00E9"), "y.lng", 12));
    ASSERT_TRUE(wide);
    EXPECT_STREQ(wide->what(), "'1?' is not a valid integer value");
    EXPECT_EQ(wide->FileName, "y.lng");
    EXPECT_EQ(wide->Line, 12u);
}

TEST(EntryOrder, OpensModulesAndSubmodulesAndRefusesWhatBreaksTheOrder)
{
    const std::string name = "german.lng";
    TEntryOrder order(name);
    auto step = order.Next({1, 0, 5, 0}, 4);
    EXPECT_TRUE(step.NewModule);
    EXPECT_TRUE(step.NewSubmodule);
    step = order.Next({1, 0, 6, 1}, 5);
    EXPECT_FALSE(step.NewModule);
    EXPECT_FALSE(step.NewSubmodule);
    step = order.Next({1, 2, 0, 0}, 6);  // a new submodule starts its properties afresh
    EXPECT_FALSE(step.NewModule);
    EXPECT_TRUE(step.NewSubmodule);
    step = order.Next({3, 0, 0, 0}, 7);
    EXPECT_TRUE(step.NewModule);
    EXPECT_TRUE(step.NewSubmodule);

    // Each entry after the four above; the first error of the entry is the one reported.
    const TEntryFields before[] = {{1, 0, 5, 0}, {1, 0, 6, 1}, {1, 2, 0, 0}, {3, 0, 0, 0}};
    struct TCase {
        TEntryFields Fields;
        const char* Message;
    };
    const TCase cases[] = {
        {{3, 0, 1, 2}, "Invalid property type in line 8!"},   {{-1, -1, -1, -1}, "Invalid property type in line 8!"},
        {{2, 0, 1, 0}, "Invalid module number in line 8!"},   {{3, -1, 1, 0}, "Invalid submodule number in line 8!"},
        {{3, 0, 0, 0}, "Invalid property number in line 8!"}, {{3, 0, -1, 0}, "Invalid property number in line 8!"},
    };
    for (const auto& c : cases) {
        TEntryOrder again(name);
        for (const TEntryFields& fields : before)
            again.Next(fields, 4);
        const auto error = THROWN(ELocalization, again.Next(c.Fields, 8));
        ASSERT_TRUE(error) << c.Message;
        EXPECT_STREQ(error->what(), c.Message);
        EXPECT_EQ(error->FileName, name);
        EXPECT_EQ(error->Line, 8u);
    }
    // A field that failed reads -1, where the order starts: refused on the first entry too.
    TEntryOrder first(name);
    EXPECT_THROW_MSG(first.Next({-1, 0, 0, 0}, 4), ELocalization, "Invalid module number in line 4!");
    TEntryOrder second(name);
    EXPECT_THROW_MSG(second.Next({0, -1, 0, 0}, 4), ELocalization, "Invalid submodule number in line 4!");
}

TEST(ByteOrderMark, RefusesBytesWithoutItAndShowsTheNameAsTheCallerShowsIt)
{
    EXPECT_TRUE(HasByteOrderMark("\xFF\xFE"));
    EXPECT_NO_THROW(CheckByteOrderMark("\xFF\xFE\x41\x00", "x.lng"));
    for (const std::string bytes : {"", "\xFF", "\xFE\xFF", "\xEF\xBB\xBFx", "ab"}) {
        EXPECT_FALSE(HasByteOrderMark(bytes));
        const auto shown = THROWN(ELocalization, CheckByteOrderMark(bytes, "lang/x.lng", "the x file"));
        ASSERT_TRUE(shown);
        EXPECT_STREQ(shown->what(), "the x file is not a Unicode file!");
        EXPECT_EQ(shown->FileName, "lang/x.lng");
        EXPECT_EQ(shown->Line, 0u);
    }
    // Without a name to show, the file is shown as the rest of the program shows a path.
    const std::string odd = "lang/\xE9t\xE9.lng";
    EXPECT_THROW_MSG(CheckByteOrderMark("ab", odd), ELocalization, PathForDisplay(odd) + " is not a Unicode file!");
}

// The lines of a text as "units|line end", the units between the line's Begin and End (an LF in them as
// "\n"), the line end as the number of units between End and Next.
std::vector<std::string> Lines(std::string_view bytes)
{
    std::vector<std::string> lines;
    ForEachLine(bytes, [&](const TLineBytes& line) {
        std::string text;
        for (size_t k = line.Begin; k < line.End; k += 2)
            text +=
                UnitAt(bytes, k) == u'\n' ? std::string("\\n") : std::string(1, static_cast<char>(UnitAt(bytes, k)));
        lines.push_back(text + "|" + std::to_string((line.Next - line.End) / 2));
    });
    return lines;
}

TEST(ForEachLine, EndsLinesAtCrWithOneLfBehindIt)
{
    struct TCase {
        std::u16string Text;
        std::vector<std::string> Lines;
    };
    const TCase cases[] = {
        {u"", {"|0"}},
        {u"a", {"a|0"}},
        {u"a\r\nb", {"a|2", "b|0"}},
        {u"a\rb\r", {"a|1", "b|1", "|0"}},  // a text that ends with a CR ends with an empty line
        {u"a\nb\r\n", {"a\\nb|2", "|0"}},   // an LF alone ends no line
        {u"a\r\n\nb", {"a|2", "\\nb|0"}},   // the second LF belongs to the next line
        {u"\r\n\r\n", {"|2", "|2", "|0"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(Utf16LeBytes(c.Text)), c.Lines);
    // A unit of which either byte is a CR is no CR, and an odd byte at the end is no part of the text.
    EXPECT_EQ(Lines(Utf16LeBytes(u"a\u010Db\u0A0D\u0D0A\r")), (std::vector<std::string>{"a\rb\r\n|1", "|0"}));
    EXPECT_EQ(Lines(Utf16LeBytes(u"a\rb") + "\r"), (std::vector<std::string>{"a|1", "b|0"}));
}

TEST(CopyUnitsWithoutLF, DropsEveryLfAndWritesNoMore)
{
    const std::string bytes = Utf16LeBytes(u"\na\nb\u00E9\n\n");
    std::u16string out(8, u'#');
    EXPECT_EQ(CopyUnitsWithoutLF(out.data() + 1, bytes, 2, bytes.size()), 3u);
    EXPECT_EQ(out.substr(0, 4), u"#ab\u00E9");
    EXPECT_EQ(CopyUnitsWithoutLF(out.data(), bytes, 4, 6), 1u);  // "a"
    EXPECT_EQ(out.substr(0, 4), u"aab\u00E9");
    EXPECT_EQ(CopyUnitsWithoutLF(out.data(), bytes, 2, 4), 0u);  // an LF alone
}

}  // namespace
}  // namespace quorvale
