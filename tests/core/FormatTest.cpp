// The line reader, the two integer conversions, the byte-order mark test and the error report's wording.
#include "CodePage.h"
#include "Localization.h"
#include "ScopedSettings.h"
#include "ExpectThrow.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quorvale;
using quorvale::test::TCodePageGuard;
using quorvale::test::Utf16LeBytes;

namespace {

// Runs bytes held in memory through TMemorySource and TWideReader and checks the lines that come
// out, as UTF-16 units or as 8-bit text. ReadAllLines and AnsiLine build that chain for the tests;
// those which need several reads from one position, or the mark checked first, build it
// themselves. The number tables then set ParseInteger, which returns nothing for a bad text,
// beside StrToNumber, which throws. The last tests take the byte-order mark and the closing full
// stop of an error report.
std::vector<std::u16string> ReadAllLines(const std::string& bytes, bool* oneByteLeft = nullptr)
{
    TMemorySource source(bytes.data(), bytes.size());
    TWideReader reader(source, bytes.size());
    std::vector<std::u16string> lines;
    while (!reader.AtEnd())
        lines.push_back(ReadWideLine(reader));
    // Set to true when the reader has consumed all the bytes, an odd last one included.
    if (oneByteLeft != nullptr)
        *oneByteLeft = reader.Position() == bytes.size();
    return lines;
}

TEST(ReadWideLine, SplitsAtCarriageReturnAndDropsLineFeeds)
{
    // The CR ends a line and the LF vanishes wherever it stands: "a\nb" reads as "ab", and the LF
    // after the second CR leaves an empty line before the third. The argument false leaves out the
    // byte-order mark.
    const std::string bytes = Utf16LeBytes(u"a\nb\rc\r\n\rd", false);
    const std::vector<std::u16string> expected = {u"ab", u"c", u"", u"d"};
    EXPECT_EQ(ReadAllLines(bytes), expected);
}

TEST(ReadWideLine, LinesEndingInLineFeedAloneAreOneLine)
{
    const std::string bytes = Utf16LeBytes(u"Localization[V1.0]\n0000-0000-0000-0:English\n", false);
    const std::vector<std::u16string> expected = {u"Localization[V1.0]0000-0000-0000-0:English"};
    EXPECT_EQ(ReadAllLines(bytes), expected);
}

TEST(ReadWideLine, OneLeftoverByteIsConsumedAndIgnored)
{
    // Seven bytes: three code units and one byte over. After the CR the reader is not yet at its
    // end, so one more line is read, and it is empty.
    std::string bytes = Utf16LeBytes(u"ab\r", false) + "x";
    bool consumed = false;
    const std::vector<std::u16string> expected = {u"ab", u""};
    EXPECT_EQ(ReadAllLines(bytes, &consumed), expected);
    EXPECT_TRUE(consumed);
}

TEST(ReadWideLine, KeepsNulAndSurrogateCodeUnits)
{
    const std::u16string units = {u'a', 0x0000, 0xD83D, 0xDE00, 0xDC00, u'z'};
    const std::vector<std::u16string> expected = {units};
    EXPECT_EQ(ReadAllLines(Utf16LeBytes(units, false)), expected);
}

TEST(ReadWideLine, ReadsLinesAcrossBufferBoundaries)
{
    // Lines longer than the reader's buffer, and a CR that falls on a boundary, read whole.
    std::u16string text(300000, u'x');
    text += u"\r";
    // The LF after the second CR belongs to the start of the third line and is dropped there, so
    // that line is "z".
    text += std::u16string(131071, u'y');
    text += u"\r\nz";
    const auto lines = ReadAllLines(Utf16LeBytes(text, false));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::u16string(300000, u'x'));
    EXPECT_EQ(lines[1], std::u16string(131071, u'y'));
    EXPECT_EQ(lines[2], u"z");
}

TEST(ReadWideLine, StopsAfterTheGivenNumberOfUnitsAndKeepsAtMostTheGivenNumber)
{
    const std::string bytes = Utf16LeBytes(u"abcdef\rg", false);
    TMemorySource source(bytes.data(), bytes.size());
    TWideReader reader(source, bytes.size());
    std::u16string line;
    // The third argument limits the units read: four are taken, and false says that the line has
    // not ended.
    EXPECT_FALSE(reader.ReadWideLine(line, SIZE_MAX, 4));
    EXPECT_EQ(line, u"abcd");
    // Goes on at "ef", keeps one unit and skips the rest up to the CR. The buffer is replaced, not
    // appended to.
    EXPECT_TRUE(reader.ReadWideLine(line, 1));
    EXPECT_EQ(line, u"e");
    EXPECT_EQ(ReadWideLine(reader), u"g");
    EXPECT_TRUE(reader.AtEnd());
}

// The returned string owns its characters, so it may outlive the reader, which is local.
std::string AnsiLine(const std::string& bytes, size_t keep, bool stopWhenFull, bool* beyond = nullptr, bool* ended = nullptr)
{
    TMemorySource source(bytes.data(), bytes.size());
    TWideReader reader(source, bytes.size());
    return std::string(reader.ReadAnsiLine(keep, stopWhenFull, beyond, ended));
}

TEST(ReadAnsiLine, KeepsWhatIsAskedAndTellsWhetherMoreThanBlanksFollowed)
{
    // Both flags start at the opposite of what is expected, so a call that left them alone would
    // fail. The tab and the \x01 after the kept part count as blanks, and "next" lies behind the
    // CR and is not looked at.
    bool beyond = true, ended = false;
    EXPECT_EQ(AnsiLine(Utf16LeBytes(u"abc \t  \x01\rnext", false), 4, false, &beyond, &ended), "abc ");
    EXPECT_FALSE(beyond);
    EXPECT_TRUE(ended);
    EXPECT_EQ(AnsiLine(Utf16LeBytes(u"abc    x\r", false), 4, false, &beyond, &ended), "abc ");
    EXPECT_TRUE(beyond);
    // A character beyond the kept part that converts to something other than a blank counts too.
    EXPECT_EQ(AnsiLine(Utf16LeBytes(u"ab  \u00E9", false), 2, false, &beyond), "ab");
    EXPECT_TRUE(beyond);
    // With stopWhenFull the call returns once three characters are kept, before the CR, so the
    // line is not reported as ended.
    EXPECT_EQ(AnsiLine(Utf16LeBytes(u"abcdef\r", false), 3, true, nullptr, &ended), "abc");
    EXPECT_FALSE(ended);
}

TEST(ReadAnsiLine, ConvertsASurrogatePairThatStraddlesTheBuffer)
{
    TCodePageGuard utf8(65001);
    // The reader's buffer holds 131,073 code units after the mark; the pair takes the last and the next.
    std::u16string units(131072, u'a');
    units += char16_t(0xD83D);
    units += char16_t(0xDE00);
    units += u"b\r";
    const std::string bytes = Utf16LeBytes(units);
    TMemorySource source(bytes.data(), bytes.size());
    TWideReader reader(source, bytes.size());
    CheckByteOrderMark(reader, "x");
    const std::string line(reader.ReadAnsiLine(200000, false));
    // 131,072 letters, four UTF-8 bytes for the pair and one for the b. Halves converted
    // separately would come out as replacement characters.
    ASSERT_EQ(line.size(), 131072u + 4u + 1u);
    // The literal is split before the b because \x80b would be one hex escape.
    EXPECT_EQ(line.substr(131072), "\xF0\x9F\x98\x80" "b");
}

TEST(ReadAnsiLine, ALoneHighSurrogateAtTheEndOfTheDataIsTheDefaultCharacter)
{
    TCodePageGuard westernEuropean(1252);
    std::u16string units = u"ab";
    // Neither a second half nor a CR follows, so the data ends while the reader still holds the
    // first half.
    units += char16_t(0xD83D);
    EXPECT_EQ(AnsiLine(Utf16LeBytes(units, false), 100, false), "ab?");
}

// An empty Expected means that the text is refused. StrToNumberTest dereferences the field, so its
// rows must all have a value.
struct TParseCase {
    const char* Text;
    std::optional<int32_t> Expected;
};

class ParseIntegerTest : public testing::TestWithParam<TParseCase> {};

TEST_P(ParseIntegerTest, ReadsTheWholeText)
{
    EXPECT_EQ(ParseInteger(GetParam().Text), GetParam().Expected) << "text: [" << GetParam().Text << "]";
}

// Leading spaces are skipped, but a leading tab or a trailing space refuses the text. Decimal
// numbers must fit in 32 signed bits, while hexadecimal ones may fill all 32: $FFFFFFFF is -1,
// though 2147483648 is refused. A sign goes before the prefix, as in -$1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseIntegerTest,
    testing::Values(TParseCase{"0001", 1}, TParseCase{"  12", 12}, TParseCase{"+012", 12}, TParseCase{"$00F", 15},
                    TParseCase{"0x0F", 15}, TParseCase{"x0FF", 255}, TParseCase{"X0ff", 255}, TParseCase{"0X1f", 31},
                    TParseCase{"-001", -1}, TParseCase{"12  ", std::nullopt}, TParseCase{"", std::nullopt},
                    TParseCase{"   ", std::nullopt}, TParseCase{"\t12", std::nullopt}, TParseCase{"- 1", std::nullopt},
                    TParseCase{"$", std::nullopt}, TParseCase{"0x", std::nullopt}, TParseCase{"1G", std::nullopt},
                    TParseCase{"2147483647", 2147483647}, TParseCase{"2147483648", std::nullopt},
                    TParseCase{"-2147483648", INT32_MIN}, TParseCase{"-2147483649", std::nullopt},
                    TParseCase{"99999999999", std::nullopt}, TParseCase{"$FFFFFFFF", -1},
                    TParseCase{"$80000000", INT32_MIN}, TParseCase{"-$1", -1}, TParseCase{"-0x1F", -31},
                    TParseCase{"$100000000", std::nullopt}, TParseCase{"0", 0}, TParseCase{"-0", 0}));

TEST(ParseInteger, ANulEndsTheText)
{
    EXPECT_EQ(ParseInteger(std::string_view("12\0xyz", 6)), 12);
    // Written as two literals, since "\012" would be a single octal escape.
    EXPECT_EQ(ParseInteger(std::string_view("\0" "12", 3)), std::nullopt);
}

class StrToNumberTest : public testing::TestWithParam<TParseCase> {};

TEST_P(StrToNumberTest, ReadsBothNotations)
{
    EXPECT_EQ(StrToNumber(GetParam().Text), *GetParam().Expected) << "text: [" << GetParam().Text << "]";
}

// After a lower-case 0x other rules hold than in ParseInteger. A character that is no hex digit
// counts as -1: "0x1G" is 1 * 16 - 1 = 15 and "0x 1" is -1 * 16 + 1 = -15. Digits too many push
// the first ones out, so 0x123456789 keeps 0x23456789.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToNumberTest,
    testing::Values(TParseCase{"0x", 0}, TParseCase{"0x1f", 31}, TParseCase{"0x1F", 31},
                    TParseCase{"0x0409", 1033}, TParseCase{"0x80000000", INT32_MIN}, TParseCase{"0xffffffff", -1},
                    TParseCase{"0x123456789", 0x23456789}, TParseCase{"0x1G", 15}, TParseCase{"0x 1", -15},
                    TParseCase{"0X1F", 31}, TParseCase{"$1F", 31}, TParseCase{"x1F", 31}, TParseCase{"-0x1F", -31},
                    TParseCase{"-2147483648", INT32_MIN}, TParseCase{" 12", 12}, TParseCase{" 0x1F", 31},
                    TParseCase{"1033", 1033}, TParseCase{"-1", -1}));

TEST(StrToNumber, TakesAtMostAThousandDigitsAfterTheMark)
{
    // 1000 zeros then a 7: the 7 is beyond what is read.
    EXPECT_EQ(StrToNumber("0x" + std::string(1000, '0') + "7"), 0);
    // Here the 7 is the thousandth digit and still counts.
    EXPECT_EQ(StrToNumber("0x" + std::string(999, '0') + "7"), 7);
}

TEST(StrToNumber, RaisesTheConversionErrorWithTheWholeText)
{
    // "0X" fails although "0x" gives 0: the capital letter does not take the lenient path.
    for (const char* text : {"0X", "", "   ", "12 ", "2147483648", "abc"}) {
        EXPECT_THROW_MSG(StrToNumber(text), EConvertError, std::string("'") + text + "' is not a valid integer value");
    }
}

TEST(ByteOrderMark, RejectsShortAndForeignBeginnings)
{
    // Nothing, half a mark, the big-endian mark, the UTF-8 mark and plain text are all refused; FF
    // FE alone passes.
    for (const std::string& bytes : {std::string(), std::string("\xFF"), std::string("\xFE\xFF"),
                                    std::string("\xEF\xBB\xBF"), std::string("Lo")}) {
        TMemorySource source(bytes.data(), bytes.size());
        TWideReader reader(source, bytes.size());
        EXPECT_THROW_MSG(CheckByteOrderMark(reader, "/lang/x.lng"), ELocalization, "/lang/x.lng is not a Unicode file!")
            << bytes.size() << " bytes";
    }
    const std::string good = "\xFF\xFE";
    TMemorySource source(good.data(), good.size());
    TWideReader reader(source, good.size());
    EXPECT_NO_THROW(CheckByteOrderMark(reader, "x"));
}

TEST(ErrorReportText, AppendsAFullStopAfterCharactersThatSortAfterIt)
{
    // The last character is compared with the full stop, 0x2E. "!" (0x21) and ")" (0x29) sort
    // before it and get none; a letter sorts after it and gets one. The accented letter ends in
    // the byte 0xA9, which must count as high and not as a negative char.
    EXPECT_EQ(ErrorReportText("Invalid module number in line 8!"), "Invalid module number in line 8!");
    EXPECT_EQ(ErrorReportText("'abc' is not a valid integer value"), "'abc' is not a valid integer value.");
    EXPECT_EQ(ErrorReportText("Done."), "Done.");
    EXPECT_EQ(ErrorReportText("x)"), "x)");
    EXPECT_EQ(ErrorReportText(""), "");
    EXPECT_EQ(ErrorReportText("caf\xC3\xA9"), "caf\xC3\xA9.");
}

} // namespace
