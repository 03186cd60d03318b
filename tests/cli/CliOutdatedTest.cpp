// Outdated Items on the command line: compare --since in text and JSON, lint's outdated check and check's
// count, from a baseline directory and (where the build reads history) from git history; bad sources.
#include "CliProcess.h"
#include "JsonReader.h"
#include "TestFiles.h"

#ifdef QUORVALE_HAVE_LIBGIT2
#include "TestRepository.h"
#endif

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvale::test {
namespace {

constexpr int kNothingFound = 0;
constexpr int kFound = 1;
constexpr int kTrouble = 2;

std::vector<std::string> EnglishEntries(const std::string& open)
{
    return {"0001-0000-0001-0:" + open, "0001-0000-0002-0:Save"};
}

const std::vector<std::string> kGermanEntries = {"0001-0000-0001-0:Datei öffnen", "0001-0000-0002-0:Speichern"};

// A directory now and an older copy of it: "Open file" became "Open a file or folder…" since.
class CliOutdated : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteLng(Now.File("english.lng"), "English", 0x0409, EnglishEntries("Open a file or folder…"));
        WriteLng(Now.File("german.lng"), "Deutsch", 0x0407, kGermanEntries);
        WriteLng(Then.File("en.lng"), "English", 0x0409, EnglishEntries("Open file"));
        WriteLng(Then.File("de.lng"), "Deutsch", 0x0407, kGermanEntries);
    }

    TempDir Now;
    TempDir Then;
};

TEST_F(CliOutdated, CompareSinceBaselineDirectoryInTextAndJson)
{
    const TCliResult text = Cli({"compare", Now.Text(), "--cmp", "0x0407", "--since", Then.Text()});
    EXPECT_EQ(text.ExitCode, kFound) << text.Err;
    const std::string expected = "Unnecessary Items\nNo unnecessary items found.\n\n"
                                 "Outdated Items (compared with " +
                                 Then.Text() +
                                 ")\n"
                                 "0001-0000-0001-0:Open a file or folder…\n"
                                 "    was: Open file\n"
                                 "    translation: Datei öffnen\n"
                                 "    since: " +
                                 Then.Text() + "\n";
    EXPECT_NE(text.Out.find(expected), std::string::npos) << text.Out;

    const TCliResult json = Cli({"compare", Now.Text(), "--cmp", "0x0407", "--since", Then.Text(), "--format", "json"});
    EXPECT_EQ(json.ExitCode, kFound);
    const TJson root = ParseJson(json.Out);
    ASSERT_EQ(root["outdated"].Array().size(), 1u);
    const TJson& item = root["outdated"].Array()[0];
    EXPECT_EQ(item["key"].String(), "0001-0000-0001");
    EXPECT_EQ(item["line"].Number(), 5);
    EXPECT_EQ(item["text"].String(), "Open a file or folder…");
    EXPECT_EQ(item["was"].String(), "Open file");
    EXPECT_EQ(item["translation"].String(), "Datei öffnen");
    EXPECT_EQ(item["baseline"].String(), Then.Text());
    EXPECT_EQ(root["outdatedSource"].String(), "compared with " + Then.Text());

    // Without --since compare says nothing of outdated items.
    const TCliResult plain = Cli({"compare", Now.Text(), "--cmp", "0x0407", "--format", "json"});
    EXPECT_EQ(plain.ExitCode, kNothingFound);
    EXPECT_FALSE(ParseJson(plain.Out).Has("outdated"));
}

TEST_F(CliOutdated, LintAndCheckSinceBaseline)
{
    const TCliResult lint =
        Cli({"lint", Now.Text(), "--since", Then.Text(), "--checks", "outdated", "--fail-on", "warning"});
    EXPECT_EQ(lint.ExitCode, kFound) << lint.Err;
    EXPECT_NE(lint.Out.find("german.lng:5: warning: 0001-0000-0001: the English changed after the translation was "
                            "made"),
              std::string::npos)
        << lint.Out;
    EXPECT_NE(lint.Out.find("[outdated]"), std::string::npos);

    // Outside git and without --since, lint says nothing of outdated entries.
    const TCliResult quiet = Cli({"lint", Now.Text(), "--checks", "outdated", "--fail-on", "warning"});
    EXPECT_EQ(quiet.ExitCode, kNothingFound) << quiet.Out;
    EXPECT_EQ(quiet.Out, "");

    const TCliResult check = Cli({"check", Now.Text(), "--since", Then.Text(), "--format", "json"});
    EXPECT_EQ(check.ExitCode, kFound) << check.Err;
    EXPECT_EQ(ParseJson(check.Out)["files"].Array().at(0)["outdated"].Number(), 1);
    // Without a source, check's table has no such column.
    const TCliResult plain = Cli({"check", Now.Text()});
    EXPECT_EQ(plain.Out.find("Outdated"), std::string::npos) << plain.Out;
}

TEST_F(CliOutdated, BadSources)
{
    // A revision that does not exist (here: no repository to look in) is bad usage; the rest is given.
    const TCliResult unknown = Cli({"compare", Now.Text(), "--cmp", "0x0407", "--since", "v9.9"});
    EXPECT_EQ(unknown.ExitCode, kTrouble);
    EXPECT_NE(unknown.Err.find("error: 'v9.9' is no directory"), std::string::npos) << unknown.Err;
    EXPECT_NE(unknown.Out.find("Missing Items"), std::string::npos);

    // History outside a work tree (or in a build without libgit2): a warning naming the cause, and
    // everything else.
    const TCliResult history = Cli({"lint", Now.Text(), "--since", "history"});
    EXPECT_EQ(history.ExitCode, kNothingFound) << history.Err;
#ifdef QUORVALE_HAVE_LIBGIT2
    EXPECT_NE(history.Err.find("warning: " + Now.Text() + " lies in no git work tree"), std::string::npos)
        << history.Err;
#else
    EXPECT_NE(history.Err.find("history needs the Linux build"), std::string::npos) << history.Err;
#endif

    // A baseline without German lists every changed English entry and says why.
    std::filesystem::remove(Then.File("de.lng"));
    const TCliResult without = Cli({"compare", Now.Text(), "--cmp", "0x0407", "--since", Then.Text()});
    EXPECT_NE(without.Out.find("note: " + Then.Text() + " holds no file in the language of Deutsch"), std::string::npos)
        << without.Out;
    EXPECT_NE(without.Out.find("0001-0000-0001-0:Open a file or folder…"), std::string::npos);

    const TCliResult none = Cli({"compare", Now.Text(), "--cmp", "0x0407", "--since", "none"});
    EXPECT_EQ(none.Out.find("Outdated Items"), std::string::npos);
}

#ifdef QUORVALE_HAVE_LIBGIT2
TEST(CliOutdatedHistory, LintAndCheckUseHistoryByThemselvesInAWorkTree)
{
    TRepository repo;
    auto english = [](const std::string& open) { return LngBytes(LngLines("English", 0x0409, EnglishEntries(open))); };
    const std::string german = LngBytes(LngLines("Deutsch", 0x0407, kGermanEntries));
    const git_oid translated = repo.Next({{"english.lng", english("Open file")}, {"german.lng", german}}, "Translate");
    repo.Next({{"english.lng", english("Open a file or folder…")}, {"german.lng", german}}, "Reword");
    repo.WriteWorkTree({{"english.lng", english("Open a file or folder…")}, {"german.lng", german}});
    const std::string lang = (repo.Dir.Path() / "lang").string();

    const TCliResult lint = RunCli({"lint", lang, "--checks", "outdated", "--format", "json"});
    EXPECT_EQ(lint.ExitCode, kNothingFound) << lint.Err;
    const TJson findings = ParseJson(lint.Out)["findings"];
    ASSERT_EQ(findings.Array().size(), 1u) << lint.Out;
    EXPECT_EQ(findings.Array()[0]["check"].String(), "outdated");
    EXPECT_EQ(findings.Array()[0]["severity"].String(), "warning");

    const TCliResult check = RunCli({"check", lang});
    EXPECT_NE(check.Out.find("Outdated"), std::string::npos) << check.Out;

    const TCliResult compare = RunCli({"compare", lang, "--cmp", "0x0407", "--since", "history", "--format", "json"});
    const TJson item = ParseJson(compare.Out)["outdated"].Array().at(0);
    EXPECT_EQ(item["commit"].String(), Hex(translated));
    EXPECT_EQ(item["summary"].String(), "Translate");
    EXPECT_EQ(item["date"].String(), "2025-02-20");

    // --since none turns it off.
    const TCliResult off = RunCli({"lint", lang, "--checks", "outdated", "--since", "none", "--format", "json"});
    EXPECT_TRUE(ParseJson(off.Out)["findings"].Array().empty());
}

TEST(CliOutdatedHistory, RepositoryOfAnotherUserIsNamedAndEverythingElseIsGiven)
{
    TRepository repo;
    const std::string german = LngBytes(LngLines("Deutsch", 0x0407, {"0001-0000-0001-0:Datei öffnen"}));
    const std::string english = LngBytes(LngLines("English", 0x0409, EnglishEntries("Open file")));
    repo.Next({{"english.lng", english}, {"german.lng", german}}, "Translate");
    repo.WriteWorkTree({{"english.lng", english}, {"german.lng", german}});
    const std::string lang = (repo.Dir.Path() / "lang").string();
    if (!GiveToAnotherUser(repo.Dir.Path()))
        GTEST_SKIP() << "only root can give the repository to another user here";
    // No configuration of the machine's (safe.directory) lets the repository through.
    const TempDir home;
    auto run = [&](std::vector<std::string> args) {
        TCliRun cli;
        cli.Args = std::move(args);
        cli.Environment = {{"HOME", home.Text()}, {"XDG_CONFIG_HOME", std::nullopt}, {"SUDO_UID", std::nullopt}};
        return RunCli(cli);
    };
    const std::string cause = "git refuses the repository of " + lang + ": another user owns it";

    // compare asked for history: the warning names the cause, the missing item is still there.
    const TCliResult compare = run({"compare", lang, "--cmp", "0x0407", "--since", "history"});
    EXPECT_EQ(compare.ExitCode, kFound) << compare.Err;
    EXPECT_NE(compare.Err.find("warning: " + cause), std::string::npos) << compare.Err;
    EXPECT_NE(compare.Out.find("0001-0000-0002-0:Save"), std::string::npos) << compare.Out;
    EXPECT_EQ(compare.Out.find("Outdated Items"), std::string::npos) << compare.Out;

    // lint looks for history by itself: the same warning, as a finding of the check outdated, and its other
    // findings.
    const TCliResult lint = run({"lint", lang, "--format", "json"});
    EXPECT_NE(lint.Err.find("warning: " + cause), std::string::npos) << lint.Err;
    const TJson findings = ParseJson(lint.Out)["findings"];
    ASSERT_FALSE(findings.Array().empty()) << lint.Out;
    size_t outdated = 0;
    for (const TJson& finding : findings.Array()) {
        if (finding["check"].String() != "outdated")
            continue;
        ++outdated;
        EXPECT_NE(finding["message"].String().find(cause), std::string::npos) << lint.Out;
    }
    EXPECT_EQ(outdated, 1u) << lint.Out;
}
#endif

// A gate on outdated entries where the source cannot be read fails, rather than passing with nothing
// looked at: each command's JSON warns outdated-source, lint's finding counts for --fail-on, and compare
// and check exit 1.
TEST_F(CliOutdated, AGateOnASourceThatCannotBeReadFails)
{
#ifdef QUORVALE_HAVE_LIBGIT2
    const std::string cause = Now.Text() + " lies in no git work tree";
#else
    const std::string cause = "history needs the Linux build";
#endif
    std::filesystem::remove(Then.File("en.lng"));  // a baseline without the English is no source either
    struct TCase {
        std::vector<std::string> Args;
        int Exit;
    };
    const TCase cases[] = {
        {{"lint", Now.Text(), "--since", "history", "--checks", "outdated", "--fail-on", "warning"}, kFound},
        {{"lint", Now.Text(), "--since", Then.Text(), "--checks", "outdated", "--fail-on", "warning"}, kFound},
        {{"lint", Now.Text(), "--since", "history", "--checks", "outdated"}, kNothingFound},  // a warning
        {{"compare", Now.Text(), "--cmp", "0x0407", "--since", "history", "--only", "missing"}, kFound},
        {{"check", Now.Text(), "--since", "history"}, kFound},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args[0] + " " + c.Args[3]);
        const TCliResult text = Cli(c.Args);
        EXPECT_EQ(text.ExitCode, c.Exit) << text.Out << text.Err;
        std::vector<std::string> json = c.Args;
        json.insert(json.end(), {"--format", "json"});
        const TJson root = ParseJson(Cli(json).Out);
        ASSERT_EQ(root["warnings"].Array().size(), 1u) << c.Args[0];
        EXPECT_EQ(root["warnings"].Array()[0]["code"].String(), "outdated-source");
        if (c.Args[0] == "lint") {
            ASSERT_EQ(root["findings"].Array().size(), 1u);
            const TJson& finding = root["findings"].Array()[0];
            EXPECT_EQ(finding["check"].String(), "outdated");
            EXPECT_EQ(finding["severity"].String(), "warning");
            EXPECT_TRUE(finding["key"].IsNull());
            EXPECT_NE(finding["message"].String().find("outdated entries cannot be looked for: "), std::string::npos);
            EXPECT_EQ(root["summary"]["warning"].Number(), 1);
        }
    }
    const TCliResult lint =
        Cli({"lint", Now.Text(), "--since", "history", "--checks", "outdated", "--fail-on", "warning"});
    // One language: the finding points at its file.
    EXPECT_NE(lint.Out.find("german.lng: warning: outdated entries cannot be looked for: " + cause), std::string::npos)
        << lint.Out;
    const TCliResult compare =
        Cli({"compare", Now.Text(), "--cmp", "0x0407", "--since", "history", "--format", "json"});
    EXPECT_NE(ParseJson(compare.Out)["warnings"].Array().at(0)["message"].String().find(cause), std::string::npos)
        << compare.Out;

    // Outside git and without --since, there is no source to look at: nothing to say.
    const TCliResult quiet = Cli({"lint", Now.Text(), "--checks", "outdated", "--fail-on", "warning"});
    EXPECT_EQ(quiet.ExitCode, kNothingFound) << quiet.Out;
}

}  // namespace
}  // namespace quorvale::test
