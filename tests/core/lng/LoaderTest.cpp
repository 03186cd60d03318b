// Loading a whole file into its tree, and every breach of the entry-line rules with its message.
#include "ExpectThrow.h"
#include "ScopedSettings.h"
#include "TestFiles.h"
#include "core/lng/Localization.h"
#include "core/text/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quorvale;
using namespace quorvale::test;

namespace {

// A property as the tests write it: module, submodule, property, type, text or integer.
struct TFlatProp {
    int32_t Module, Submodule, Number;
    uint8_t PropType;
    std::string Text;
    // Empty for a text property, so that an integer of 0 and no integer at all compare as
    // different.
    std::optional<int32_t> Int;
    bool operator==(const TFlatProp&) const = default;
};

// GoogleTest prints a failed comparison through this. The type is cast to int because a uint8_t
// would go out as a raw character, and a missing integer prints as "none".
std::ostream& operator<<(std::ostream& out, const TFlatProp& p)
{
    return out << p.Module << '-' << p.Submodule << '-' << p.Number << '-' << int(p.PropType) << ':' << p.Text << '/'
               << (p.Int ? std::to_string(*p.Int) : "none");
}

// Walks the tree depth first, so the result has the order of the entries in the file and one
// comparison checks both content and order. The texts are copied into strings, which lets the list
// outlive the tree.
std::vector<TFlatProp> Flatten(const TLocalization& tree)
{
    std::vector<TFlatProp> props;
    for (const TModule& m : tree.Modules)
        for (const TSubmodule& s : m.Submodules)
            for (const TProp& p : s.Props)
                props.push_back({m.Number, s.Number, static_cast<int32_t>(p.Number), static_cast<uint8_t>(p.PropType),
                                 std::string(p.Text()), p.IntValue()});
    return props;
}

// Loads from memory under a made-up file name, which the tree and the errors then carry. Callers
// pass temporary bytes and read the tree after these are gone, so the tree must not point into
// them.
std::unique_ptr<TLocalization> LoadBytes(const std::string& bytes, const std::string& fileName = "mem.lng")
{
    TAvailableLocalization entry;
    entry.FileName = fileName;
    entry.LangName = "Test";
    entry.LangID = 0x0409;
    TMemorySource source(bytes.data(), bytes.size());
    return LoadLocalization(entry, source, bytes.size());
}

std::unique_ptr<TLocalization> LoadLines(std::vector<std::string> entries, bool withEntry3 = false)
{
    auto lines = LngLines("Test", 0x0409);
    if (withEntry3)
        lines.push_back("0000-0000-0003-0:Sample file");
    lines.insert(lines.end(), entries.begin(), entries.end());
    return LoadBytes(LngBytes(lines));
}

TFlatProp Text(int32_t m, int32_t s, int32_t p, std::string text)
{
    return {m, s, p, 0, std::move(text), std::nullopt};
}
TFlatProp Int(int32_t m, int32_t s, int32_t p, int32_t value) { return {m, s, p, 1, "", value}; }

TEST(Loader, BuildsModulesSubmodulesAndPropertiesFromTheEntryLines)
{
    const auto tree = LoadLines({"", "; main menu", "0001-0000-0000-0:&File", "0001-0000-0001-0:&Open...",
                                 "0001-0002-0000-1:$20", "0002-0000-0005-0:Help  "},
                                true);
    // Header entries 0000 and 0001 leave no property; the tree begins with 0002, the integer 1.
    // "$20" is hexadecimal and gives 32, and "Help  " loses its trailing blanks.
    const std::vector<TFlatProp> expected = {Int(0, 0, 2, 1),        Text(0, 0, 3, "Sample file"),
                                             Text(1, 0, 0, "&File"), Text(1, 0, 1, "&Open..."),
                                             Int(1, 2, 0, 32),       Text(2, 0, 5, "Help")};
    EXPECT_EQ(Flatten(*tree), expected);
    ASSERT_EQ(tree->Modules.size(), 3u);
    // Modules are indexed by position, not by number. Module 1 is at index 1 only because the
    // header opens module 0; its two submodules are numbers 0 and 2.
    EXPECT_EQ(tree->Modules[1].Submodules.size(), 2u);
    EXPECT_EQ(tree->LangName, "Test");
    EXPECT_EQ(tree->FileName, "mem.lng");
    EXPECT_EQ(tree->HeaderNumber, 0);
}

TEST(Loader, AFileWithoutEntriesHasNoModules)
{
    // The header is written out here because LngLines would add entry 0002 and with it a module.
    // Blank lines, a comment and a line of one space must not open a module either.
    EXPECT_TRUE(
        LoadBytes(LngBytes({"Localization[V1.0]", "0000-0000-0000-0:x", "0000-0000-0001-1:1"}))->Modules.empty());
    EXPECT_TRUE(LoadBytes(LngBytes({"Localization[V1.0]", "0000-0000-0000-0:x", "0000-0000-0001-1:1", "", "; c", " "}))
                    ->Modules.empty());
}

TEST(Loader, ValuesKeepLeadingBlanksAndLoseTrailingOnes)
{
    // Trailing control characters such as \t and \x01 count as blanks. A text may be empty, with
    // or without its colon, and the 100500 characters of the last one are cut to the limit of
    // 99999.
    const auto tree =
        LoadLines({"0001-0000-0000-0:  two \t\x01", "0001-0000-0001-1:0x0409", "0001-0000-0002-1:12  ",
                   "0001-0000-0003-0:", "0001-0000-0004-0", "0001-0000-0005-0:" + std::string(100500, 'v')});
    const auto props = Flatten(*tree);
    ASSERT_EQ(props.size(), 7u);
    EXPECT_EQ(props[1], Text(1, 0, 0, "  two"));
    EXPECT_EQ(props[2], Int(1, 0, 1, 1033));
    EXPECT_EQ(props[3], Int(1, 0, 2, 12));
    EXPECT_EQ(props[4], Text(1, 0, 3, ""));
    EXPECT_EQ(props[5], Text(1, 0, 4, ""));
    EXPECT_EQ(props[6], Text(1, 0, 5, std::string(99999, 'v')));
}

TEST(Loader, AValueCutAtItsLimitKeepsWholeUtf8Characters)
{
    TCodePageGuard utf8(65001);
    // One byte short of the limit of 99999. In the first entry the two bytes of the character
    // would be 99999 and 100000, so the text ends at 99998 and the "z" behind it does not move up
    // into the free byte. In the second, "z" fills the limit exactly and the whole character is
    // dropped.
    const std::string before(99998, 'v');
    // Declared outside the macro, whose block would end its lifetime before the checks below.
    std::unique_ptr<TLocalization> tree;
    // The limit falls inside the two bytes of \u00E9: the character is left out, and what follows with it.
    EXPECT_NO_THROW(
        tree = LoadLines({"0001-0000-0000-0:" + before + "\xC3\xA9zz", "0001-0000-0001-0:" + before + "z\xC3\xA9"}));
    ASSERT_TRUE(tree);
    const auto props = Flatten(*tree);
    ASSERT_EQ(props.size(), 3u);
    EXPECT_EQ(props[1], Text(1, 0, 0, before));
    EXPECT_EQ(props[2], Text(1, 0, 1, before + "z"));
}

// Property numbers must rise only within one submodule, and submodule numbers only within one
// module: property 5 is followed by 0 in submodule 2, and submodule 2 by 0 in module 2.
TEST(Loader, NumbersMayStartAgainInANewSubmoduleOrModule)
{
    const auto tree = LoadLines(
        {"0001-0001-0005-0:a", "0001-0002-0000-0:b", "0001-0002-0001-0:c", "0002-0000-0000-0:d", "0002-0000-0001-0:e"});
    const std::vector<TFlatProp> expected = {Int(0, 0, 2, 1),    Text(1, 1, 5, "a"), Text(1, 2, 0, "b"),
                                             Text(1, 2, 1, "c"), Text(2, 0, 0, "d"), Text(2, 0, 1, "e")};
    EXPECT_EQ(Flatten(*tree), expected);
    EXPECT_EQ(tree->Modules[1].Submodules.size(), 2u);
}

TEST(Loader, ReadsNumberFieldsWithTheirNotations)
{
    // Each field is four characters wide, whether filled with blanks, a plus sign or a hexadecimal
    // prefix: "$00F" is 15 and "x0FF" is 255. The values rise from line to line because a module
    // number that goes down would be refused.
    const auto tree =
        LoadLines({"  12-0000-0000-0:a", "+013-0000-0000-0:b", "$00F-0000-0000-0:c", "x0FF-0000-0000-0:d"});
    const auto props = Flatten(*tree);
    ASSERT_EQ(props.size(), 5u);
    EXPECT_EQ(props[1].Module, 12);
    EXPECT_EQ(props[2].Module, 13);
    EXPECT_EQ(props[3].Module, 15);
    EXPECT_EQ(props[4].Module, 255);
}

struct TErrorCase {
    // Shown when the case fails, to tell which one it was.
    const char* What;
    std::vector<std::string> Entries;
    std::string Message;
};

class LoaderErrorTest : public testing::TestWithParam<TErrorCase> {};

// The type is checked first, then module, submodule and property, and the first failure is the one
// reported. So "0001-0000-0000-2" after module 2 complains of the type although its module also
// goes down, and "abcd-efgh-ijkl-0" names only the module.
TEST_P(LoaderErrorTest, StopsWithTheMessageOfTheFirstBreach)
{
    // The cases end in different exceptions, ELocalization for a broken entry line and
    // EConvertError for a bad integer value; EFileError catches both.
    EXPECT_THROW_MSG(LoadLines(GetParam().Entries, true), EFileError, GetParam().Message) << GetParam().What;
}

// The header takes lines 1 to 5 (with entry 0003), so the first entry below is line 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderErrorTest,
    testing::Values(
        TErrorCase{"submodule goes down",
                   {"0001-0002-0000-0:a", "0001-0001-0000-0:Help"},
                   "Invalid submodule number in line 7!"},
        TErrorCase{
            "module goes down", {"0002-0000-0000-0:a", "0001-0000-0000-0:b"}, "Invalid module number in line 7!"},
        TErrorCase{
            "property repeats", {"0001-0000-0001-0:a", "0001-0000-0001-0:b"}, "Invalid property number in line 7!"},
        TErrorCase{
            "property goes down", {"0001-0000-0005-0:a", "0001-0000-0004-0:b"}, "Invalid property number in line 7!"},
        TErrorCase{"key of header entry 0003 again", {"0000-0000-0003-0:again"}, "Invalid property number in line 6!"},
        TErrorCase{"type 2", {"0001-0000-0000-2:a"}, "Invalid property type in line 6!"},
        TErrorCase{"type blank", {"0001-0000-0000- :a"}, "Invalid property type in line 6!"},
        TErrorCase{"type x", {"0001-0000-0000-x:a"}, "Invalid property type in line 6!"},
        TErrorCase{"line too short for a type", {"0001-0000-0000-"}, "Invalid property type in line 6!"},
        TErrorCase{
            "type before module", {"0002-0000-0000-0:a", "0001-0000-0000-2:b"}, "Invalid property type in line 7!"},
        TErrorCase{"all numbers fail", {"abcd-efgh-ijkl-0:x"}, "Invalid module number in line 6!"},
        TErrorCase{"negative module", {"-002-0000-0000-0:x"}, "Invalid module number in line 6!"},
        TErrorCase{"negative submodule", {"0001--002-0000-0:x"}, "Invalid submodule number in line 6!"},
        TErrorCase{"failed submodule in an open module", {"0000-xxxx-0009-0:x"}, "Invalid submodule number in line 6!"},
        TErrorCase{"failed submodule opening a module", {"0001-xxxx-0000-0:x"}, "Invalid submodule number in line 6!"},
        TErrorCase{"failed property", {"0001-0000-zzzz-0:x"}, "Invalid property number in line 6!"},
        TErrorCase{"number with trailing blank", {"0001-0000-12  -0:x"}, "Invalid property number in line 6!"},
        TErrorCase{"blank before a comment", {" ; not a comment"}, "Invalid property type in line 6!"},
        TErrorCase{
            "blank and comment lines count", {"", "; c", "0000-0000-0001-0:x"}, "Invalid property number in line 8!"},
        TErrorCase{"integer value not a number", {"0001-0000-0000-1:abc"}, "'abc' is not a valid integer value"},
        TErrorCase{"empty integer value", {"0001-0000-0000-1:"}, "'' is not a valid integer value"},
        TErrorCase{"blank line of 200000 blanks then text",
                   {std::string(200000, ' ') + "x"},
                   "Invalid property type in line 6!"}));

TEST(Loader, AFailedFirstModuleFieldIsRejected)
{
    // Only a file that lost its header entry 0002 after the scan can start with such a line.
    const std::string bytes =
        LngBytes({"Localization[V1.0]", "0000-0000-0000-0:x", "0000-0000-0001-1:1", "zzzz-0000-0000-0:a"});
    // "zzzz" reads as -1, the very number the order starts from, so it must be refused as a failed
    // field and not pass as a repeat of the current module.
    EXPECT_THROW_MSG(LoadBytes(bytes), ELocalization, "Invalid module number in line 4!");
}

TEST(Loader, ACarriageReturnLineFeedAtTheEndAddsOneEmptyLine)
{
    // The empty line after the last CR LF is read and skipped; an error there would name line 7.
    std::string bytes = LngBytes(LngLines("Test", 0x0409, {"0001-0000-0000-0:a", "0001-0000-0001-0:b"}));
    // The false leaves out the byte order mark, which would otherwise become a character at the
    // end of the last value.
    bytes += Utf16LeBytes(u"\r\n", false);
    // Entry 0002 of the header and the two entries; the empty line adds nothing.
    EXPECT_EQ(Flatten(*LoadBytes(bytes)).size(), 3u);
}

TEST(Loader, TheFileWithoutTheMarkIsNotAUnicodeFile)
{
    // The bytes are plain 8-bit text and do not start with FF FE.
    EXPECT_THROW_MSG(LoadBytes("Localization[V1.0]\r\n", "/lang/ansi.lng"), ELocalization,
                     "/lang/ansi.lng is not a Unicode file!");
}

TEST(Loader, NoEntryLoadsNothing)
{
    EXPECT_EQ(LoadLocalization(nullptr), nullptr);
    std::unique_ptr<TLocalization> none;
    // Takes the pointer itself and accepts an empty one, leaving it empty.
    FreeLocalization(none);
    EXPECT_EQ(none, nullptr);
}

TEST(Loader, LoadsTheFileThatTheEntryNames)
{
    TempDir dir;
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0000-0000-0:Datei"});
    const auto list = GetAvailableLocalizations(dir.Text());
    ASSERT_EQ(list->size(), 1u);
    auto first = LoadLocalization(&list->front());
    auto second = LoadLocalization(&list->front());
    ASSERT_NE(first, nullptr);
    // Each load builds a tree of its own, equal in content, so freeing one leaves the other
    // usable.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(Flatten(*first), Flatten(*second));
    EXPECT_EQ(Flatten(*first).back(), Text(1, 0, 0, "Datei"));
    EXPECT_EQ(first->LangName, "Deutsch");
    EXPECT_EQ(first->FileName, list->front().FileName);
}

TEST(Loader, AFileThatCannotBeOpenedNamesItsFullPath)
{
    TempDir dir;
    TAvailableLocalization entry;
    entry.FileName = dir.File("gone.lng");
    const auto error = THROWN(EFOpenError, LoadLocalization(&entry));
    ASSERT_TRUE(error);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(std::string(error->what()).rfind("Cannot open file \"" + dir.File("gone.lng") + "\". ", 0), 0u)
        << error->what();
}

TEST(Loader, AHundredThousandEntriesKeepTheirOrderAndTexts)
{
    std::vector<std::string> entries;
    for (int m = 1; m <= 100; ++m)
        for (int s = 0; s < 100; ++s)
            for (int p = 0; p < 100; p += 10) {
                // The key takes 17 characters and its terminating zero, which fits for numbers of
                // up to four digits.
                char key[32];
                std::snprintf(key, sizeof key, "%04d-%04d-%04d-0:", m, s, p);
                // The number is unique to each entry because submodule and property stay below
                // 100. The last is 100 * 10000 + 99 * 100 + 90 = 1009990, so a swapped or lost
                // entry shows.
                entries.push_back(std::string(key) + "text " + std::to_string(m * 10000 + s * 100 + p));
            }
    const auto tree = LoadLines(entries);
    const auto props = Flatten(*tree);
    ASSERT_EQ(props.size(), entries.size() + 1);
    EXPECT_EQ(props[1], Text(1, 0, 0, "text 10000"));
    EXPECT_EQ(props.back(), Text(100, 99, 90, "text 1009990"));
}

}  // namespace

TEST(Loader, EveryEntryKnowsTheLineItStandsOn)
{
    // Lines 1 to 5 are the header with entry 0003; blank and comment lines count, LFs do not.
    const auto tree =
        LoadLines({"", "; menu", "0001-0000-0000-0:&File", "0001-0000-0001-1:7", "0002-0003-0004-0:Help"}, true);
    std::vector<uint32_t> lines;
    for (const TModule& m : tree->Modules)
        for (const TSubmodule& s : m.Submodules)
            for (const TProp& p : s.Props)
                lines.push_back(p.Line);
    EXPECT_EQ(lines, (std::vector<uint32_t>{4, 5, 8, 9, 10}));
}

struct TLocationCase {
    const char* What;
    std::vector<std::string> Entries;
    uint64_t Line;
};

class LoaderErrorLocationTest : public testing::TestWithParam<TLocationCase> {};

TEST_P(LoaderErrorLocationTest, NamesTheFileAndTheLineBesideTheMessage)
{
    const auto lines = [] {
        auto header = LngLines("Test", 0x0409);
        header.push_back("0000-0000-0003-0:Sample file");
        return header;
    }();
    auto all = lines;
    all.insert(all.end(), GetParam().Entries.begin(), GetParam().Entries.end());
    const auto error = THROWN(EFileError, LoadBytes(LngBytes(all), "/lang/german.lng"));
    ASSERT_TRUE(error) << GetParam().What;
    EXPECT_EQ(error->FileName, "/lang/german.lng") << GetParam().What;
    EXPECT_EQ(error->Line, GetParam().Line) << GetParam().What;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderErrorLocationTest,
    testing::Values(TLocationCase{"module goes down", {"0002-0000-0000-0:a", "0001-0000-0000-0:b"}, 7},
                    TLocationCase{"bad type", {"", "0001-0000-0000-5:a"}, 7},
                    TLocationCase{
                        "integer value not a number", {"0001-0000-0000-0:a", "; c", "0001-0000-0001-1:abc"}, 8},
                    TLocationCase{"empty integer value", {"0001-0000-0000-1:"}, 6}));

TEST(Loader, AFileWithoutTheMarkIsReportedWithoutALine)
{
    const auto error = THROWN(EFileError, LoadBytes("Localization[V1.0]\r\n", "/lang/ansi.lng"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->FileName, "/lang/ansi.lng");
    // Lines count from 1, so 0 means that the error belongs to the file as a whole.
    EXPECT_EQ(error->Line, 0u);
}

TEST(Loader, AFileThatCannotBeOpenedIsReportedWithItsName)
{
    TempDir dir;
    TAvailableLocalization entry;
    entry.FileName = dir.File("gone.lng");
    const auto error = THROWN(EFOpenError, LoadLocalization(&entry));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->FileName, dir.File("gone.lng"));
    EXPECT_EQ(error->Line, 0u);
}

// The conversion sees only the text, so file name and line stay empty here; for an entry's value
// the loader's error carries both.
TEST(Format, AConversionOnItsOwnKnowsNoFile)
{
    const auto error = THROWN(EConvertError, StrToNumber("abc"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->FileName, "");
    EXPECT_EQ(error->Line, 0u);
}
