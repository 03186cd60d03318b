// The parts of quorvale-cli that work without files: argument parsing, escaping and the output formats.
#include "JsonReader.h"
#include "ScopedSettings.h"
#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliFormatJson.h"
#include "cli/CliFormatText.h"
#include "cli/CliJson.h"
#include "cli/CliLanguages.h"
#include "cli/CliText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quorvale::cli {
namespace {

using test::ParseJson;

// An argument counts as an identifier only when its whole text is a decimal number, or 0x or 0X
// with hex digits after it. A sign, a leading space or a trailing character makes it a file name,
// and the identifier stays empty. A well-formed number that does not fit into 16 bits throws
// instead of being taken for a name.
TEST(CliArguments, LanguageArgumentIsAnIdentifierOrAFileName)
{
    struct Case {
        const char* Text;
        std::optional<uint16_t> LangID;
    };
    // Zero is an identifier of its own and not the same as none: "0" gives 0, while "", "0x" and
    // "-1" give an empty optional. Leading zeros do not count towards the width, so "0x00000407"
    // is still 0x0407, and 65535 is the largest value taken.
    const Case cases[] = {
        {"1031", 0x0407},   {"0x0407", 0x0407},     {"0X0c0a", 0x0C0A}, {"0", 0},   {"65535", 0xFFFF},
        {"0xFFFF", 0xFFFF}, {"0x00000407", 0x0407}, {"german.lng", {}}, {"0x", {}}, {"-1", {}},
        {"12a", {}},        {"0x0407.lng", {}},     {" 1031", {}},      {"", {}},
    };
    for (const Case& c : cases) {
        const TLanguageArgument language = ParseLanguageArgument("--ref", c.Text);
        EXPECT_EQ(language.LangID, c.LangID) << c.Text;
        // The argument is kept as typed even when it was read as a number.
        EXPECT_EQ(language.Text, c.Text);
    }
    // 65536 is the first value past the range. A conversion that merely cut the number to 16 bits
    // would turn 0x10000 into 0 and 0x123456789ABCDEF into 0xCDEF, both of which look valid; the
    // twenty nines do not even fit into 64 bits.
    for (const char* tooLarge : {"65536", "0x10000", "99999999999999999999", "0x123456789ABCDEF"})
        EXPECT_THROW(ParseLanguageArgument("--ref", tooLarge), EUsage) << tooLarge;
}

TEST(CliArguments, DefaultsAndOptionForms)
{
    std::vector<std::string> args = {"compare"};
    TCliOptions options = ParseArguments(args);
    EXPECT_EQ(options.Command, TCommand::Compare);
    EXPECT_EQ(options.Directory, ".");
    EXPECT_EQ(options.Reference.LangID, 1033);
    // The default comparison holds the identifier 0; a file name, as in the second half of this
    // test, holds no identifier at all.
    EXPECT_EQ(options.Comparison.LangID, 0);
    EXPECT_EQ(options.Only, TOnly::Both);
    EXPECT_EQ(options.Format, TFormat::Text);

    // Both forms, "--name=value" and "--name value", are mixed and stand on either side of the
    // directory, so the result must not depend on the order of options and directory.
    args = {"compare", "--cmp=german.lng", "--only", "unnecessary", "dir", "--format=json", "--ref", "0x0809"};
    options = ParseArguments(args);
    EXPECT_EQ(options.Directory, "dir");
    EXPECT_EQ(options.Reference.LangID, 0x0809);
    // This asks whether the optional holds a value, so an identifier of 0 would fail here too.
    EXPECT_FALSE(options.Comparison.LangID);
    EXPECT_EQ(options.Comparison.Text, "german.lng");
    EXPECT_EQ(options.Only, TOnly::Unnecessary);
    EXPECT_EQ(options.Format, TFormat::Json);

    // After "--" a directory may begin with a dash.
    args = {"list", "--", "--odd"};
    EXPECT_EQ(ParseArguments(args).Directory, "--odd");
    // --help replaces a command that was already read, even when it comes after the directory.
    args = {"check", "dir", "--help"};
    EXPECT_EQ(ParseArguments(args).Command, TCommand::Help);
}

// Each command takes exactly the options that its usage lines in --help name.
TEST(CliArguments, EachCommandTakesTheOptionsItsUsageNames)
{
    // The help text is parsed back into option names and compared with the table the parser works
    // from, so a new option has to be entered in both places.
    const std::string help = HelpText();
    for (const TCommandSpec* command : CommandSpecs()) {
        // The usage of a command: its line "  quorvale-cli NAME ..." and the lines indented below it.
        const std::string start = "  quorvale-cli " + std::string(command->Name) + " ";
        // The space at the end of the search text keeps a command whose name merely begins with
        // this one from matching.
        const size_t begin = help.find(start);
        ASSERT_NE(begin, std::string::npos) << command->Name;
        size_t end = help.find('\n', begin);
        // A line that starts with at least five spaces continues the usage. The line of the next
        // command has only two, so the block ends before it.
        while (end != std::string::npos && help.compare(end + 1, 5, "     ") == 0)
            end = help.find('\n', end + 1);
        // If the usage is the last thing in the help, end is npos; the count is then larger than
        // what is left and substr takes the rest.
        const std::string usage = help.substr(begin, end - begin);
        std::set<std::string> named;
        // An option is recognised only directly after an opening bracket, and its name runs to the
        // next space or closing bracket. In "[--ref X]" the bracket is at 0 and the space at 6, so
        // five characters from 1 give "--ref".
        for (size_t at = usage.find("[-"); at != std::string::npos; at = usage.find("[-", at + 1))
            named.insert(usage.substr(at + 1, usage.find_first_of(" ]", at) - at - 1));
        std::set<std::string> taken;
        for (const TOptionSpec& option : command->Options)
            taken.insert(std::string(option.Name));
        // Comparing whole sets catches both mistakes: an option that is taken but not named, and
        // one that is named but not taken.
        EXPECT_EQ(taken, named) << usage;
    }
}

TEST(CliText, EscapeControlsShowsControlCharactersOnly)
{
    EXPECT_EQ(EscapeControls("a\x1B[31mb"), "a\\x1B[31mb");
    // The length is given because the text starts with a NUL, which would end a plain literal at
    // once. The tab is escaped like the other control characters.
    EXPECT_EQ(EscapeControls(std::string("\x00\x07\t\x1F\x7F", 5)), "\\x00\\x07\\x09\\x1F\\x7F");
    // Bytes from 0x80 up pass unchanged, and so does a backslash, which is not doubled: the result
    // is for display, not for reading back. The literal is split after \xA7 because a hex escape
    // takes every hex digit that follows, and the "a" of "ais" is one.
    EXPECT_EQ(EscapeControls("Fran\xC3\xA7"
                             "ais ~ \\x"),
              "Fran\xC3\xA7"
              "ais ~ \\x");
    // The flag decides whether anything is escaped; without it the bytes go out as they are.
    EXPECT_EQ(ForStream("\x1B", false), "\x1B");
    EXPECT_EQ(ForStream("\x1B", true), "\\x1B");
}

TEST(CliText, JsonStringReadsBackWhateverTheBytes)
{
    struct Case {
        std::string Bytes;
        std::string Expected;  // as a JSON reader gives it back
    };
    // Bytes that are not valid UTF-8 come back as U+FFFD (EF BF BD), one for each bad byte: FF and
    // the C3 without a continuation byte give two, the three bytes of the surrogate give three.
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"quote \" and backslash \\", "quote \" and backslash \\"},
        {std::string("nul\0bell\x07"
                     "esc\x1B"
                     "del\x7F",
                     16),
         std::string("nul\0bell\x07"
                     "esc\x1B"
                     "del\x7F",
                     16)},
        {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"},
        {"bad \xFF\xC3 end", "bad \xEF\xBF\xBD\xEF\xBF\xBD end"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // an encoded surrogate is no UTF-8
    };
    for (const Case& c : cases) {
        const std::string json = JsonString(c.Bytes);
        // The cast is needed where char is signed: a byte such as 0xC3 would be negative there and
        // count as less than 0x20.
        for (const char ch : json)
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) << json;
        // The reader throws on malformed UTF-8, so this also checks that the replacement left a
        // valid text.
        EXPECT_EQ(ParseJson(json).String(), c.Expected) << json;
    }
}

TEST(CliJson, WriterPutsTheCommasAndClosesInOrder)
{
    TJsonWriter json;
    // The chain covers each place where a comma is due or must be left out: after the first
    // member, between array elements, after a closed container and inside empty ones.
    json.BeginObject()
        .Member("a", int64_t{-3})
        .Key("list")
        .BeginArray()
        .String("x\"y")
        .Null()
        .Bool(true)
        .BeginObject()
        .EndObject()
        .EndArray()
        .Key("nested")
        .BeginObject()
        .Member("s", "\x1B")
        .Key("n")
        .NumberText("87.5")
        .EndObject()
        .Key("empty")
        .Strings({})
        .EndObject();
    EXPECT_EQ(json.Text(), R"({"a":-3,"list":["x\"y",null,true,{}],"nested":{"s":"\u001B","n":87.5},"empty":[]})");
    EXPECT_EQ(ParseJson(json.Text())["nested"]["n"].Number(), 87.5);

    // Misuse is refused rather than written: a text cut short, a value without its key, a key in an array,
    // a bracket that closes the wrong container.
    TJsonWriter open;
    // One writer serves all refusals up to the array, so a refused call must leave its state
    // alone: Key("k") is still accepted after three exceptions.
    open.BeginObject();
    EXPECT_THROW(open.Text(), std::logic_error);
    EXPECT_THROW(open.String("no key"), std::logic_error);
    EXPECT_THROW(open.EndArray(), std::logic_error);
    // From here on a key waits for its value, so neither a second key nor the closing bracket may
    // follow.
    open.Key("k");
    EXPECT_THROW(open.Key("again"), std::logic_error);
    EXPECT_THROW(open.EndObject(), std::logic_error);
    // A fresh writer is needed, since the first one still waits for the value of "k".
    TJsonWriter array;
    array.BeginArray();
    EXPECT_THROW(array.Key("k"), std::logic_error);
}

// The share is rounded to the nearest tenth of a percent, except at the two ends: 100.0% appears
// only when nothing is missing and 0.0% only when nothing is there.
TEST(CliText, ShareIsRoundedDownToOneDecimal)
{
    EXPECT_EQ(FormatShare(SharePerMille(2, 3)), "66.7%");        // rounded, not cut
    EXPECT_EQ(FormatShare(SharePerMille(20, 23)), "87.0%");      // 86.96
    EXPECT_EQ(FormatShare(SharePerMille(1, 8)), "12.5%");        // exact
    EXPECT_EQ(FormatShare(SharePerMille(1, 16)), "6.3%");        // 6.25: a half goes up
    EXPECT_EQ(FormatShare(SharePerMille(1999, 2000)), "99.9%");  // 99.95: never 100.0% while one is missing
    EXPECT_EQ(FormatShare(SharePerMille(19999, 20000)), "99.9%");
    EXPECT_EQ(FormatShare(SharePerMille(1, 20000)), "0.1%");  // 0.005: never 0.0% while one is there
    EXPECT_EQ(FormatShare(SharePerMille(7, 7)), "100.0%");
    EXPECT_EQ(FormatShare(SharePerMille(0, 7)), "0.0%");
    // With a total of zero there is no share to compute, so a dash is shown instead of a number.
    EXPECT_EQ(FormatShare(SharePerMille(0, 0)), "-");
}

TEST(CliText, TableColumnsCountCharactersNotBytes)
{
    // The cedilla takes two bytes, so the word has nine bytes but eight characters.
    EXPECT_EQ(TextWidth("Fran\xC3\xA7"
                        "ais"),
              8u);
    // One character padded to three columns gets two spaces, although it is two bytes long
    // already.
    EXPECT_EQ(PadRight("\xC3\xA9", 3), "\xC3\xA9  ");
    EXPECT_EQ(PadLeft("12", 5), "   12");
    // A text wider than its column is left whole, neither cut nor padded.
    EXPECT_EQ(PadLeft("123456", 5), "123456");
}

// Entries as the catalogue would make them, for the formats that the files on disk cannot reach.
TAvailableLocalization Entry(std::string name, uint16_t langID, std::string fileName)
{
    // Only these three fields are set; the others keep the defaults of the type.
    TAvailableLocalization entry;
    entry.LangName = std::move(name);
    entry.LangID = langID;
    entry.FileName = std::move(fileName);
    return entry;
}

// A file can lose its entries between the scan and the load; the comparison then warns and lists nothing:
// the text shows both pages with their placeholders, the JSON has empty pages and the warning, which names
// the file.
TEST(CliFormat, CompareWithWarningShowsPlaceholdersInTextAndNoneInJson)
{
    const TAvailableLocalization reference = Entry("English", 0x0409, "dir/english.lng");
    const TAvailableLocalization comparison = Entry("Deutsch", 0x0407, "dir/german.lng");
    TCompareResult result;
    // The result holds pointers to the entries, so both entries must outlive it.
    result.Reference = &reference;
    result.Comparison = &comparison;
    TRunMessages messages;
    messages.Warnings.emplace_back(kEmptyFile, kComparisonEmptyWarning, "dir/german.lng");

    EXPECT_EQ(FormatCompareText(result, TOnly::Both, false),
              "Missing Items\nNo missing items found.\n\nUnnecessary Items\nNo unnecessary items found.\n");
    // With a single page asked for, the text has neither heading nor placeholder, so an empty page
    // gives no output at all.
    EXPECT_EQ(FormatCompareText(result, TOnly::Missing, false), "");

    const auto json = ParseJson(FormatCompareJson(result, TOnly::Both, messages));
    EXPECT_EQ(json["command"].String(), "compare");
    EXPECT_TRUE(json["missing"].Array().empty());
    EXPECT_TRUE(json["unnecessary"].Array().empty());
    EXPECT_TRUE(json["errors"].Array().empty());
    // ASSERT stops the test here, because the next line indexes the array and must not run on an
    // empty one.
    ASSERT_EQ(json["warnings"].Array().size(), 1u);
    const test::TJson& warning = json["warnings"].Array()[0];
    EXPECT_EQ(warning["code"].String(), "empty-file");
    EXPECT_EQ(warning["message"].String(), kComparisonEmptyWarning);
    EXPECT_EQ(warning["file"].String(), "dir/german.lng");
    // The warning was made without a line number, which shows as null and not as 0.
    EXPECT_TRUE(warning["line"].IsNull());
    EXPECT_EQ(json["comparison"]["file"].String(), "dir/german.lng");

    // A page that was not asked for is left out rather than written empty, so a reader can tell
    // "not asked for" from "nothing found".
    const auto onlyMissing = ParseJson(FormatCompareJson(result, TOnly::Missing, messages));
    EXPECT_TRUE(onlyMissing.Has("missing"));
    EXPECT_FALSE(onlyMissing.Has("unnecessary"));
}

// An item is its key, its entry's line and its text, in UTF-8 from the program's code page; a text may
// hold every character the item line does, the colon included.
TEST(CliFormat, CompareItemsAreObjectsOfKeyLineAndText)
{
    // The item texts are 8-bit, and 0xDC is a U with diaeresis only in a code page such as 1252;
    // the UTF-8 expected at the end, C3 9C, depends on this setting.
    test::TCodePageGuard westernEuropean(1252);
    const TAvailableLocalization reference = Entry("English", 0x0409, "en.lng");
    const TAvailableLocalization comparison = Entry("Deutsch", 0x0407, "de.lng");
    TCompareResult result;
    result.Reference = &reference;
    result.Comparison = &comparison;
    // The first three groups of an item line become the key, the fourth is dropped, and the text
    // begins after the colon. The second item ends at its colon, so its text is an empty string.
    result.Missing = {"0001-0000-0004-0:Save &As...", "0012-0003-0004-0:"};
    result.MissingLines = {12, 40};
    // The text contains colons itself, so the line must be split at the first colon only.
    result.Unnecessary = {"0002-0000-0005-0:\xDC&bernehmen: 1:2"};
    result.UnnecessaryLines = {26};

    const auto json = ParseJson(FormatCompareJson(result, TOnly::Both, {}));
    const test::TJsonArray& missing = json["missing"].Array();
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0]["key"].String(), "0001-0000-0004");
    EXPECT_EQ(missing[0]["line"].Number(), 12);
    EXPECT_EQ(missing[0]["text"].String(), "Save &As...");
    EXPECT_EQ(missing[1]["key"].String(), "0012-0003-0004");
    EXPECT_EQ(missing[1]["text"].String(), "");
    const test::TJson& unnecessary = json["unnecessary"].Array().at(0);
    EXPECT_EQ(unnecessary["line"].Number(), 26);
    EXPECT_EQ(unnecessary["text"].String(), "\xC3\x9C&bernehmen: 1:2");
}

// The file name that the list shows is the one that --ref and --cmp take, wherever the path's separators
// stand.
TEST(CliLanguage, TheShownFileNameIsTheOneThatANameArgumentTakes)
{
    std::vector<std::string> paths = {"german.lng", std::string("dir") + kPathDelimiter + "german.lng"};
#ifdef _WIN32
    // Slash, backslash and the colon of a drive separate paths on Windows alone; elsewhere a
    // backslash or a colon may be part of a file name, so these cases would not hold there.
    for (const char* path :
         {"C:/lang/german.lng", "C:german.lng", "C:\\lang/sub\\german.lng", "\\\\host\\share\\german.lng"})
        paths.emplace_back(path);
#endif
    for (const std::string& path : paths) {
        const TAvailableLocalizationList list = {Entry("Deutsch", 0x0407, path)};
        EXPECT_EQ(CatalogueDisplayText(list[0]), "Deutsch (0x0407, german.lng)") << path;
        EXPECT_EQ(EntryFileName(list[0]), "german.lng") << path;
        // The empty identifier makes this a search by name; the result is the index in the list,
        // here the first entry.
        EXPECT_EQ(FindLanguage(list, TLanguageArgument{"german.lng", std::nullopt}), 0) << path;
    }
}

TEST(CliErrors, ALoadErrorSaysFileAndLineBeforeTheMessage)
{
    // A message that already ends in an exclamation mark gets no full stop, while the next one,
    // which ends in a word, does.
    EXPECT_EQ(LocatedErrorText(ELocalization("Invalid submodule number in line 12!", "examples/german.lng", 12)),
              "examples/german.lng:12: Invalid submodule number in line 12!");
    EXPECT_EQ(LocatedErrorText(EConvertError("'abc' is not a valid integer value", "german.lng", 8)),
              "german.lng:8: 'abc' is not a valid integer value.");
    // Without a line the file stands alone; the file the error names goes before the one given.
    EXPECT_EQ(LocatedErrorText(EFOpenError("Cannot open file \"x\". Gone", "dir/x.lng"), "dir/y.lng"),
              "dir/x.lng: Cannot open file \"x\". Gone.");
    // An exception that carries no file name takes the one the caller passes; without either, only
    // the message remains.
    EXPECT_EQ(LocatedErrorText(std::runtime_error("Stream read error"), "dir/y.lng"), "dir/y.lng: Stream read error.");
    EXPECT_EQ(LocatedErrorText(std::runtime_error("Out of memory")), "Out of memory.");
}

TEST(CliFormat, CheckRowsShowCountsErrorsAndWarnings)
{
    test::TCodePageGuard westernEuropean(1252);
    const std::string dir = std::string("d") + kPathDelimiter;
    const TAvailableLocalization reference = Entry("English", 0x0409, dir + "en.lng");
    const TAvailableLocalization german = Entry("Deutsch", 0x0407, dir + "de.lng");
    const TAvailableLocalization french = Entry("Fran\xE7"
                                                "ais",
                                                0x040C, dir + "fr.lng");  // 8-bit, Windows-1252
    const TAvailableLocalization italian = Entry("Italiano", 0x0410, dir + "it.lng");
    TCheckResult result;
    result.Reference = &reference;
    // The share is counted against these entries: with 2 of 8 missing it is 6/8, or 75.0%. The one
    // unnecessary item does not lower it.
    result.ReferenceTextEntries = 8;
    // The fields are given by position: the entry, missing, unnecessary, the error text, then the
    // warning text. Swapping the two strings would still compile.
    result.Rows.push_back({&german, 2, 1, "", "", {}});
    result.Rows.push_back({&french, 0, 0, "", kComparisonEmptyWarning, {}});
    result.Rows.push_back({&italian, 0, 0, "Invalid property type in line 7!", "", {}});

    // The first column is as wide as the longest name, 25 characters, and two spaces follow.
    // Counting the bytes of the cedilla would make it 26 and shift the numbers. A row with an
    // error or a warning shows that text in place of its counts.
    EXPECT_EQ(FormatCheckText(result, false), "Reference: English (0x0409, en.lng), 8 text entries\n"
                                              "\n"
                                              "File                       Missing  Unnecessary   Share\n"
                                              "Deutsch (0x0407, de.lng)         2            1   75.0%\n"
                                              "Fran\xC3\xA7"
                                              "ais (0x040C, fr.lng)  warning: Comparison language file is empty!\n"
                                              "Italiano (0x0410, it.lng)  error: Invalid property type in line 7!\n");

    // The counts in JSON; the error and the warning are the run's messages, which name the file.
    const auto json = ParseJson(FormatCheckJson(result, {}));
    EXPECT_EQ(json["command"].String(), "check");
    EXPECT_EQ(json["reference"]["textEntries"].Number(), 8);
    const auto& files = json["files"].Array();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0]["missing"].Number(), 2);
    EXPECT_EQ(files[0]["unnecessary"].Number(), 1);
    EXPECT_EQ(files[0]["sharePercent"].Number(), 75.0);
    EXPECT_TRUE(files[0]["outdated"].IsNull());
    EXPECT_EQ(files[1]["languageName"].String(), "Fran\xC3\xA7"
                                                 "ais");
    // The rows with a warning or an error hold zeros, but they are written as null, since a 0
    // would read as a complete translation.
    EXPECT_TRUE(files[1]["missing"].IsNull());
    EXPECT_TRUE(files[2]["sharePercent"].IsNull());
    EXPECT_FALSE(files[2].Has("error"));
}

}  // namespace
}  // namespace quorvale::cli
