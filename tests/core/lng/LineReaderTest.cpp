// The line reader, the two integer conversions, the byte-order mark test and the error report's wording.
#include "ExpectThrow.h"
#include "ScopedSettings.h"
#include "TestFiles.h"
#include "core/lng/Localization.h"
#include "core/text/AsciiCopy.h"
#include "core/text/CodePage.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace quorvale;
using quorvale::test::TCodePageGuard;
using quorvale::test::Utf16LeBytes;

namespace {

std::vector<std::u16string> ReadAllLines(const std::string& bytes, bool* oneByteLeft = nullptr)
{
    TMemorySource source(bytes.data(), bytes.size());
    TWideReader reader(source, bytes.size());
    std::vector<std::u16string> lines;
    while (!reader.AtEnd())
        lines.push_back(ReadWideLine(reader));
    if (oneByteLeft != nullptr)
        *oneByteLeft = reader.Position() == bytes.size();
    return lines;
}

TEST(ReadWideLine, SplitsAtCarriageReturnAndDropsLineFeeds)
{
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
    EXPECT_FALSE(reader.ReadWideLine(line, SIZE_MAX, 4));
    EXPECT_EQ(line, u"abcd");
    EXPECT_TRUE(reader.ReadWideLine(line, 1));
    EXPECT_EQ(line, u"e");
    EXPECT_EQ(ReadWideLine(reader), u"g");
    EXPECT_TRUE(reader.AtEnd());
}

using TLongLine = TWideReader::TLongLine;

// The first line of `bytes` (code units without a mark) as ReadAnsiLine gives it, with its flags.
struct TReadLine {
    std::string Text;
    bool Ended = false;
    bool NonBlankBeyond = false;
};

TReadLine ReadLine(const std::string& bytes, size_t keep, TLongLine longLine)
{
    TMemorySource source(bytes.data(), bytes.size());
    TWideReader reader(source, bytes.size());
    const TWideReader::TAnsiLine line = reader.ReadAnsiLine(keep, longLine);
    return {std::string(line.Text), line.Ended, line.NonBlankBeyond};
}

std::string AnsiLine(const std::string& bytes, size_t keep, TLongLine longLine)
{
    return ReadLine(bytes, keep, longLine).Text;
}

TEST(ReadAnsiLine, KeepsWhatIsAskedAndTellsWhetherMoreThanBlanksFollowed)
{
    TReadLine line = ReadLine(Utf16LeBytes(u"abc \t  \x01\rnext", false), 4, TLongLine::ReadOn);
    EXPECT_EQ(line.Text, "abc ");
    EXPECT_FALSE(line.NonBlankBeyond);
    EXPECT_TRUE(line.Ended);
    line = ReadLine(Utf16LeBytes(u"abc    x\r", false), 4, TLongLine::ReadOn);
    EXPECT_EQ(line.Text, "abc ");
    EXPECT_TRUE(line.NonBlankBeyond);
    // A character beyond the kept part that converts to something other than a blank counts too.
    line = ReadLine(Utf16LeBytes(u"ab  \u00E9", false), 2, TLongLine::ReadOn);
    EXPECT_EQ(line.Text, "ab");
    EXPECT_TRUE(line.NonBlankBeyond);
    line = ReadLine(Utf16LeBytes(u"abcdef\r", false), 3, TLongLine::Stop);
    EXPECT_EQ(line.Text, "abc");
    EXPECT_FALSE(line.Ended);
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
    const std::string line(reader.ReadAnsiLine(200000, TLongLine::ReadOn).Text);
    ASSERT_EQ(line.size(), 131072u + 4u + 1u);
    EXPECT_EQ(line.substr(131072), "\xF0\x9F\x98\x80"
                                   "b");
}

TEST(ReadAnsiLine, ALoneHighSurrogateAtTheEndOfTheDataIsTheDefaultCharacter)
{
    TCodePageGuard westernEuropean(1252);
    std::u16string units = u"ab";
    units += char16_t(0xD83D);
    EXPECT_EQ(AnsiLine(Utf16LeBytes(units, false), 100, TLongLine::ReadOn), "ab?");
}

// A double-byte code page in the manner of Shift-JIS, with just the characters the tests use: ASCII as it
// is, HIRAGANA LETTER A and KATAKANA LETTER A in two bytes each, "?" for anything else.
class TTestDoubleByteCodePage final : public TCodePage {
public:
    unsigned Number() const override { return 932; }
    void AppendAnsi(std::string& out, std::u16string_view units) const override
    {
        for (const char16_t u : units) {
            if (u < 0x80)
                out += static_cast<char>(u);
            else if (u == 0x3042)
                out += "\x82\xA0";
            else if (u == 0x30A2)
                out += "\x83\x41";
            else
                out += '?';
        }
    }
    void AppendUtf8(std::string& out, std::string_view ansi) const override { out += ansi; }
};

struct TCutCase {
    std::u16string Line;
    size_t Keep;
    std::string Expected;
};

// Reads each case's line keeping at most `Keep` bytes, both ways of treating a long line, and checks that
// a character left out counts as more than blanks beyond.
void ExpectCuts(const std::vector<TCutCase>& cases)
{
    for (const TCutCase& c : cases) {
        const std::string bytes = Utf16LeBytes(c.Line + u"\r", false);
        const TReadLine readOn = ReadLine(bytes, c.Keep, TLongLine::ReadOn);
        EXPECT_EQ(readOn.Text, c.Expected) << "keep " << c.Keep;
        EXPECT_TRUE(readOn.Ended);
        EXPECT_EQ(readOn.NonBlankBeyond, c.Expected.size() < ActiveCodePage().ToAnsi(c.Line).size())
            << "keep " << c.Keep;
        const TReadLine stop = ReadLine(bytes, c.Keep, TLongLine::Stop);
        EXPECT_EQ(stop.Text, c.Expected) << "keep " << c.Keep;
        // Stopping keeps the line whole or says that it did not.
        EXPECT_EQ(stop.Ended, c.Expected == ActiveCodePage().ToAnsi(c.Line)) << "keep " << c.Keep;
    }
}

TEST(ReadAnsiLine, KeepsWholeUtf8CharactersOnly)
{
    TCodePageGuard utf8(65001);
    ExpectCuts({
        {u"ab\u00E9", 3, "ab"},  // é takes two bytes, one is left
        {u"ab\u00E9", 4, "ab\xC3\xA9"},
        {u"a\u20AC", 2, "a"},  // € takes three
        {u"a\u20AC", 3, "a"},
        {u"a\u20AC", 4, "a\xE2\x82\xAC"},
        {u"a\U0001F600b", 4, "a"},  // a surrogate pair is one character of four bytes
        {u"a\U0001F600b", 5, "a\xF0\x9F\x98\x80"},
        {u"a\u00E9b", 2, "a"},                           // nothing after a character that was left out
        {u"\u00E9\u00E9\u00E9", 5, "\xC3\xA9\xC3\xA9"},  // a run of several, cut between two of them
        {u"ab", 2, "ab"},
        // A high surrogate without its pair, just before the CR, becomes U+FFFD: cut or kept whole.
        {std::u16string(u"ab") + char16_t(0xD83D), 3, "ab"},
        {std::u16string(u"ab") + char16_t(0xD83D), 5, "ab\xEF\xBF\xBD"},
    });
}

TEST(ReadAnsiLine, KeepsWholeDoubleByteCharactersOnly)
{
    TCodePageGuard doubleByte(std::make_unique<TTestDoubleByteCodePage>());
    ExpectCuts({
        {u"a\u3042", 2, "a"},
        {u"a\u3042", 3, "a\x82\xA0"},
        {u"\u3042\u30A2", 3, "\x82\xA0"},
        {u"\u3042\u30A2b", 4, "\x82\xA0\x83\x41"},
        {u"\u3042b\u30A2", 4,
         "\x82\xA0"
         "b"},
    });
}

TEST(ReadAnsiLine, ASingleByteCodePageCutsAtTheByteAsBefore)
{
    TCodePageGuard westernEuropean(1252);
    ExpectCuts({{u"ab\u00E9c", 3, "ab\xE9"}, {u"ab\u00E9c", 2, "ab"}});
}

// Every form of the ASCII copy reads the same lines: runs shorter and longer than a vector step, line
// ends at every position of a step, non-ASCII characters and LFs within steps.
TEST(ReadAnsiLine, EveryVectorPathReadsTheSameLines)
{
    std::u16string text;
    for (int k = 0; k < 300; ++k) {
        text += std::u16string(static_cast<size_t>(k % 37), static_cast<char16_t>(u'a' + k % 26));
        if (k % 5 == 0)
            text += u"\u00E9";
        if (k % 7 == 0)
            text += u"\n";
        text += k % 3 == 0 ? u"\r\n" : u"\r";
    }
    const std::string bytes = Utf16LeBytes(text, false);
    auto readAll = [&] {
        TMemorySource source(bytes.data(), bytes.size());
        TWideReader reader(source, bytes.size());
        std::vector<std::string> lines;
        while (!reader.AtEnd())
            lines.emplace_back(reader.ReadAnsiLine(20, TLongLine::ReadOn).Text);
        return lines;
    };
    TCodePageGuard westernEuropean(1252);
    const TVectorPath best = BestVectorPath();
    SelectVectorPath(TVectorPath::Scalar);
    const std::vector<std::string> expected = readAll();
    ASSERT_EQ(expected.size(), 300u);
    EXPECT_EQ(expected[1], "b");
    EXPECT_EQ(expected[0], "\xE9");
    EXPECT_EQ(expected[5], "fffff\xE9");
    EXPECT_EQ(expected[36], std::string(20, 'k'));  // 36 units, of which 20 are kept
    for (const TVectorPath path : {TVectorPath::Sse2, TVectorPath::Avx2}) {
        SelectVectorPath(path);
        EXPECT_EQ(readAll(), expected) << static_cast<int>(ActiveVectorPath());
    }
    SelectVectorPath(best);
    EXPECT_EQ(ActiveVectorPath(), best);
}

// Lines read as the code page converts each of them whole, cut where the code page allows: for every
// code unit that ends or continues a vector step (0x7F, 0x80, 0x9F, 0xA0, 0xFF, 0x100, letters of other
// scripts, surrogates whole and lone, CR, LF), at every position in a step, by every form of the copy,
// through a large buffer and through one of nine code units. Stopping at the limit keeps the same text and
// says whether the line was kept whole.
class ReadAnsiLineModelTest : public testing::TestWithParam<unsigned> {};

TEST_P(ReadAnsiLineModelTest, ReadsLinesAsTheCodePageConvertsThem)
{
    TCodePageGuard page(GetParam());
    const std::u16string specials[] = {u"\u007F",
                                       u"\u0080",
                                       u"\u009F",
                                       u"\u00A0",
                                       u"\u00E9",
                                       u"\u00FF",
                                       u"\u0100",
                                       u"\u0416",
                                       u"\u20AC",
                                       u"\U0001F600",
                                       std::u16string(1, char16_t(0xD83D)),
                                       u"\n",
                                       u"\t"};
    std::u16string text;
    std::vector<std::u16string> lines;
    for (int k = 0; k < 400; ++k) {
        std::u16string line(static_cast<size_t>(k % 41), static_cast<char16_t>(u'a' + k % 26));
        line.insert(static_cast<size_t>(k * 7) % (line.size() + 1), specials[k % std::size(specials)]);
        line.insert(static_cast<size_t>(k * 3) % (line.size() + 1), specials[(k / 3) % std::size(specials)]);
        text += line + u"\r";
        std::erase(line, u'\n');
        lines.push_back(line);
    }
    const std::string bytes = Utf16LeBytes(text, false);
    for (const size_t keep : {size_t{1000}, size_t{23}}) {
        std::vector<std::string> expected;
        std::vector<bool> whole;
        for (const std::u16string& line : lines) {
            const std::string ansi = ActiveCodePage().ToAnsi(line);
            expected.push_back(ansi.substr(0, ActiveCodePage().CharacterPrefix(ansi, keep)));
            whole.push_back(expected.back() == ansi);
        }
        const TVectorPath best = BestVectorPath();
        for (const TVectorPath path : {TVectorPath::Scalar, TVectorPath::Sse2, TVectorPath::Avx2}) {
            SelectVectorPath(path);
            for (const size_t bufferBytes : {size_t{256 * 1024}, size_t{18}}) {
                const std::string where = "keep " + std::to_string(keep) + ", path " +
                                          std::to_string(static_cast<int>(ActiveVectorPath())) + ", buffer " +
                                          std::to_string(bufferBytes);
                TMemorySource source(bytes.data(), bytes.size());
                TWideReader reader(source, bytes.size(), bufferBytes);
                std::vector<std::string> read;
                while (!reader.AtEnd())
                    read.emplace_back(reader.ReadAnsiLine(keep, TLongLine::ReadOn).Text);
                EXPECT_EQ(read, expected) << where;

                TMemorySource stopSource(bytes.data(), bytes.size());
                TWideReader stopReader(stopSource, bytes.size(), bufferBytes);
                std::vector<std::string> stopped;
                std::vector<bool> ended;
                while (!stopReader.AtEnd()) {
                    const auto line = stopReader.ReadAnsiLine(keep, TLongLine::Stop);
                    stopped.emplace_back(line.Text);
                    ended.push_back(line.Ended);
                    std::u16string rest;
                    if (!line.Ended)
                        stopReader.ReadWideLine(rest, 0);
                }
                EXPECT_EQ(stopped, expected) << where;
                EXPECT_EQ(ended, whole) << where;
            }
        }
        SelectVectorPath(best);
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, ReadAnsiLineModelTest, testing::Values(1252u, 1251u, 65001u));

// Stopping at the limit inside a run of letters tells that the line was not kept whole, however the run's
// letters were converted: one at a time from the code page's table, or the run at once by a code page that
// does not know them yet.
TEST(ReadAnsiLine, StoppingInsideARunOfLettersSaysTheLineWasCut)
{
    const std::string bytes = Utf16LeBytes(u"ab\u00E9\u00FC\rnext\r", false);
    for (const unsigned number : {1252u, 1251u}) {
        TCodePageGuard page(number);
        TMemorySource source(bytes.data(), bytes.size());
        TWideReader reader(source, bytes.size());
        const auto line = reader.ReadAnsiLine(3, TLongLine::Stop);
        EXPECT_EQ(line.Text.size(), 3u) << number;
        EXPECT_FALSE(line.Ended) << number;
    }
}

struct TParseCase {
    const char* Text;
    std::optional<int32_t> Expected;
};

class ParseIntegerTest : public testing::TestWithParam<TParseCase> {};

TEST_P(ParseIntegerTest, ReadsTheWholeText)
{
    EXPECT_EQ(ParseInteger(GetParam().Text), GetParam().Expected) << "text: [" << GetParam().Text << "]";
}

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
    EXPECT_EQ(ParseInteger(std::string_view("\0"
                                            "12",
                                            3)),
              std::nullopt);
}

class StrToNumberTest : public testing::TestWithParam<TParseCase> {};

TEST_P(StrToNumberTest, ReadsBothNotations)
{
    EXPECT_EQ(StrToNumber(GetParam().Text), *GetParam().Expected) << "text: [" << GetParam().Text << "]";
}

INSTANTIATE_TEST_SUITE_P(Cases, StrToNumberTest,
                         testing::Values(TParseCase{"0x", 0}, TParseCase{"0x1f", 31}, TParseCase{"0x1F", 31},
                                         TParseCase{"0x0409", 1033}, TParseCase{"0x80000000", INT32_MIN},
                                         TParseCase{"0xffffffff", -1}, TParseCase{"0x123456789", 0x23456789},
                                         TParseCase{"0x1G", 15}, TParseCase{"0x 1", -15}, TParseCase{"0X1F", 31},
                                         TParseCase{"$1F", 31}, TParseCase{"x1F", 31}, TParseCase{"-0x1F", -31},
                                         TParseCase{"-2147483648", INT32_MIN}, TParseCase{" 12", 12},
                                         TParseCase{" 0x1F", 31}, TParseCase{"1033", 1033}, TParseCase{"-1", -1}));

TEST(StrToNumber, TakesAtMostAThousandDigitsAfterTheMark)
{
    // 1000 zeros then a 7: the 7 is beyond what is read.
    EXPECT_EQ(StrToNumber("0x" + std::string(1000, '0') + "7"), 0);
    EXPECT_EQ(StrToNumber("0x" + std::string(999, '0') + "7"), 7);
}

TEST(StrToNumber, RaisesTheConversionErrorWithTheWholeText)
{
    for (const char* text : {"0X", "", "   ", "12 ", "2147483648", "abc"}) {
        EXPECT_THROW_MSG(StrToNumber(text), EConvertError, std::string("'") + text + "' is not a valid integer value");
    }
}

TEST(ByteOrderMark, RejectsShortAndForeignBeginnings)
{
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
    EXPECT_EQ(ErrorReportText("Invalid module number in line 8!"), "Invalid module number in line 8!");
    EXPECT_EQ(ErrorReportText("'abc' is not a valid integer value"), "'abc' is not a valid integer value.");
    EXPECT_EQ(ErrorReportText("Done."), "Done.");
    EXPECT_EQ(ErrorReportText("x)"), "x)");
    EXPECT_EQ(ErrorReportText(""), "");
    EXPECT_EQ(ErrorReportText("caf\xC3\xA9"), "caf\xC3\xA9.");
}

}  // namespace
