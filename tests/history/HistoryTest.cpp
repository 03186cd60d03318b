// Outdated items from git history and from a revision, over small repositories built here with libgit2: a
// merged side branch, a shallow clone, a renamed file, a version that does not load, a corrupt object, no
// repository, a tag and an unknown revision.
#include "history/OutdatedSource.h"

#include "TestFiles.h"
#include "TestRepository.h"
#include "core/outdated/BaselineRule.h"

#include <git2.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvale {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::TFiles;
using test::TRepository;

std::string English(const std::string& value)
{
    return test::LngBytes(test::LngLines("English", 0x0409, {"0001-0000-0001-0:" + value, "0001-0000-0002-0:Close"}));
}

std::string German(const std::string& value)
{
    return test::LngBytes(
        test::LngLines("Deutsch", 0x0407, {"0001-0000-0001-0:" + value, "0001-0000-0002-0:Schließen"}));
}

using test::Hex;

// The report for english.lng against german.lng in `directory`.
TOutdatedReport Find(const std::string& directory, const TOutdatedSource& source = {},
                     const std::atomic<bool>* cancel = nullptr)
{
    const auto list = GetAvailableLocalizations(directory);
    const auto* reference = FindSameLanguage(*list, 0x0409);
    const auto* comparison = FindSameLanguage(*list, 0x0407);
    if (reference == nullptr || comparison == nullptr)
        throw std::runtime_error("the test's files are not catalogued");
    return FindOutdatedItems(*reference, *comparison, source, cancel);
}

std::string Lang(const TRepository& repository) { return (repository.Dir.Path() / "lang").string(); }

std::vector<std::string> Was(const TOutdatedReport& report)
{
    std::vector<std::string> was;
    for (const auto& item : report.Result.Items)
        was.push_back(Utf8Text(item.Was));
    return was;
}

size_t NotesContaining(const TOutdatedReport& report, const std::string& text)
{
    size_t count = 0;
    for (const auto& note : report.Result.Notes)
        count += note.find(text) != std::string::npos;
    return count;
}

bool NoteContains(const TOutdatedReport& report, const std::string& text) { return NotesContaining(report, text) > 0; }

TEST(OutdatedFromHistory, ChangedAfterTranslationNamesTheCommitOfTheTranslation)
{
    TRepository repo;
    const git_oid first = repo.Next({{"english.lng", English("Open file")}, {"german.lng", German("X")}}, "Start");
    const git_oid translated =
        repo.Next({{"english.lng", English("Open file")}, {"german.lng", German("Datei öffnen")}}, "Translate\n\nmore");
    repo.Next({{"english.lng", English("Open a file")}, {"german.lng", German("Datei öffnen")}}, "Reword");
    repo.WriteWorkTree({{"english.lng", English("Open a file")}, {"german.lng", German("Datei öffnen")}});

    const TOutdatedReport report = Find(Lang(repo));
    ASSERT_TRUE(report.Available);
    ASSERT_EQ(report.Result.Items.size(), 1u);
    const TOutdatedItem& item = report.Result.Items[0];
    EXPECT_EQ(OutdatedKeyText(item), "0001-0000-0001");
    EXPECT_EQ(item.Line, 5u);
    EXPECT_EQ(Utf8Text(item.Text), "Open a file");
    EXPECT_EQ(Utf8Text(item.Was), "Open file");
    EXPECT_EQ(Utf8Text(item.Translation), "Datei öffnen");
    const TStateOrigin& origin = report.Result.Origins.at(item.Origin);
    EXPECT_EQ(origin.Commit, Hex(translated));
    EXPECT_EQ(origin.Summary, "Translate");
    EXPECT_EQ(report.SourceText,
              "history of english.lng and german.lng since " + Hex(first).substr(0, 7) + ", 2025-02-20");
    // "Close" was translated in the oldest commit: history ends there for it.
    ASSERT_EQ(report.Result.Notes.size(), 1u);
    EXPECT_TRUE(NoteContains(report, "History of german.lng ends at commit " + Hex(first).substr(0, 7)));

    // An uncommitted edit of the translation makes it current; one of the reference makes it outdated.
    repo.WriteWorkTree({{"german.lng", German("Eine Datei öffnen")}});
    EXPECT_TRUE(Find(Lang(repo)).Result.Items.empty());
    repo.WriteWorkTree({{"german.lng", German("Datei öffnen")}, {"english.lng", English("Open files")}});
    EXPECT_EQ(Was(Find(Lang(repo))), std::vector<std::string>{"Open file"});
}

TEST(OutdatedFromHistory, MergedSideBranchCountsAsOfItsMergeCommit)
{
    TRepository repo;
    const git_oid base = repo.Next({{"english.lng", English("Open")}, {"german.lng", German("Öffnen")}}, "Start");
    // The translation of the old English is made on a side branch; the English changes on the main line
    // meanwhile. The merge brings the translation in after the change.
    const git_oid side =
        repo.Commit({{"english.lng", English("Open")}, {"german.lng", German("Öffnen!")}}, {base}, "Side", nullptr);
    const git_oid main = repo.Next({{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}}, "Main");
    repo.FHead =
        repo.Commit({{"english.lng", English("Open file")}, {"german.lng", German("Öffnen!")}}, {main, side}, "Merge");
    repo.WriteWorkTree({{"english.lng", English("Open file")}, {"german.lng", German("Öffnen!")}});
    EXPECT_TRUE(Find(Lang(repo)).Result.Items.empty());
}

TEST(OutdatedFromHistory, ShallowCloneEndsHistoryAtItsOldestCommit)
{
    TRepository repo;
    const git_oid first = repo.Next({{"english.lng", English("Open")}, {"german.lng", German("Öffnen")}}, "Start");
    const git_oid boundary =
        repo.Next({{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}}, "Reword");
    repo.Next({{"english.lng", English("Open a file")}, {"german.lng", German("Öffnen")}}, "Reword again");
    repo.WriteWorkTree({{"english.lng", English("Open a file")}, {"german.lng", German("Öffnen")}});
    // What a shallow clone holds: the boundary commit without its parent.
    // (Loose objects are read-only, which Windows will not remove.)
    fs::permissions(repo.ObjectFile(first), fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(repo.ObjectFile(first));
    std::ofstream(repo.Dir.Path() / ".git" / "shallow") << Hex(boundary) << "\n";

    const TOutdatedReport report = Find(Lang(repo));
    EXPECT_EQ(Was(report), std::vector<std::string>{"Open file"});
    EXPECT_TRUE(NoteContains(report, "ends at commit " + Hex(boundary).substr(0, 7)));
    EXPECT_TRUE(NoteContains(report, "shallow clone"));
}

TEST(OutdatedFromHistory, RenamedFileHasHistoryFromItsRename)
{
    TRepository repo;
    repo.Next({{"english.lng", English("Open")}, {"deutsch.lng", German("Öffnen")}}, "Start");
    const git_oid renamed = repo.Next({{"english.lng", English("Open")}, {"german.lng", German("Öffnen")}}, "Rename");
    repo.Next({{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}}, "Reword");
    repo.WriteWorkTree({{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}});

    const TOutdatedReport report = Find(Lang(repo));
    EXPECT_EQ(Was(report), std::vector<std::string>{"Open"});
    ASSERT_EQ(report.Result.Notes.size(), 1u);
    EXPECT_TRUE(NoteContains(report, "History of german.lng ends at commit " + Hex(renamed).substr(0, 7)));
}

TEST(OutdatedFromHistory, VersionThatDoesNotLoadIsReportedOnceAndPassedOver)
{
    TRepository repo;
    repo.Next({{"english.lng", English("Open")}, {"german.lng", German("Öffnen")}}, "Start");
    // Kept as UTF-8 in the repository (a working-tree-encoding attribute would do this): no byte-order mark.
    const git_oid utf8 = repo.Next({{"english.lng", English("Open")}, {"german.lng", "0001-0000-0001-0:Auf"}}, "UTF-8");
    repo.Next({{"english.lng", English("Open file")}, {"german.lng", "0001-0000-0001-0:Auf"}}, "Reword");
    repo.Next({{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}}, "Back");
    repo.Next({{"english.lng", English("Open a file")}, {"german.lng", German("Öffnen")}}, "Reword again");
    repo.WriteWorkTree({{"english.lng", English("Open a file")}, {"german.lng", German("Öffnen")}});

    const TOutdatedReport report = Find(Lang(repo));
    EXPECT_EQ(NotesContaining(report, "does not load"), 1u);
    EXPECT_TRUE(NoteContains(report, "german.lng at commit " + Hex(utf8).substr(0, 7)));
    EXPECT_TRUE(NoteContains(report, "is not a Unicode file"));
    // Passed over, the bad versions leave German unchanged from the start: translated from "Open".
    EXPECT_EQ(Was(report), std::vector<std::string>{"Open"});
}

TEST(OutdatedFromHistory, CorruptObjectIsAnErrorNamingTheCause)
{
    TRepository repo;
    repo.Next({{"english.lng", English("Open")}, {"german.lng", German("Öffnen")}}, "Start");
    repo.Next({{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}}, "Reword");
    repo.WriteWorkTree({{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}});
    const fs::path object = repo.ObjectFile(repo.BlobOf(English("Open")));
    fs::permissions(object, fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(object, std::ios::binary | std::ios::trunc) << "not an object";

    try {
        Find(Lang(repo));
        FAIL() << "a corrupt object was read";
    } catch (const EOutdatedSource& error) {
        EXPECT_NE(std::string(error.what()).find("Cannot read english.lng at commit"), std::string::npos)
            << error.what();
        EXPECT_FALSE(error.UnknownRevision);
    }
}

TEST(OutdatedFromHistory, NoRepository)
{
    TempDir dir;
    test::WriteBytes(dir.File("english.lng"), English("Open"));
    test::WriteBytes(dir.File("german.lng"), German("Öffnen"));
    EXPECT_FALSE(Find(dir.Text()).Available);
    EXPECT_FALSE(InGitWorkTree(dir.Text()));
    try {
        Find(dir.Text(), TOutdatedSource::Parse("history"));
        FAIL() << "history was read outside a repository";
    } catch (const EOutdatedSource& error) {
        EXPECT_NE(std::string(error.what()).find("lies in no git work tree"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(Find(dir.Text(), TOutdatedSource::Parse("none")).Available);
}

TEST(OutdatedFromHistory, RepositoryOfAnotherUserIsRefusedWithAMessageNamingTheCause)
{
    const test::TNoGitConfiguration noConfiguration;
    TRepository repo;
    repo.Next({{"english.lng", English("Open")}, {"german.lng", German("Öffnen")}}, "Start");
    repo.WriteWorkTree({{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}});
    if (!test::GiveToAnotherUser(repo.Dir.Path()))
        GTEST_SKIP() << "only root can give the repository to another user here";

    // By itself (as lint and check look) and when asked for: the same refusal, naming the owner as the cause.
    for (const char* since : {"", "history"}) {
        SCOPED_TRACE(since);
        try {
            Find(Lang(repo), since[0] == '\0' ? TOutdatedSource{} : TOutdatedSource::Parse(since));
            FAIL() << "a repository of another user was read";
        } catch (const EOutdatedSource& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("git refuses the repository of " + Lang(repo) + ": another user owns it"),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find("not owned by current user"), std::string::npos) << message;
            EXPECT_FALSE(error.UnknownRevision);
        }
    }
}

TEST(OutdatedFromHistory, CancelledBeforeItBegins)
{
    TRepository repo;
    repo.Next({{"english.lng", English("Open")}, {"german.lng", German("Öffnen")}}, "Start");
    repo.WriteWorkTree({{"english.lng", English("Open")}, {"german.lng", German("Öffnen")}});
    EXPECT_TRUE(InGitWorkTree(Lang(repo)));
    const std::atomic<bool> cancel{true};
    const TOutdatedReport report = Find(Lang(repo), {}, &cancel);
    EXPECT_TRUE(report.Cancelled);
    EXPECT_FALSE(report.Available);
}

TEST(OutdatedFromRevision, TagAsBaselineAndAnUnknownRevision)
{
    TRepository repo;
    const git_oid release =
        repo.Next({{"en.lng", English("Open")}, {"de.lng", German("Öffnen")}, {"fr.lng", "junk"}}, "Release");
    repo.Tag("v1.0", release);
    repo.Next({{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}}, "Rename and reword");
    repo.WriteWorkTree({{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}});

    const TOutdatedReport report = Find(Lang(repo), TOutdatedSource::Parse("v1.0"));
    EXPECT_EQ(Was(report), std::vector<std::string>{"Open"});
    EXPECT_EQ(report.SourceText, "compared with v1.0 (" + Hex(release).substr(0, 7) + ", 2025-02-20)");
    EXPECT_EQ(report.Result.Origins.at(0).Path, "v1.0");

    try {
        Find(Lang(repo), TOutdatedSource::Parse("v9.9"));
        FAIL() << "an unknown revision was taken";
    } catch (const EOutdatedSource& error) {
        EXPECT_TRUE(error.UnknownRevision);
        EXPECT_NE(std::string(error.what()).find("Unknown revision 'v9.9'"), std::string::npos) << error.what();
    }
}

TEST(OutdatedSourceArgument, HistoryNoneDirectoryOrRevision)
{
    TempDir dir;
    EXPECT_EQ(TOutdatedSource::Parse("history").Kind, TOutdatedSource::TKind::History);
    EXPECT_EQ(TOutdatedSource::Parse("none").Kind, TOutdatedSource::TKind::None);
    EXPECT_EQ(TOutdatedSource::Parse(dir.Text()).Kind, TOutdatedSource::TKind::Directory);
    EXPECT_EQ(TOutdatedSource::Parse("v1.2").Kind, TOutdatedSource::TKind::Revision);
}

}  // namespace
}  // namespace quorvale
