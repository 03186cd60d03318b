// quorvale-cli lint driven as CI drives it: findings with file and line, the exit status by --fail-on,
// the formats, and the ignore file that lets a project adopt lint with findings it already has.
#include "CliProcess.h"
#include "JsonReader.h"
#include "ScopedSettings.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quorvale::test {
namespace {

// Runs quorvale-cli lint through Cli on files written for the test and compares exit status,
// standard output and standard error. The fixture's English and German files give a known set
// under the default checks, four errors and one warning, which the tests then narrow by options,
// reshape by format or drop by an ignore file. The expected line numbers depend on the order of
// the entries in SetUp, so a line added there moves them in many tests. Two tests at the end do
// without the fixture: one reads the examples directory, the other runs a copy of the program from
// an installed layout.
constexpr int kNothingFound = 0;
// A finding reached the --fail-on threshold, which is error by default. Findings below it are
// still printed, but the status stays 0.
constexpr int kFound = 1;
// The run could not be done as asked: a wrong option value, an unknown language, a missing
// directory or an ignore file that cannot be used.
constexpr int kTrouble = 2;

// A final newline adds no empty element: "a\nb\n" gives two lines, and an empty text gives none.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// English against German with one finding of several checks; the entries stand from line 5 on.
class CliLint : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteLng(Dir.File("english.lng"), "English", 0x0409,
                 {"0001-0000-0000-0:&File",           // 5
                  "0001-0000-0001-0:%d files of %s",  // 6
                  "0001-0000-0002-0:Name:",           // 7
                  "0001-0000-0003-0:Only English"});  // 8
        WriteLng(Dir.File("german.lng"), "Deutsch", 0x0407,
                 {"0001-0000-0000-0:Datei",          // 5
                  "0001-0000-0001-0:%s Dateien",     // 6
                  "0001-0000-0002-0:Name:",          // 7
                  "",                                // 8
                  "0002-0000-0000-0:Nur Deutsch"});  // 9
    }

    std::string English() const { return Dir.File("english.lng"); }
    std::string German() const { return Dir.File("german.lng"); }
    // The file as a workflow command's property carries it: "%", ":" and "," escaped (a Windows path has a
    // drive colon).
    std::string GermanProperty() const
    {
        // Escapes one character at a time from the original path, so the "%" of an added escape is
        // not escaped again: "C:/a,b" becomes "C%3A/a%2Cb".
        std::string out;
        for (const char c : German())
            out += c == '%'   ? std::string("%25")
                   : c == ':' ? std::string("%3A")
                   : c == ',' ? std::string("%2C")
                              : std::string(1, c);
        return out;
    }

    // GoogleTest builds a new fixture for each test, so files that one test adds or rewrites do
    // not reach another.
    TempDir Dir;
};

TEST_F(CliLint, TextFindingsPointAtFileAndLine)
{
    const TCliResult result = Cli({"lint", Dir.Text()});
    EXPECT_EQ(result.ExitCode, kFound);
    EXPECT_EQ(Lines(result.Out),
              (std::vector<std::string>{
                  English() + ":8: error: 0001-0000-0003: missing in Deutsch (0x0407, german.lng) [missing]",
                  German() + ":5: error: 0001-0000-0000: accelerator missing: the reference has one (&) [accelerator]",
                  German() + ":6: error: 0001-0000-0001: argument 1 of the wrong type: %s (string) where the "
                             "reference reads %d (int) [placeholder]",
                  German() + ":6: error: 0001-0000-0001: missing argument 2: the reference reads %s (string) "
                             "[placeholder]",
                  German() + ":9: warning: 0002-0000-0000: not in the reference English (0x0409, english.lng) "
                             "[unnecessary]",
              }));
    // The summary goes to standard error, which leaves standard output to the findings alone. The
    // four errors are one missing entry, one accelerator and two placeholders.
    EXPECT_EQ(result.Err, "4 errors, 1 warning, 0 info\n");
}

TEST_F(CliLint, ExitStatusFollowsFailOn)
{
    struct Case {
        std::vector<std::string> Options;
        int ExitCode;
    };
    // A plain name in --checks replaces the default set, while "+" and "-" change it:
    // "unnecessary" alone silences the four errors, and "+untranslated" adds a check that is off
    // by default. An option's value may follow as its own argument or after "=".
    const std::vector<Case> cases = {
        {{}, kFound},
        {{"--fail-on", "never"}, kNothingFound},
        {{"--checks", "unnecessary"}, kNothingFound},  // a warning is below the default threshold
        {{"--checks", "unnecessary", "--fail-on", "warning"}, kFound},
        {{"--checks", "ending"}, kNothingFound},
        {{"--checks", "+untranslated,-missing,-accelerator,-placeholder,-unnecessary", "--fail-on=warning"},
         kNothingFound},  // "Name:" is the same in both, but info is below warning
        {{"--checks", "+untranslated,-missing,-accelerator,-placeholder,-unnecessary", "--fail-on=info"}, kFound},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"lint", Dir.Text()};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        EXPECT_EQ(Cli(args).ExitCode, c.ExitCode) << testing::PrintToString(c.Options);
    }
}

TEST_F(CliLint, TroubleIsTwoAndSaysWhy)
{
    struct Case {
        std::vector<std::string> Args;
        std::string ErrPart;
    };
    // The allowed values depend on the command: sarif is a format of lint but not of compare. The
    // ignore file in the last case is never created.
    const std::vector<Case> cases = {
        {{"lint", "/no/such/dir"}, "no such directory"},
        {{"lint", Dir.Text(), "--lang", "klingon.lng"}, "no language file matches --lang klingon.lng"},
        {{"lint", Dir.Text(), "--checks", "+speling"}, "--checks: no check 'speling'"},
        {{"lint", Dir.Text(), "--fail-on", "sometimes"}, "--fail-on takes error, warning, info or never"},
        {{"lint", Dir.Text(), "--format", "xml"}, "--format takes text, json, sarif or github"},
        {{"compare", Dir.Text(), "--format", "sarif"}, "--format takes text or json"},
        {{"lint", Dir.Text(), "--ignore", Dir.File("none.txt")}, "cannot read the ignore file"},
    };
    for (const Case& c : cases) {
        const TCliResult result = Cli(c.Args);
        EXPECT_EQ(result.ExitCode, kTrouble) << c.Args.back();
        EXPECT_NE(result.Err.find(c.ErrPart), std::string::npos) << result.Err;
        // Trouble in the text format leaves standard output empty; the github format reports it
        // there too, as a later test shows.
        EXPECT_EQ(result.Out, "");
    }
}

TEST_F(CliLint, FileThatFailsToLoadIsAFindingAndTheOthersAreStillChecked)
{
    WriteLng(Dir.File("broken.lng"), "Broken", 0x0416, {"0001-0000-0000-0:ok", "0001-0000-0000-0:again"});
    // The name is split because a hex escape takes every hex digit that follows: in "\xA7ais" the
    // "a" would become part of the number. The file has all four keys with matching accelerator,
    // arguments and colon, so it adds no finding of its own.
    WriteLng(Dir.File("french.lng"),
             "Fran\xC3\xA7"
             "ais",
             0x040C,
             {"0001-0000-0000-0:&Fichier", "0001-0000-0001-0:%d fichiers de %s",
              "0001-0000-0002-0:Nom :", "0001-0000-0003-0:Seulement"});
    // german.lng is not named by a --lang, so its findings must not appear either.
    const TCliResult result = Cli({"lint", Dir.Text(), "--lang", "broken.lng", "--lang", "0x040C"});
    EXPECT_EQ(result.ExitCode, kFound);
    EXPECT_EQ(Lines(result.Out), (std::vector<std::string>{
                                     Dir.File("broken.lng") + ":6: error: Invalid property number in line 6! [format]",
                                 }));
}

TEST_F(CliLint, FilesLeftOutOfTheCatalogueAreFormatFindings)
{
    // A lone CR ends the language name's line, so the header names no usable language.
    auto lines = LngLines("English", 0x0409);
    // Index 1 is the line with the language name, the second of the four header lines.
    lines[1] = "0000-0000-0000-0:Eng\rlish";
    WriteBytes(Dir.File("lone-cr.lng"), LngBytes(lines));
    // The finding has no line number: the severity follows the path directly.
    const std::string finding = Dir.File("lone-cr.lng") +
                                ": error: not catalogued: the header names no usable language (Localization[V1.0], "
                                "then the language name, identifier and header number, one a line) or the file "
                                "cannot be read, so no command sees this file [format]";
    const TCliResult all = Cli({"lint", Dir.Text(), "--checks", "format"});
    EXPECT_EQ(all.ExitCode, kFound);
    EXPECT_EQ(Lines(all.Out), std::vector<std::string>{finding});

    // Only a run over the whole directory looks for them; the ignore file names the file, and drops it.
    EXPECT_EQ(Cli({"lint", Dir.Text(), "--checks", "format", "--lang", "0x0407"}).Out, "");
    // The file has no usable identifier, so its name stands in the LANG field, and "*" stands for
    // the key, since no entry is concerned.
    const std::string ignoreFile = Dir.File("ignore.txt");
    EXPECT_EQ(Cli({"lint", Dir.Text(), "--checks", "format", "--write-ignore", ignoreFile}).ExitCode, kFound);
    // The newlines on both sides make this match a whole line of the ignore file.
    EXPECT_NE(ReadAll(ignoreFile).find("\nformat lone-cr.lng *\n"), std::string::npos) << ReadAll(ignoreFile);
    const TCliResult ignored = Cli({"lint", Dir.Text(), "--checks", "format", "--ignore", ignoreFile});
    EXPECT_EQ(ignored.ExitCode, kNothingFound);
    EXPECT_EQ(ignored.Out, "");
}

TEST_F(CliLint, JsonFindings)
{
    // The twin has German's identifier but no entries. If the look-up of 1031 took it instead of
    // german.lng, all four English keys would be reported missing.
    WriteLng(Dir.File("twin.lng"), "Zwilling", 0x0407, {});
    const TCliResult result = Cli({"lint", Dir.Text(), "--lang", "1031", "--format", "json"});
    EXPECT_EQ(result.ExitCode, kFound);
    const TJson json = ParseJson(result.Out);
    EXPECT_EQ(json["formatVersion"].Number(), 3);
    EXPECT_EQ(json["command"].String(), "lint");
    EXPECT_TRUE(json["errors"].Array().empty());
    EXPECT_TRUE(json["warnings"].Array().empty());
    const TJsonArray& findings = json["findings"].Array();
    // Ends the test before the indexing below if the count is wrong: five findings of german.lng
    // and one for the twin.
    ASSERT_EQ(findings.size(), 6u);
    EXPECT_EQ(findings[0]["file"].String(), English());
    EXPECT_EQ(findings[0]["line"].Number(), 8);
    EXPECT_EQ(findings[0]["key"].String(), "0001-0000-0003");
    EXPECT_EQ(findings[0]["check"].String(), "missing");
    EXPECT_EQ(findings[0]["severity"].String(), "error");
    // The language is the one that lacks the entry, although the file and line are those of the
    // English text.
    EXPECT_EQ(findings[0]["language"].String(), "0x0407");
    // The file-level finding: the twin that the lookup of 0x0407 never takes, at its identifier's line.
    const TJson& twin = findings[5];
    EXPECT_EQ(twin["file"].String(), Dir.File("twin.lng"));
    // The identifier is the third header line, after the format mark and the language name.
    EXPECT_EQ(twin["line"].Number(), 3);
    EXPECT_TRUE(twin["key"].IsNull());
    EXPECT_EQ(twin["check"].String(), "duplicate-language");
    EXPECT_EQ(twin["severity"].String(), "warning");
    EXPECT_EQ(json["summary"]["error"].Number(), 4);
    // One warning for the unnecessary key and one for the twin.
    EXPECT_EQ(json["summary"]["warning"].Number(), 2);
    EXPECT_EQ(json["summary"]["info"].Number(), 0);
}

TEST_F(CliLint, GithubWorkflowCommands)
{
    // In the message only "%" is escaped, so %s arrives as %25s while its colons and commas stay.
    // The file property has those escaped too, because they would end it. The closing notice
    // counts only the two checks chosen here, hence 2 errors and not 4.
    const TCliResult result = Cli({"lint", Dir.Text(), "--format", "github", "--checks", "placeholder,unnecessary"});
    EXPECT_EQ(result.ExitCode, kFound);
    EXPECT_EQ(Lines(result.Out), (std::vector<std::string>{
                                     "::error file=" + GermanProperty() +
                                         ",line=6,title=placeholder::0001-0000-0001: argument 1 of the wrong "
                                         "type: %25s (string) where the reference reads %25d (int)",
                                     "::error file=" + GermanProperty() +
                                         ",line=6,title=placeholder::0001-0000-0001: missing argument 2: the "
                                         "reference reads %25s (string)",
                                     "::warning file=" + GermanProperty() +
                                         ",line=9,title=unnecessary::0002-0000-0000: not in the reference "
                                         "English (0x0409, english.lng)",
                                     "::notice title=quorvale-cli lint::2 errors, 1 warning, 0 info",
                                 }));
}

// The run's own warnings and trouble are workflow commands too, so that the job's annotations show them.
TEST_F(CliLint, GithubShowsTheRunsWarningsAndTrouble)
{
    // No file has 0x0C07. Its low ten bits are 7, the same as those of 0x0407: German with another
    // region. The run therefore falls back to german.lng and says so before the findings.
    const TCliResult warned =
        Cli({"lint", Dir.Text(), "--format", "github", "--lang", "0x0C07", "--checks", "missing"});
    EXPECT_EQ(warned.ExitCode, kFound);
    const std::vector<std::string> lines = Lines(warned.Out);
    ASSERT_EQ(lines.size(), 3u) << warned.Out;
    EXPECT_EQ(lines[0].rfind("::warning title=quorvale-cli language-fallback::--lang 0x0C07: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("::error file=", 0), 0u) << lines[1];

    const std::string ignore = Dir.File("ignore.txt");
    WriteBytes(ignore, "blank 0x0407\n");
    const TCliResult trouble = Cli({"lint", Dir.Text(), "--format", "github", "--ignore", ignore});
    EXPECT_EQ(trouble.ExitCode, kTrouble);
    std::string file;
    for (const char c : ignore)
        file += c == ':' ? std::string("%3A") : std::string(1, c);
    // Compares the whole output: when the ignore file is refused, no finding and no summary notice
    // is printed. Standard error carries the same trouble as plain text.
    EXPECT_EQ(trouble.Out,
              "::error file=" + file + ",line=1,title=quorvale-cli ignore-file::expected CHECK LANG KEY\n");
    EXPECT_EQ(trouble.Err, "error: " + ignore + ":1: expected CHECK LANG KEY\n");
}

TEST_F(CliLint, IgnoreFileDropsFindingsAndReportsUnusedLines)
{
    const std::string ignore = Dir.File("lint-ignore.txt");
    WriteBytes(ignore, "# known findings\n"
                       "placeholder 0x0407 0001-0000-*\n"
                       "missing german.lng *\n"
                       "\n"
                       "  accelerator * 0001-0000-0000   \n"
                       "ending * 0009-*\n");
    const TCliResult result = Cli({"lint", Dir.Text(), "--ignore", ignore});
    // The four errors are dropped. What is left is a warning and an info, both below the default
    // threshold.
    EXPECT_EQ(result.ExitCode, kNothingFound);
    EXPECT_EQ(Lines(result.Out),
              (std::vector<std::string>{
                  German() + ":9: warning: 0002-0000-0000: not in the reference English (0x0409, english.lng) "
                             "[unnecessary]",
                  ignore + ":6: info: no finding matches ending * 0009-* [unused-ignore]",
              }));

    // A line that is not CHECK LANG KEY is trouble, named by its line.
    for (const char* bad : {"placeholder 0x0407\n", "nosuchcheck * *\n", "missing * 12-3\n"}) {
        WriteBytes(ignore, std::string("# ok\n") + bad);
        const TCliResult trouble = Cli({"lint", Dir.Text(), "--ignore", ignore});
        EXPECT_EQ(trouble.ExitCode, kTrouble) << bad;
        EXPECT_EQ(trouble.Err.rfind("error: " + ignore + ":2: ", 0), 0u) << trouble.Err;
    }
}

TEST_F(CliLint, WriteIgnoreMakesAnIgnoreFileAndWritesNothingElse)
{
    const std::string ignoreFile = Dir.File("ignore.txt");
    const std::string englishBefore = ReadAll(English()), germanBefore = ReadAll(German());
    const TCliResult first = Cli({"lint", Dir.Text(), "--write-ignore", ignoreFile});
    EXPECT_EQ(first.ExitCode, kFound);  // the findings still count on the run that writes them
    // Five findings make four lines, because both placeholder findings share check, language and
    // key. The lines are in order of check name.
    EXPECT_EQ(Lines(ReadAll(ignoreFile)), (std::vector<std::string>{
                                              "# quorvale-cli lint: findings to ignore, one per line: CHECK LANG KEY",
                                              "accelerator 0x0407 0001-0000-0000",
                                              "missing 0x0407 0001-0000-0003",
                                              "placeholder 0x0407 0001-0000-0001",
                                              "unnecessary 0x0407 0002-0000-0000",
                                          }));
    EXPECT_EQ(ReadAll(English()), englishBefore);
    EXPECT_EQ(ReadAll(German()), germanBefore);
    // English, German and the ignore file: no temporary file may be left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 3);

    const TCliResult adopted = Cli({"lint", Dir.Text(), "--ignore", ignoreFile});
    EXPECT_EQ(adopted.ExitCode, kNothingFound);
    EXPECT_EQ(adopted.Out, "");

    // A new finding fails again.
    WriteLng(German(), "Deutsch", 0x0407,
             {"0001-0000-0000-0:Datei", "0001-0000-0001-0:%s Dateien", "0001-0000-0002-0:Name",
              "0002-0000-0000-0:Nur Deutsch"});
    const TCliResult regressed = Cli({"lint", Dir.Text(), "--ignore", ignoreFile});
    EXPECT_EQ(regressed.ExitCode, kNothingFound);  // the new finding is a warning
    EXPECT_EQ(Lines(regressed.Out), (std::vector<std::string>{
                                        German() + ":7: warning: 0001-0000-0002: the reference ends in a colon and "
                                                   "the translation does not [ending]",
                                    }));

    // The ignore file never goes into a localization file.
    for (const std::string& target : {Dir.File("new.lng"), Dir.File("NEW.LNG"), German()}) {
        // Read before each run, so that even a german.lng emptied by a refused run would show. The
        // three targets are a new file, one with its extension in capitals and a file that exists.
        const std::string before = ReadAll(German());
        const TCliResult refused = Cli({"lint", Dir.Text(), "--write-ignore", target});
        EXPECT_EQ(refused.ExitCode, kTrouble) << target;
        EXPECT_NE(refused.Err.find("does not write a localization file"), std::string::npos) << refused.Err;
        EXPECT_EQ(ReadAll(German()), before);
    }
    EXPECT_FALSE(std::filesystem::exists(Dir.File("new.lng")));
}

TEST_F(CliLint, TextsFromFilesCannotDriveTheTerminal)
{
#ifndef __linux__
    GTEST_SKIP() << "the terminal is a pseudo-terminal, which only the Linux test driver opens";
#else
    // ESC followed by [2J clears the screen of an ANSI terminal. The file has no entries, so each
    // English key is missing and its message quotes the language name with the sequence in it.
    WriteLng(Dir.File("german.lng"), "Deutsch\x1B[2J", 0x0407, {});
    TCliRun run;
    run.Args = {"lint", Dir.Text(), "--checks", "missing"};
    // With this set, the output is read from result.Terminal.
    run.StdoutIsTerminal = true;
    const TCliResult result = RunCli(run);
    EXPECT_EQ(result.ExitCode, kFound);
    // No ESC at all may arrive, so colour codes of the program's own would fail this too.
    EXPECT_EQ(result.Terminal.find('\x1B'), std::string::npos);
    // The byte is shown as the four visible characters \x1B, and the rest of the name is
    // unchanged.
    EXPECT_NE(result.Terminal.find("Deutsch\\x1B[2J"), std::string::npos) << result.Terminal;
#endif
}

}  // namespace
}  // namespace quorvale::test

namespace quorvale::test {
namespace {

// The Italian example shows every check once; the lint of the whole directory fails on its errors.
TEST(CliLintExamples, ItalianShowsEachCheckOnce)
{
    const std::string examples = QUORVALE_EXAMPLES_DIR;
    // Skips where the directory is absent, so the test can also run without the examples.
    if (!std::filesystem::is_directory(examples))
        GTEST_SKIP() << "no examples directory at " << examples;
    const TCliResult all = Cli({"lint", examples});
    EXPECT_EQ(all.ExitCode, kFound);

    // Both files are named because the table below counts their findings together. "+untranslated"
    // adds the check that is off by default, without which its row would be absent.
    const TCliResult result = Cli({"lint", examples, "--lang", "italian.lng", "--lang", "italian-2019.lng", "--checks",
                                   "+untranslated", "--format", "json"});
    EXPECT_EQ(result.ExitCode, kFound);
    std::map<std::string, int> seen;
    const TJson json = ParseJson(result.Out);
    for (const TJson& finding : json["findings"].Array()) {
        ++seen[finding["check"].String()];
        // Every finding must point at a line here, the format one included.
        EXPECT_GT(finding["line"].Number(), 0) << finding["check"].String();
    }
    // Comparing the whole map fails for a check that is absent, one that fires twice and one that
    // is not listed. A new check therefore needs an example in these files and a row here.
    EXPECT_EQ(seen, (std::map<std::string, int>{{"accelerator", 1},
                                                {"blank", 1},
                                                {"duplicate-language", 1},
                                                {"ending", 1},
                                                {"format", 1},
                                                {"missing", 1},
                                                {"placeholder", 1},
                                                {"type", 1},
                                                {"unnecessary", 1},
                                                {"untranslated", 1},
                                                {"whitespace", 1}}));
}

// The SARIF log names the README installed with the program, which a viewer on the machine that ran lint can
// open wherever the program was put: beside the .exe in the Windows zip, in share/doc beside bin on Linux.
TEST(CliLintSarif, InformationUriIsTheReadmeInstalledWithTheProgram)
{
    const TempDir install;
#ifdef _WIN32
    const std::filesystem::path program = install.Path() / "quorvale-cli.exe";
    const std::filesystem::path readme = install.Path() / "README.md";
#else
    const std::filesystem::path program = install.Path() / "bin" / "quorvale-cli";
    const std::filesystem::path readme = install.Path() / "share" / "doc" / "quorvale" / "README.md";
#endif
    // copy_file does not create directories, so both parents must exist first.
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::create_directories(readme.parent_path());
    // The source path is taken before QUORVALE_CLI is changed below, so it is the program under
    // test that is copied.
    std::filesystem::copy_file(CliPath(), program);
    WriteBytes(readme.string(), "# Quorvale\n");
    const TempDir dir;
    // One absent accelerator is enough for an error, so the run ends with kFound.
    WriteLng(dir.File("english.lng"), "English", 0x0409, {"0001-0000-0000-0:&File"});
    WriteLng(dir.File("german.lng"), "Deutsch", 0x0407, {"0001-0000-0000-0:Datei"});

    // Must be set before Cli is called and stay alive during the run, so that the copy is started
    // and looks for the README from its own place.
    const TEnvironmentGuard installed{{"QUORVALE_CLI", program.string()}};
    const TCliResult result = Cli({"lint", dir.Text(), "--format", "sarif"});
    // Stops here if the run failed, since its output would then be no log to parse.
    ASSERT_EQ(result.ExitCode, kFound) << result.Err;
    const TJson log = ParseJson(result.Out);
    const TJson& driver = log["runs"].Array().at(0)["tool"]["driver"];
    std::string uri = "file://";
    for (const char c : std::filesystem::absolute(readme).generic_string()) {
        if (c == ' ')
            uri += "%20";
        else
            uri += c;
    }
#ifdef _WIN32
    // A Windows path starts with its drive letter, so the slash before it has to be added.
    uri.insert(std::string("file://").size(), "/");  // file:///C:/...
#endif
    EXPECT_EQ(driver["informationUri"].String(), uri);
    // Each rule's help points to the same README; the rule's id in the message tells which one
    // differs.
    for (const TJson& rule : driver["rules"].Array())
        EXPECT_EQ(rule["helpUri"].String(), uri) << rule["id"].String();
}

}  // namespace
}  // namespace quorvale::test
