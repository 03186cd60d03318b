// quorvale-cli driven as a user drives it: arguments in; exit status, standard output and standard error
// out.
#include "CliProcess.h"
#include "JsonReader.h"
#include "TestFiles.h"
#include "core/platform/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvale::test {
namespace {

// Exit statuses of the comparing commands. Trouble outranks findings: a check run that finds
// missing items in one file and cannot load another exits with 2, not 1.
constexpr int kNothingFound = 0;
constexpr int kFound = 1;
constexpr int kTrouble = 2;

// A directory with a reference (English) and a comparison (Deutsch) that differ in both directions.
class CliFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteLng(Dir.File("english.lng"), "English", 0x0409,
                 {"0001-0000-0000-0:&File", "0001-0000-0001-0:&Open", "0001-0000-0002-1:5", "0002-0000-0000-0:Help"});
        WriteLng(Dir.File("german.lng"), "Deutsch", 0x0407,
                 {"; Hauptmen\xC3\xBC", "", "0001-0000-0000-0:&Datei", "0001-0000-0002-1:7", "0003-0000-0000-0:Alt"});
    }

    TempDir Dir;
    // What compare prints for English against German: two text entries that German lacks, then one
    // that English lacks. The blank line parts the pages, and the last page ends without one.
    const std::string Pages = "Missing Items\n"
                              "0001-0000-0001-0:&Open\n"
                              "0002-0000-0000-0:Help\n"
                              "\n"
                              "Unnecessary Items\n"
                              "0003-0000-0000-0:Alt\n";
};

TEST(CliCommandLine, HelpAndVersion)
{
    const TCliResult help = Cli({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_NE(help.Out.find("quorvale-cli compare [DIR]"), std::string::npos);
    EXPECT_EQ(help.Err, "");

    // The version is spelled out here, so a new version number has to be entered in this test too.
    const TCliResult version = Cli({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out, "quorvale-cli 1.1.0\n");
}

TEST(CliCommandLine, BadUsageIsOneLineWithAHintToHelp)
{
    // Each entry misuses the command line in one way: no command, an unknown command or option, a
    // value outside the allowed set, an option without its value or given twice, an identifier
    // above the 16-bit limit of 65535, two directories, or an option that the command does not
    // take.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"--frobnicate"},
        {"compare", "--only", "both"},
        {"compare", "--format", "xml"},
        {"compare", "--ref"},
        {"compare", "--ref", "1031", "--ref", "1033"},
        {"compare", "--cmp", "70000"},
        {"compare", "one", "two"},
        {"list", "--ref", "1033"},
        {"check", "--cmp", "1031"},
        {"check", "--only", "missing"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& arg : args)
            shown += arg + " ";
        const TCliResult result = Cli(args);
        EXPECT_EQ(result.ExitCode, kTrouble) << shown;
        EXPECT_EQ(result.Out, "") << shown;
        // This has to be an ASSERT, because the next check would pass on an empty text: find gives
        // npos, and size() - 1 wraps round to the same value.
        ASSERT_FALSE(result.Err.empty()) << shown;
        // The first newline being the last character proves two things at once: the message ends
        // its line, and it has no second line.
        EXPECT_EQ(result.Err.find('\n'), result.Err.size() - 1) << shown << result.Err;
        EXPECT_EQ(result.Err.rfind("error: ", 0), 0u) << result.Err;
        EXPECT_NE(result.Err.find("--help"), std::string::npos) << result.Err;
    }
}

TEST(CliCommandLine, BadCodePageIsAnErrorAtStart)
{
    TCliRun run;
    // Printing the version needs no language file, and still nothing reaches standard output: the
    // setting is checked before the command prints anything.
    run.Args = {"--version"};
    run.Environment = {{"QUORVALE_CODEPAGE", "not-a-number"}};
    const TCliResult result = Cli(run);
    EXPECT_EQ(result.ExitCode, kTrouble);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err.rfind("error: ", 0), 0u) << result.Err;
    EXPECT_NE(result.Err.find("QUORVALE_CODEPAGE"), std::string::npos) << result.Err;
}

TEST(CliCommandLine, MissingDirectoryIsTrouble)
{
    TempDir dir;
    WriteBytes(dir.File("plain.txt"), "not a directory");
    // An empty DIR names no directory (with a delimiter appended it would be the root).
    for (const std::string& path : {dir.File("nowhere"), dir.File("plain.txt"), std::string()}) {
        // Three paths by four commands make twelve runs. The message is the same for a path that
        // does not exist, for a plain file and for the empty path, where nothing follows the colon
        // and the space.
        for (const char* command : {"list", "compare", "check", "lint"}) {
            const TCliResult result = Cli({command, path});
            EXPECT_EQ(result.ExitCode, kTrouble) << command << " " << path;
            EXPECT_EQ(result.Out, "");
            EXPECT_EQ(result.Err, "error: no such directory: " + path + "\n");
        }
    }
}

TEST(CliList, PrintsTheCatalogueInOrder)
{
    TempDir dir;
    // The files are written in the order Spanish, English, German and must come back sorted by
    // language name: Deutsch, English, Espa\xC3\xB1ol. Sorted by file name, english.lng would come
    // first.
    WriteLng(dir.File("spanish.lng"), "Espa\xC3\xB1ol", 0x0C0A);
    WriteLng(dir.File("english.lng"), "English", 0x0409);
    WriteLng(dir.File("german.lng"), "Deutsch", 0x0407);
    WriteBytes(dir.File("broken.lng"), "no mark");
    const std::string expected = "Deutsch (0x0407, german.lng)\n"
                                 "English (0x0409, english.lng)\n"
                                 "Espa\xC3\xB1ol (0x0C0A, spanish.lng)\n";

    const TCliResult result = Cli({"list", dir.Text()});
    // A file that is left out of the catalogue costs a warning, not the exit status.
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, expected);
    // The file that no command sees is said, on standard error and in JSON.
    EXPECT_EQ(result.Err, "warning: " + dir.File("broken.lng") +
                              ": not catalogued: the header names no usable language (Localization[V1.0], then the "
                              "language name, identifier and header number, one a line) or the file cannot be read, "
                              "so no command sees this file\n");
    const TJson json = ParseJson(Cli({"list", dir.Text(), "--format", "json"}).Out);
    // An ASSERT, so that at(0) below is not reached with an empty array.
    ASSERT_EQ(json["warnings"].Array().size(), 1u);
    EXPECT_EQ(json["warnings"].Array().at(0)["code"].String(), "not-catalogued");
    EXPECT_EQ(json["warnings"].Array().at(0)["file"].String(), dir.File("broken.lng"));

    // Without DIR, the working directory.
    TCliRun here;
    // The list shows bare file names without their directory, so the output is the same text
    // although DIR was not given.
    here.Args = {"list"};
    here.WorkingDirectory = dir.Text();
    EXPECT_EQ(Cli(here).Out, expected);
}

TEST(CliList, EmptyDirectoryListsNothing)
{
    TempDir dir;
    // An empty directory is no trouble for list, whereas compare stops there because it finds no
    // reference.
    const TCliResult result = Cli({"list", dir.Text()});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "");
}

TEST_F(CliFiles, CompareShowsBothPages)
{
    // Without --ref the reference is language 1033 (0x0409), here english.lng.
    const TCliResult result = Cli({"compare", Dir.Text(), "--cmp", "0x0407"});
    EXPECT_EQ(result.ExitCode, kFound);
    EXPECT_EQ(result.Out, Pages);
    EXPECT_EQ(result.Err, "");
}

TEST_F(CliFiles, CompareOfEqualFilesShowsPlaceholdersAndExitsZero)
{
    // The copy carries the same language identifier, 0x0407, so an identifier could not tell the
    // two files apart; both sides are named by file. With nothing to list, each heading is
    // followed by a placeholder line.
    std::filesystem::copy_file(Dir.File("german.lng"), Dir.File("german-copy.lng"));
    const TCliResult result = Cli({"compare", Dir.Text(), "--ref", "german.lng", "--cmp", "german-copy.lng"});
    EXPECT_EQ(result.ExitCode, kNothingFound);
    EXPECT_EQ(result.Out, "Missing Items\nNo missing items found.\n\nUnnecessary Items\nNo unnecessary items found.\n");
    EXPECT_EQ(result.Err, "");
}

// A mistyped language falls back as the window's lists do, and says so; a comparison that the fallback (or
// the user) makes of one file with itself would find nothing whatever the translation lacks: trouble.
TEST_F(CliFiles, AComparisonOfAFileWithItselfIsTrouble)
{
    // 0x0408 shares no primary language with either file, so the choice falls to English, which is
    // also the default reference. The warning about the fallback therefore comes first and the
    // error about the one file second.
    const std::string fallback = "warning: --cmp 0x0408: " + Dir.Text() +
                                 " has no file of that language; taking English (0x0409, english.lng), the last "
                                 "resort\n";
    const std::string same = "error: the reference and the comparison are one file, English (0x0409, english.lng); "
                             "name another language with --cmp\n";
    struct Case {
        std::vector<std::string> Args;
        std::string Err;
    };
    // Ways to reach one file twice: a fallback, the reference's own file name, and an identifier
    // with a file name that both lead to the German file. A file named outright gives no warning,
    // since nothing was put in its place. The export command is held to the same rule as compare.
    const std::vector<Case> cases = {
        {{"compare", Dir.Text(), "--cmp", "0x0408"}, fallback + same},
        {{"compare", Dir.Text(), "--cmp", "english.lng"}, same},
        {{"compare", Dir.Text(), "--ref", "0x0407", "--cmp", "german.lng"},
         "error: the reference and the comparison are one file, Deutsch (0x0407, german.lng); name another language "
         "with --cmp\n"},
        {{"export", Dir.Text(), "--cmp", "0x0408"}, fallback + same},
    };
    for (const Case& c : cases) {
        const TCliResult result = Cli(c.Args);
        EXPECT_EQ(result.ExitCode, kTrouble) << c.Args[0] << " " << c.Args.back();
        EXPECT_EQ(result.Out, "") << c.Args.back();
        EXPECT_EQ(result.Err, c.Err) << c.Args.back();
    }

    // In JSON the warning and the error stand in the output too, each with its code.
    const TCliResult json = Cli({"compare", Dir.Text(), "--cmp", "0x0408", "--format", "json"});
    EXPECT_EQ(json.ExitCode, kTrouble);
    const TJson parsed = ParseJson(json.Out);
    EXPECT_EQ(parsed["command"].String(), "compare");
    ASSERT_EQ(parsed["warnings"].Array().size(), 1u);
    EXPECT_EQ(parsed["warnings"].Array()[0]["code"].String(), "language-fallback");
    ASSERT_EQ(parsed["errors"].Array().size(), 1u);
    EXPECT_EQ(parsed["errors"].Array()[0]["code"].String(), "same-file");
    // The result page is left out, not written as an empty array, so a reader of the JSON cannot
    // take the failed run for one that found nothing.
    EXPECT_FALSE(parsed.Has("missing"));

    // A fallback to another file is kept, said, and the comparison made.
    const TCliResult kept = Cli({"compare", Dir.Text(), "--ref", "german.lng", "--cmp", "0x0408", "--format", "json"});
    // With German as the reference, the same fallback to English yields two different files, and
    // the run exits with its findings: Alt is missing, Open and Help are unnecessary.
    EXPECT_EQ(kept.ExitCode, kFound);
    EXPECT_EQ(kept.Err, fallback);
    const TJson keptJson = ParseJson(kept.Out);
    EXPECT_EQ(keptJson["comparison"]["file"].String(), Dir.File("english.lng"));
    EXPECT_EQ(keptJson["warnings"].Array().at(0)["code"].String(), "language-fallback");
    EXPECT_TRUE(keptJson["errors"].Array().empty());
}

// lint checks the languages that --lang names: one without a file of its own (or of its primary language)
// is not there, and the reference is not checked against itself.
TEST_F(CliFiles, ALintLanguageThatMatchesNoFileIsTrouble)
{
    struct Case {
        std::string Lang;
        std::string ErrStart;
    };
    // Unlike compare, lint has no last resort: 0x0408 ends in an error instead of falling back to
    // English. 0x0809 does match by its primary language, the low ten bits (0x0809 and 0x0409 both
    // give 0x09), and so lands on the reference, which gives a warning and then an error. The
    // texts are just the starts of what is printed.
    const std::vector<Case> cases = {
        {"0x0408", "error: no language file matches --lang 0x0408 in " + Dir.Text() + "; it has:\n"},
        {"greek.lng", "error: no language file matches --lang greek.lng in " + Dir.Text() + "; it has:\n"},
        {"english.lng", "error: --lang english.lng takes the reference itself, English (0x0409, english.lng)\n"},
        {"0x0809", "warning: --lang 0x0809: " + Dir.Text() +
                       " has no file of that language; taking English (0x0409, english.lng), of the same primary "
                       "language\nerror: --lang 0x0809 takes the reference itself"},
    };
    for (const Case& c : cases) {
        // Standard error starts with the same text whichever format is chosen for the output.
        for (const char* format : {"text", "json", "sarif"}) {
            const TCliResult result = Cli({"lint", Dir.Text(), "--lang", c.Lang, "--format", format});
            EXPECT_EQ(result.ExitCode, kTrouble) << c.Lang << " " << format;
            EXPECT_EQ(result.Err.rfind(c.ErrStart, 0), 0u) << result.Err;
        }
    }
    // Of the same primary language: said, and checked.
    const TCliResult austrian = Cli({"lint", Dir.Text(), "--lang", "0x0C07", "--checks", "missing"});
    EXPECT_EQ(austrian.ExitCode, kFound);
    EXPECT_EQ(austrian.Err.rfind("warning: --lang 0x0C07: " + Dir.Text() +
                                     " has no file of that language; taking Deutsch (0x0407, german.lng), of the "
                                     "same primary language\n",
                                 0),
              0u)
        << austrian.Err;
    EXPECT_NE(austrian.Out.find("[missing]"), std::string::npos);
}

TEST_F(CliFiles, CompareOnlyPrintsTheItemLinesOfOnePage)
{
    struct Case {
        std::vector<std::string> Args;
        std::string Out;
        int ExitCode;
    };
    // The first two cases use the default reference, English; the last two name the copy, which is
    // made after this table but before the loop that needs it. The second case also covers the
    // spelling of an option with an equals sign.
    const std::vector<Case> cases = {
        {{"--only", "missing"}, "0001-0000-0001-0:&Open\n0002-0000-0000-0:Help\n", kFound},
        {{"--only=unnecessary"}, "0003-0000-0000-0:Alt\n", kFound},
        // Equal files: no item, so no line at all (no placeholder).
        {{"--only", "missing", "--ref", "german-copy.lng"}, "", kNothingFound},
        {{"--only", "unnecessary", "--ref", "german-copy.lng"}, "", kNothingFound},
    };
    // The copy has German's identifier too: the comparison is named by its file.
    std::filesystem::copy_file(Dir.File("german.lng"), Dir.File("german-copy.lng"));
    for (const Case& c : cases) {
        std::vector<std::string> args = {"compare", Dir.Text(), "--cmp", "german.lng"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TCliResult result = Cli(args);
        EXPECT_EQ(result.Out, c.Out) << c.Args[0];
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Args[0];
    }
}

TEST_F(CliFiles, CompareJsonReadsBack)
{
    const TCliResult result = Cli({"compare", Dir.Text(), "--cmp", "0x0407", "--format", "json"});
    EXPECT_EQ(result.ExitCode, kFound);
    const TJson json = ParseJson(result.Out);
    // The version of the JSON layout. The test of check expects the same number, so a change has
    // to be made in both places.
    EXPECT_EQ(json["formatVersion"].Number(), 3);
    EXPECT_EQ(json["command"].String(), "compare");
    EXPECT_EQ(json["reference"]["languageName"].String(), "English");
    EXPECT_EQ(json["reference"]["language"].String(), "0x0409");
    EXPECT_EQ(json["reference"]["file"].String(), Dir.File("english.lng"));
    EXPECT_EQ(json["comparison"]["languageName"].String(), "Deutsch");
    EXPECT_EQ(json["comparison"]["language"].String(), "0x0407");
    // Each item with its key, its text and its entry's line: the missing ones in the reference, the
    // unnecessary one in the comparison (behind a comment and a blank line).
    auto items = [](const TJson& page) {
        // Folds each item into one string, KEY@LINE:TEXT, so that a whole page is compared at
        // once, order included. The cast keeps to_string from writing a floating-point 6 as
        // 6.000000.
        std::vector<std::string> out;
        for (const TJson& item : page.Array())
            out.push_back(item["key"].String() + "@" + std::to_string(static_cast<int>(item["line"].Number())) + ":" +
                          item["text"].String());
        return out;
    };
    EXPECT_EQ(items(json["missing"]), (std::vector<std::string>{"0001-0000-0001@6:&Open", "0002-0000-0000@8:Help"}));
    EXPECT_EQ(items(json["unnecessary"]), std::vector<std::string>{"0003-0000-0000@9:Alt"});
    EXPECT_TRUE(json["errors"].Array().empty());
    EXPECT_TRUE(json["warnings"].Array().empty());
}

TEST(CliCompare, JsonHoldsHostileTextsIntact)
{
    TempDir dir;
    WriteLng(dir.File("en.lng"), "English", 0x0409, {"0001-0000-0000-0:keep"});
    // Quotes, backslashes, an escape sequence, a bell and characters beyond ASCII in the texts.
    const std::string text = "say \"hi\" \\ \x1B[2J\x07 caf\xC3\xA9 \xE2\x82\xAC";
    // The language name holds a quote, an escape and a bell as well, so the header fields need the
    // same escaping as the item texts. Entry 0002 exists in this file alone, which makes it an
    // unnecessary item.
    WriteLng(dir.File("x.lng"), "X \"\x1B]0;title\x07", 0x0407, {"0001-0000-0000-0:keep", "0002-0000-0000-0:" + text});
    const TCliResult result = Cli({"compare", dir.Text(), "--cmp", "x.lng", "--format", "json"});
    EXPECT_EQ(result.ExitCode, kFound);
    const TJson json = ParseJson(result.Out);
    // Parsing undoes the JSON escaping, so equality with the original bytes proves that nothing
    // was dropped or replaced on the way.
    EXPECT_EQ(json["unnecessary"].Array().at(0)["text"].String(), text);
    EXPECT_EQ(json["comparison"]["languageName"].String(), "X \"\x1B]0;title\x07");
}

TEST_F(CliFiles, LanguageNamedByIdentifierOrFileName)
{
    // A second English file gives the fallback cases below a choice between two files of one
    // primary language.
    WriteLng(Dir.File("english-uk.lng"), "English (UK)", 0x0809, {"0001-0000-0000-0:&File"});
    struct Case {
        std::vector<std::string> Option;
        std::string FileName;
        bool Fallback;  // said as a warning
    };
    // 1031 is 0x0407 in decimal. The last two cases name German as the reference, because with the
    // default one the fallback to english.lng would meet the reference itself and end in trouble.
    // 0x1009 shares its low ten bits, 0x09, with both English files; 0x040C shares them with none
    // of the files.
    const std::vector<Case> cases = {
        {{"--cmp", "1031"}, "german.lng", false},
        {{"--cmp", "0x0407"}, "german.lng", false},
        {{"--cmp", "0X0407"}, "german.lng", false},
        {{"--cmp", "german.lng"}, "german.lng", false},
        {{"--cmp=english-uk.lng"}, "english-uk.lng", false},
        {{"--cmp", "0x0C07"}, "german.lng", true},                          // same primary language
        {{"--ref", "german.lng", "--cmp", "0x1009"}, "english.lng", true},  // English sorts before English (UK)
        {{"--ref", "german.lng", "--cmp", "0x040C"}, "english.lng", true},  // no French: English (United States)
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"compare", Dir.Text(), "--format", "json"};
        args.insert(args.end(), c.Option.begin(), c.Option.end());
        const TCliResult result = Cli(args);
        ASSERT_NE(result.ExitCode, kTrouble) << c.Option.back() << result.Err;
        const TJson json = ParseJson(result.Out);
        EXPECT_EQ(json["comparison"]["file"].String(), Dir.File(c.FileName)) << c.Option.back();
        EXPECT_EQ(json["warnings"].Array().size(), c.Fallback ? 1u : 0u) << c.Option.back();
        // Compares two truth values, so a warning that is absent after a fallback fails the test
        // just as one that appears without a fallback does. The warning repeats the option's value
        // as it was typed.
        EXPECT_EQ(result.Err.rfind("warning: --cmp " + c.Option.back() + ": ", 0) == 0, c.Fallback)
            << c.Option.back() << ": " << result.Err;
    }
}

#ifndef _WIN32
// The user's language comes from the locale variables here (on Windows from the system).
TEST_F(CliFiles, DefaultComparisonIsTheUsersLanguage)
{
    TCliRun run;
    run.Args = {"compare", Dir.Text(), "--format", "json"};
    // LC_ALL outranks LC_CTYPE and LANG, so the locale settings of the machine that runs the test
    // do not matter.
    run.Environment = {{"LC_ALL", "de_DE.UTF-8"}};
    const TCliResult german = Cli(run);
    EXPECT_EQ(german.ExitCode, kFound);
    EXPECT_EQ(german.Err, "");
    const TJson json = ParseJson(german.Out);
    EXPECT_EQ(json["reference"]["file"].String(), Dir.File("english.lng"));
    EXPECT_EQ(json["comparison"]["file"].String(), Dir.File("german.lng"));

    // Austrian German finds the German file, and says that it stands in; the C locale names English, the
    // reference itself.
    run.Args = {"compare", Dir.Text()};
    run.Environment = {{"LC_ALL", "de_AT.UTF-8"}};
    const TCliResult austrian = Cli(run);
    EXPECT_EQ(austrian.ExitCode, kFound);
    // The warning shows 0, the value that stands for the user's language when --cmp is not given,
    // together with the identifier that the locale led to, 0x0C07.
    EXPECT_EQ(austrian.Err, "warning: --cmp 0 (your language, 0x0C07): " + Dir.Text() +
                                " has no file of that language; taking Deutsch (0x0407, german.lng), of the same "
                                "primary language\n");
    run.Environment = {{"LC_ALL", "C"}};
    const TCliResult english = Cli(run);
    EXPECT_EQ(english.ExitCode, kTrouble);
    EXPECT_NE(english.Err.find("error: the reference and the comparison are one file"), std::string::npos)
        << english.Err;
}
#endif

#ifndef _WIN32
// Off Windows the texts are read into the code page of the locale's character set, so a Russian or a
// Japanese file shows in its own script where the locale can hold it, and as "?" under C.
TEST(CliLocale, TextsShowInTheScriptThatTheLocalesCharacterSetHolds)
{
    TempDir dir;
    // The names have seven Cyrillic letters and three kanji, which is where the seven and the
    // three question marks below come from: one for each character, not for each byte.
    WriteLng(dir.File("russian.lng"), "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9", 0x0419,
             {"0001-0000-0000-0:\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB"});
    WriteLng(dir.File("japanese.lng"), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 0x0411);
    const std::string russian = "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9 (0x0419, russian.lng)\n";
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E (0x0411, japanese.lng)\n";
    struct Case {
        // Without a value the variable is left unset for the run, which is another case than
        // setting it to an empty text.
        std::optional<std::string> Lang;
        std::optional<std::string> CodePage;  // QUORVALE_CODEPAGE
        std::string List;
    };
    // The expected output is UTF-8 even under KOI8-R and EUC-JP; the locale decides which
    // characters survive, not how they are written. The order follows the converted text: with
    // both names intact Russian comes first, but a Japanese name turned into question marks moves
    // ahead of it. The last case shows QUORVALE_CODEPAGE outranking the locale: code page 1252 has
    // neither script, although the UTF-8 locale alone would have kept both.
    const std::vector<Case> cases = {
        {"ru_RU.UTF-8", std::nullopt, russian + japanese},
        {"C.UTF-8", std::nullopt, russian + japanese},
        {"ru_RU.KOI8-R", std::nullopt, "??? (0x0411, japanese.lng)\n" + russian},  // 1251 lacks the kanji
        {"ja_JP.eucJP", std::nullopt, russian + japanese},                         // 932 holds both
        // A prefix sorts first.
        {"C", std::nullopt, "??? (0x0411, japanese.lng)\n??????? (0x0419, russian.lng)\n"},
        {std::nullopt, std::nullopt, "??? (0x0411, japanese.lng)\n??????? (0x0419, russian.lng)\n"},
        {"ru_RU.UTF-8", "1252", "??? (0x0411, japanese.lng)\n??????? (0x0419, russian.lng)\n"},
    };
    for (const Case& c : cases) {
        const std::string label = c.Lang.value_or("(no LANG)") + ", QUORVALE_CODEPAGE " + c.CodePage.value_or("unset");
        TCliRun run;
        run.Args = {"list", dir.Text()};
        // LC_ALL and LC_CTYPE outrank LANG, so both have to be cleared, or a setting of the test
        // machine would hide the value under test.
        run.Environment = {
            {"LC_ALL", std::nullopt}, {"LC_CTYPE", std::nullopt}, {"LANG", c.Lang}, {"QUORVALE_CODEPAGE", c.CodePage}};
        const TCliResult result = Cli(run);
        EXPECT_EQ(result.Out, c.List) << label;
        EXPECT_EQ(result.Err, "") << label;
    }

    TCliRun compare;
    // The Japanese file has a header and no entries, so the one Russian entry is missing from it.
    compare.Args = {"compare", dir.Text(), "--ref", "0x0419", "--cmp", "0x0411", "--only", "missing"};
    compare.Environment = {{"LC_ALL", "ru_RU.UTF-8"}};
    EXPECT_EQ(Cli(compare).Out, "0001-0000-0000-0:\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB\n");
}
#endif

TEST_F(CliFiles, NoMatchingLanguageSaysWhichAndListsTheDirectory)
{
    const TCliResult byName = Cli({"compare", Dir.Text(), "--cmp", "German.lng"});  // names match exactly
    EXPECT_EQ(byName.ExitCode, kTrouble);
    EXPECT_EQ(byName.Out, "");
    // The languages on offer are listed in the order and wording of the list command, each
    // indented by two spaces.
    EXPECT_EQ(byName.Err, "error: no language file matches --cmp German.lng in " + Dir.Text() +
                              "; it has:\n"
                              "  Deutsch (0x0407, german.lng)\n"
                              "  English (0x0409, english.lng)\n");

    std::filesystem::remove(Dir.File("english.lng"));
    // With english.lng gone the last resort has no file to take, and German is not chosen in its
    // place.
    const TCliResult noEnglish = Cli({"check", Dir.Text(), "--ref", "0x040C"});
    EXPECT_EQ(noEnglish.ExitCode, kTrouble);
    EXPECT_EQ(noEnglish.Err.rfind("error: no language file matches --ref 0x040C in ", 0), 0u) << noEnglish.Err;

    TempDir empty;
    // The message names 1033, the default of --ref, though the option was not given. As there is
    // no language to offer, another ending replaces the list.
    const TCliResult none = Cli({"compare", empty.Text()});
    EXPECT_EQ(none.ExitCode, kTrouble);
    EXPECT_EQ(none.Err,
              "error: no language file matches --ref 1033 in " + empty.Text() + ", which holds no usable .lng file\n");
    // Files there, all of them saved as UTF-8 by an editor: the error points at what says why.
    WriteBytes(empty.File("english.lng"), "Localization[V1.0]\r\n0000-0000-0000-0:English\r\n");
    WriteBytes(empty.File("german.lng"), "Localization[V1.0]\r\n0000-0000-0000-0:Deutsch\r\n");
    EXPECT_EQ(Cli({"compare", empty.Text()}).Err,
              "error: no language file matches --ref 1033 in " + empty.Text() +
                  ", which holds no usable .lng file (its 2 .lng files are not catalogued: quorvale-cli list says "
                  "why)\n");
}

TEST_F(CliFiles, FileThatFailsToLoadIsReportedAsTheWindowWordsIt)
{
    struct Case {
        std::string Entry;
        std::string Err;
    };
    // The file and the line go first, as compilers put them: "FILE:LINE: message".
    const std::string where = "error: " + Dir.File("german.lng") + ":5: ";
    const std::vector<Case> cases = {
        // Line 5 is the first after the four header lines; the message ends in "!" and stays as it is.
        {"0001-0000-0000-2:bad type", where + "Invalid property type in line 5!\n"},
        // A message that ends in a letter gets its "."; the line of a value that is no integer is known too.
        {"0001-0000-0000-1:abc", where + "'abc' is not a valid integer value.\n"},
    };
    for (const Case& c : cases) {
        WriteLng(Dir.File("german.lng"), "Deutsch", 0x0407, {c.Entry});
        const TCliResult result = Cli({"compare", Dir.Text(), "--cmp", "1031"});
        EXPECT_EQ(result.ExitCode, kTrouble) << c.Entry;
        EXPECT_EQ(result.Out, "") << c.Entry;
        EXPECT_EQ(result.Err, c.Err);
    }
}

TEST_F(CliFiles, ALoadErrorNamesTheFileAsTheDirectoryWasGiven)
{
    WriteLng(Dir.File("german.lng"), "Deutsch", 0x0407, {"0002-0000-0000-0:b", "0001-0000-0000-0:a"});
    TCliRun run;
    // Run from the parent directory, the temporary directory can be named by its last part alone.
    // The message has to repeat that relative name and not an absolute path.
    run.WorkingDirectory = Dir.Path().parent_path().string();
    const std::string relative = Dir.Path().filename().string();
    run.Args = {"compare", relative, "--cmp", "german.lng"};
    const TCliResult result = Cli(run);
    EXPECT_EQ(result.ExitCode, kTrouble);
    EXPECT_EQ(result.Err, "error: " + relative + kPathDelimiter + "german.lng:6: Invalid module number in line 6!\n");
}

TEST_F(CliFiles, CheckComparesEveryFileAndGoesOnAfterAFailure)
{
    // The literal is split after \xA7 because a hex escape takes in every hex digit that follows
    // it: the "a" of "ais" would be read as part of the number. The file holds the three texts but
    // not the integer entry, and still counts as complete.
    WriteLng(Dir.File("french.lng"),
             "Fran\xC3\xA7"
             "ais",
             0x040C, {"0001-0000-0000-0:&Fichier", "0001-0000-0001-0:&Ouvrir", "0002-0000-0000-0:Aide"});
    WriteLng(Dir.File("italian.lng"), "Italiano", 0x0410, {"0001-0000-0000-0:&File", "0001-0000-0000-0:again"});

    const TCliResult result = Cli({"check", Dir.Text()});
    EXPECT_EQ(result.ExitCode, kTrouble);
    // The share is the part of the reference's text entries that the translation has: German lacks
    // 2 of 3, so 1 / 3 gives 33.3%, and its unnecessary item changes nothing. The integer entry is
    // left out, hence 3 entries and not 4. The first column is as wide as the longest name,
    // Italian with 30 characters, and is padded by characters, not bytes, so the two-byte letter
    // in the French name does not shift its row.
    EXPECT_EQ(result.Out, "Reference: English (0x0409, english.lng), 3 text entries\n"
                          "\n"
                          "File                            Missing  Unnecessary   Share\n"
                          "Deutsch (0x0407, german.lng)          2            1   33.3%\n"
                          "Fran\xC3\xA7"
                          "ais (0x040C, french.lng)         0            0  100.0%\n"
                          "Italiano (0x0410, italian.lng)  error: Invalid property number in line 6!\n");
    // Standard error puts the file and the line before the message that the table shows in the
    // file's row.
    EXPECT_EQ(result.Err, "error: " + Dir.File("italian.lng") + ":6: Invalid property number in line 6!\n");

    const TCliResult json = Cli({"check", Dir.Text(), "--format", "json"});
    EXPECT_EQ(json.ExitCode, kTrouble);
    const TJson parsed = ParseJson(json.Out);
    EXPECT_EQ(parsed["formatVersion"].Number(), 3);
    EXPECT_EQ(parsed["command"].String(), "check");
    EXPECT_EQ(parsed["reference"]["file"].String(), Dir.File("english.lng"));
    EXPECT_EQ(parsed["reference"]["textEntries"].Number(), 3);
    const TJsonArray& files = parsed["files"].Array();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0]["missing"].Number(), 2);
    EXPECT_EQ(files[0]["unnecessary"].Number(), 1);
    // The tolerance would not admit 33.3333, so the share has to be rounded to one decimal in the
    // JSON as it is in the table.
    EXPECT_NEAR(files[0]["sharePercent"].Number(), 33.3, 1e-9);
    EXPECT_EQ(files[1]["languageName"].String(), "Fran\xC3\xA7"
                                                 "ais");
    EXPECT_EQ(files[1]["sharePercent"].Number(), 100);
    // The count is null and not 0, as a zero would read as a translation that lacks nothing.
    EXPECT_TRUE(files[2]["missing"].IsNull());
    // The file that fails to load is the run's error, named as standard error names it.
    ASSERT_EQ(parsed["errors"].Array().size(), 1u);
    const TJson& error = parsed["errors"].Array()[0];
    EXPECT_EQ(error["code"].String(), "load-failed");
    EXPECT_EQ(error["message"].String(), "Invalid property number in line 6!");
    EXPECT_EQ(error["file"].String(), Dir.File("italian.lng"));
    EXPECT_EQ(error["line"].Number(), 6);
}

TEST_F(CliFiles, CheckExitStatusFollowsTheWorstFile)
{
    // Only complete translations: nothing found.
    WriteLng(Dir.File("german.lng"), "Deutsch", 0x0407,
             {"0001-0000-0000-0:&Datei",
              "0001-0000-0001-0:&\xC3\x96"
              "ffnen",
              "0002-0000-0000-0:Hilfe"});
    // This German file lacks the integer entry 0001-0000-0002, which is not counted as missing.
    EXPECT_EQ(Cli({"check", Dir.Text()}).ExitCode, kNothingFound);
    // One unnecessary item is enough to fail.
    WriteLng(Dir.File("german.lng"), "Deutsch", 0x0407,
             {"0001-0000-0000-0:&Datei",
              "0001-0000-0001-0:&\xC3\x96"
              "ffnen",
              "0002-0000-0000-0:Hilfe", "0002-0000-0001-0:Alt"});
    EXPECT_EQ(Cli({"check", Dir.Text()}).ExitCode, kFound);
    // Every other file compared with German: English lacks the unnecessary entry, so that one is missing.
    EXPECT_EQ(Cli({"check", Dir.Text(), "--ref", "german.lng"}).ExitCode, kFound);
    // The reference alone: an empty table, nothing found.
    std::filesystem::remove(Dir.File("english.lng"));
    const TCliResult single = Cli({"check", Dir.Text(), "--ref", "german.lng"});
    EXPECT_EQ(single.ExitCode, kNothingFound);
    // The four text entries are the ones written above, the unnecessary one included. With no rows
    // to fit, the first column shrinks to the width of its heading.
    EXPECT_EQ(single.Out, "Reference: Deutsch (0x0407, german.lng), 4 text entries\n\n"
                          "File  Missing  Unnecessary   Share\n");
}

TEST(CliExamples, CompareShowsTheTwoPagesOfTheWindow)
{
    // The directory comes from a macro fixed when the tests are built. The expected pages depend
    // on the files in it, so a change to an example may call for a change here.
    const std::string examples = QUORVALE_EXAMPLES_DIR;
    if (!std::filesystem::is_directory(examples))
        GTEST_SKIP() << "no examples directory at " << examples;
    const TCliResult result = Cli({"compare", examples, "--ref", "0x0409", "--cmp", "0x0407"});
    EXPECT_EQ(result.ExitCode, kFound);
    EXPECT_EQ(result.Out, "Missing Items\n"
                          "0001-0000-0004-0:Save &As...\n"
                          "0003-0000-0003-0:%d files copied.\n"
                          "\n"
                          "Unnecessary Items\n"
                          "0002-0000-0005-0:\xC3\x9C&bernehmen\n");
}

#ifdef __linux__

TEST(CliCommandLine, OutputThatCannotBeWrittenIsTrouble)
{
    TempDir dir;
    WriteLng(dir.File("en.lng"), "English", 0x0409, {"0001-0000-0000-0:File"});
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0000-0000-0:Datei"});
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list"}, {"list", "--format", "json"}, {"compare", "--cmp", "de.lng"}, {"check"}}) {
        TCliRun run;
        run.Args = args;
        // The directory goes in right after the command and before its options; for a command
        // without options this is the end of the list.
        run.Args.insert(run.Args.begin() + 1, dir.Text());
        // Writes to /dev/full fail as on a full disk. Output this short may sit in a buffer until
        // the program ends, so the failure may not surface before the last flush. The two files
        // have the same entries, so nothing but the failed write accounts for the exit status.
        run.StdoutPath = "/dev/full";
        const TCliResult result = Cli(run);
        EXPECT_EQ(result.ExitCode, kTrouble) << args[0];
        EXPECT_EQ(result.Err, "error: cannot write the output\n") << args[0];
    }
}

// A file whose texts try to drive the terminal: a colour change in an item and a title change in its name.
class CliTerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteLng(Dir.File("en.lng"), "English", 0x0409, {"0001-0000-0000-0:keep"});
        WriteLng(Dir.File("x.lng"), "X\x1B]0;owned\x07", 0x0407,
                 {"0001-0000-0000-0:keep", "0002-0000-0000-0:red \x1B[31mtext\x7F"});
    }
    TempDir Dir;
};

TEST_F(CliTerminal, ControlCharactersAreEscapedOnATerminal)
{
    TCliRun run;
    run.Args = {"compare", Dir.Text(), "--cmp", "x.lng"};
    run.StdoutIsTerminal = true;
    const TCliResult compare = Cli(run);
    EXPECT_EQ(compare.ExitCode, kFound);
    // Each control byte has to show as four plain characters: a backslash, an x and two capital
    // hex digits. The raw bytes are looked for as well, since finding an escaped copy would not
    // rule out another one left raw.
    EXPECT_NE(compare.Terminal.find("0002-0000-0000-0:red \\x1B[31mtext\\x7F"), std::string::npos) << compare.Terminal;
    EXPECT_EQ(compare.Terminal.find('\x1B'), std::string::npos);
    EXPECT_EQ(compare.Terminal.find('\x7F'), std::string::npos);

    // The run still has its standard output on a terminal. Here the control characters come from
    // the language name in the header, not from an item's text.
    run.Args = {"list", Dir.Text()};
    const TCliResult list = Cli(run);
    EXPECT_NE(list.Terminal.find("X\\x1B]0;owned\\x07 (0x0407, x.lng)"), std::string::npos) << list.Terminal;
    EXPECT_EQ(list.Terminal.find('\x07'), std::string::npos);
}

TEST_F(CliTerminal, MessagesOnATerminalAreEscapedToo)
{
    // An integer entry with an escape sequence for its value: loading fails, and the message
    // quotes the value, so bytes of the file reach standard error.
    WriteLng(Dir.File("x.lng"), "X", 0x0407, {"0001-0000-0000-1:\x1B[2J"});
    TCliRun run;
    run.Args = {"compare", Dir.Text(), "--cmp", "x.lng"};
    // The terminal is asked for on standard error alone, so the escaping of messages cannot hang
    // on standard output being one.
    run.StderrIsTerminal = true;
    const TCliResult result = Cli(run);
    EXPECT_EQ(result.ExitCode, kTrouble);
    EXPECT_NE(result.Terminal.find(":5: '\\x1B[2J' is not a valid integer value."), std::string::npos)
        << result.Terminal;
    EXPECT_EQ(result.Terminal.find('\x1B'), std::string::npos);
}

TEST_F(CliTerminal, BytesGoAsTheyAreIntoAPipe)
{
    // The counterpart of the terminal tests: into a pipe, item texts and language names go byte
    // for byte, so a program that reads them gets what the file holds.
    const TCliResult result = Cli({"compare", Dir.Text(), "--cmp", "x.lng", "--only", "unnecessary"});
    EXPECT_EQ(result.Out, "0002-0000-0000-0:red \x1B[31mtext\x7F\n");
    EXPECT_EQ(Cli({"list", Dir.Text()}).Out, "English (0x0409, en.lng)\nX\x1B]0;owned\x07 (0x0407, x.lng)\n");
}

#endif

}  // namespace
}  // namespace quorvale::test
