// Outdated items from git history and from a revision, over small repositories built here with libgit2 (and
// one with git itself, where it is there): a table of histories (a merged branch, renames, files kept in
// another encoding through working-tree-encoding), a shallow clone, a version that does not load, a corrupt
// object, no repository, a repository of another user with and without safe.directory, a tag and an unknown
// revision.
#include "history/OutdatedSource.h"

#include "TestFiles.h"
#include "TestRepository.h"
#include "core/outdated/BaselineRule.h"

#include <git2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvale {
namespace {

namespace fs = std::filesystem;
using test::StoredAsUtf8;
using test::TCommitSpec;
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
    // "Close" was translated in the first commit, where the file's history begins: nothing to say.
    EXPECT_TRUE(report.Result.Notes.empty());

    // An uncommitted edit of the translation makes it current; one of the reference makes it outdated.
    repo.WriteWorkTree({{"german.lng", German("Eine Datei öffnen")}});
    EXPECT_TRUE(Find(Lang(repo)).Result.Items.empty());
    repo.WriteWorkTree({{"german.lng", German("Datei öffnen")}, {"english.lng", English("Open files")}});
    EXPECT_EQ(Was(Find(Lang(repo))), std::vector<std::string>{"Open file"});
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

// ---------------------------------------------------------------------------------------------------------
// A table of histories

// A file of `count` entries: "Open" at key 1 as `open` has it, the others numbered, `changed` of them
// changed from the start.
std::string Numbered(const std::string& name, unsigned id, const std::string& open, int changed = 0, int count = 20)
{
    std::vector<std::string> entries = {"0001-0000-0001-0:" + open};
    for (int k = 2; k <= count; ++k)
        entries.push_back("0001-0000-" + std::to_string(10000 + k).substr(1) + "-0:" + name + " " + std::to_string(k) +
                          (k <= changed + 1 ? " changed" : ""));
    return test::LngBytes(test::LngLines(name, id, entries));
}

constexpr char kUtf16Attributes[] = "*.lng text eol=crlf working-tree-encoding=UTF-16LE-BOM\n";

struct THistoryCase {
    const char* Name;
    std::vector<TCommitSpec> Commits;  // oldest first; HEAD is the last
    TFiles WorkTree;
    std::string Directory;           // of the files, in the work tree
    std::vector<std::string> Was;    // the English that each outdated item's translation was made from
    std::vector<std::string> Notes;  // a piece of each note
};

class OutdatedHistoryTable : public testing::TestWithParam<THistoryCase> {};

TEST_P(OutdatedHistoryTable, FollowsEachTranslationToTheCommitThatMadeIt)
{
    const THistoryCase& c = GetParam();
    TRepository repo;
    repo.History(c.Commits);
    repo.WriteWorkTree(c.WorkTree);

    const TOutdatedReport report = Find((repo.Dir.Path() / c.Directory).string());
    ASSERT_TRUE(report.Available);
    EXPECT_EQ(Was(report), c.Was);
    EXPECT_EQ(report.Result.Notes.size(), c.Notes.size());
    for (const std::string& note : c.Notes)
        EXPECT_TRUE(NoteContains(report, note)) << note;
}

// clang-format off
const THistoryCase kHistoryCases[] = {
    // Translated on a side branch from the old English, merged after the English changed: judged against the
    // English of the commit on the branch that made it, as blame follows a line into the branch it came from.
    {"TranslatedOnAMergedBranch",
     {{{{"english.lng", English("Open")}, {"german.lng", German("Öffnen")}}},
      {{{"english.lng", English("Open")}, {"german.lng", German("Datei öffnen")}}, {0}},
      {{{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}}, {0}},
      {{{"english.lng", English("Open file")}, {"german.lng", German("Datei öffnen")}}, {2, 1}}},
     {{"english.lng", English("Open file")}, {"german.lng", German("Datei öffnen")}},
     "lang", {"Open"}, {}},
    // The same translation made on the branch merged into, after the change: taken from there.
    {"TranslatedOnBothBranches",
     {{{{"english.lng", English("Open")}, {"german.lng", German("Auf")}}},
      {{{"english.lng", English("Open")}, {"german.lng", German("Öffnen")}}, {0}},
      {{{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}}, {0}},
      {{{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}}, {2, 1}}},
     {{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}},
     "lang", {}, {}},
    // A translation file renamed (git mv) is followed to the commit before the rename.
    {"RenamedFile",
     {{{{"english.lng", English("Open")}, {"deutsch.lng", German("Öffnen")}}},
      {{{"english.lng", English("Open")}, {"german.lng", German("Öffnen")}}},
      {{{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}}}},
     {{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}},
     "lang", {"Open"}, {}},
    // Renamed and changed in one commit, still mostly the same: git's rename detection finds it.
    {"RenamedAndChangedFile",
     {{{{"english.lng", Numbered("English", 0x0409, "Open")}, {"deutsch.lng", Numbered("Deutsch", 0x0407, "Öffnen")}}},
      {{{"english.lng", Numbered("English", 0x0409, "Open file")},
        {"german.lng", Numbered("Deutsch", 0x0407, "Öffnen", 3)}}},
      {{{"english.lng", Numbered("English", 0x0409, "Open a file")},
        {"german.lng", Numbered("Deutsch", 0x0407, "Öffnen", 3)}}}},
     {{"english.lng", Numbered("English", 0x0409, "Open a file")},
      {"german.lng", Numbered("Deutsch", 0x0407, "Öffnen", 3)}},
     "lang", {"Open"}, {}},
    // Replaced by a file of which little is the same: no rename, its history begins at that commit.
    {"ReplacedFile",
     {{{{"english.lng", Numbered("English", 0x0409, "Open")}, {"deutsch.lng", Numbered("Deutsch", 0x0407, "Öffnen")}}},
      {{{"english.lng", Numbered("English", 0x0409, "Open file")},
        {"german.lng", Numbered("Deutsch", 0x0407, "Öffnen", 10)}}},
      {{{"english.lng", Numbered("English", 0x0409, "Open a file")},
        {"german.lng", Numbered("Deutsch", 0x0407, "Öffnen", 10)}}}},
     {{"english.lng", Numbered("English", 0x0409, "Open a file")},
      {"german.lng", Numbered("Deutsch", 0x0407, "Öffnen", 10)}},
     "lang", {"Open file"}, {}},
    // Both files moved to another directory: each followed back by itself.
    {"RenamedDirectory",
     {{{{"english.lng", English("Open")}, {"german.lng", German("Öffnen")}}},
      {{{"/locale/english.lng", English("Open")}, {"/locale/german.lng", German("Öffnen")}}},
      {{{"/locale/english.lng", English("Open file")}, {"/locale/german.lng", German("Öffnen")}}}},
     {{"/locale/english.lng", English("Open file")}, {"/locale/german.lng", German("Öffnen")}},
     "locale", {"Open"}, {}},
    // Kept as UTF-8 with LF line ends and checked out as UTF-16 with CR LF (working-tree-encoding): read as
    // checked out.
    {"WorkingTreeEncoding",
     {{{{"/.gitattributes", kUtf16Attributes}, {"english.lng", StoredAsUtf8(English("Open"))},
        {"german.lng", StoredAsUtf8(German("Öffnen"))}}},
      {{{"/.gitattributes", kUtf16Attributes}, {"english.lng", StoredAsUtf8(English("Open file"))},
        {"german.lng", StoredAsUtf8(German("Öffnen"))}}}},
     {{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}},
     "lang", {"Open"}, {}},
    // Kept as UTF-16 at first, as UTF-8 from the commit that gave them the attribute on: each version read by
    // the attributes of its own commit.
    {"WorkingTreeEncodingFromACommitOn",
     {{{{"english.lng", English("Open")}, {"german.lng", German("Öffnen")}}},
      {{{"/.gitattributes", kUtf16Attributes}, {"english.lng", StoredAsUtf8(English("Open"))},
        {"german.lng", StoredAsUtf8(German("Öffnen"))}}},
      {{{"/.gitattributes", kUtf16Attributes}, {"english.lng", StoredAsUtf8(English("Open file"))},
        {"german.lng", StoredAsUtf8(German("Öffnen"))}}}},
     {{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}},
     "lang", {"Open"}, {}},
    // An encoding that no .lng file has: that version is passed over, and said so.
    {"WorkingTreeEncodingOfAnotherKind",
     {{{{"english.lng", English("Open")}, {"german.lng", German("Öffnen")}}},
      {{{"/.gitattributes", "german.lng working-tree-encoding=UTF-32\n"}, {"english.lng", English("Open")},
        {"german.lng", "Auf"}}},
      {{{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}}}},
     {{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}},
     "lang", {"Open"}, {"is checked out as UTF-32 (working-tree-encoding), which no .lng file is"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, OutdatedHistoryTable, testing::ValuesIn(kHistoryCases),
                         [](const testing::TestParamInfo<THistoryCase>& test) { return std::string(test.param.Name); });

#ifndef _WIN32
// ---------------------------------------------------------------------------------------------------------
// Repositories that git itself writes

// Runs git in `directory` with the configuration of no one (`git -C DIR ARGS`); false where it fails.
bool Git(const fs::path& directory, const std::string& args)
{
    const std::string command = "env HOME=" + directory.parent_path().string() +
                                " GIT_CONFIG_NOSYSTEM=1 git -c user.name=Tester -c user.email=tester@example.org -C " +
                                directory.string() + " " + args + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool GitIsThere() { return std::system("git --version >/dev/null 2>&1") == 0; }

TEST(OutdatedFromGitsHistory, RenamesAreFollowedWhereGitFollowsThem)
{
    if (!GitIsThere())
        GTEST_SKIP() << "no git here";
    // A translation renamed and changed in one commit, little or much: followed back exactly where git's
    // rename detection follows it (git log --follow), around git's threshold of half.
    for (const int changed : {3, 6, 8, 9, 10}) {
        SCOPED_TRACE(changed);
        const TempDir root;
        const fs::path repo = root.Path() / "repo";
        ASSERT_TRUE(Git(root.Path(), "init -q repo"));
        fs::create_directories(repo / "lang");
        auto commit = [&](const TFiles& files, const std::string& message) {
            for (const auto& [name, bytes] : files)
                test::WriteBytes((repo / "lang" / name).string(), bytes);
            return Git(repo, "add -A") && Git(repo, "commit -q -m '" + message + "'");
        };
        ASSERT_TRUE(commit({{"english.lng", Numbered("English", 0x0409, "Open")},
                            {"deutsch.lng", Numbered("Deutsch", 0x0407, "Öffnen")}},
                           "Start"));
        fs::remove(repo / "lang" / "deutsch.lng");
        ASSERT_TRUE(commit({{"english.lng", Numbered("English", 0x0409, "Open file")},
                            {"german.lng", Numbered("Deutsch", 0x0407, "Öffnen", changed)}},
                           "Rename"));
        ASSERT_TRUE(commit({{"english.lng", Numbered("English", 0x0409, "Open a file")}}, "Reword"));
        const bool followed = std::system(("env HOME=" + root.Text() + " git -C " + repo.string() +
                                           " log --follow --format=%s -- lang/german.lng | grep -qx Start")
                                              .c_str()) == 0;
        EXPECT_EQ(Was(Find((repo / "lang").string())), std::vector<std::string>{followed ? "Open" : "Open file"});
    }
}

TEST(OutdatedFromGitsHistory, FilesThatGitKeepsAsUtf8AndChecksOutAsUtf16)
{
    if (!GitIsThere())
        GTEST_SKIP() << "no git here";
    const TempDir root;
    const fs::path repo = root.Path() / "repo";
    ASSERT_TRUE(Git(root.Path(), "init -q repo"));
    fs::create_directories(repo / "lang");
    test::WriteBytes((repo / ".gitattributes").string(), kUtf16Attributes);
    test::WriteBytes((repo / "lang" / "english.lng").string(), English("Open"));
    test::WriteBytes((repo / "lang" / "german.lng").string(), German("Öffnen"));
    ASSERT_TRUE(Git(repo, "add -A") && Git(repo, "commit -q -m Translate"));
    test::WriteBytes((repo / "lang" / "english.lng").string(), English("Open file"));
    ASSERT_TRUE(Git(repo, "commit -q -a -m Reword"));
    // git keeps them as UTF-8, and checks them out as they were written.
    fs::remove(repo / "lang" / "german.lng");
    ASSERT_TRUE(Git(repo, "checkout -- lang/german.lng"));
    EXPECT_EQ(test::ReadAll((repo / "lang" / "german.lng").string()), German("Öffnen"));

    const TOutdatedReport report = Find((repo / "lang").string());
    EXPECT_EQ(Was(report), std::vector<std::string>{"Open"});
    EXPECT_TRUE(report.Result.Notes.empty());
}
#endif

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
        EXPECT_NE(std::string(error.what()).find("Cannot read lang/english.lng at commit"), std::string::npos)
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

TEST(OutdatedFromHistory, RepositoryOfAnotherUserIsReadWhereSafeDirectoryLetsItThroughAsInGit)
{
    TRepository repo;
    repo.Next({{"english.lng", English("Open")}, {"german.lng", German("Öffnen")}}, "Start");
    repo.WriteWorkTree({{"english.lng", English("Open file")}, {"german.lng", German("Öffnen")}});
    if (!test::GiveToAnotherUser(repo.Dir.Path()))
        GTEST_SKIP() << "only root can give the repository to another user here";
    const std::string workTree = fs::canonical(repo.Dir.Path()).generic_string();
    struct TCase {
        std::string Values;  // safe.directory, one a line, in the user's configuration
        bool Read;
    };
    const TCase cases[] = {
        {"*", true},
        {workTree, true},
        {workTree + "/lang", false},
        {"*\n\tdirectory =", false},  // an empty value forgets those before it
        {"\n\tdirectory = *", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Values);
        const test::TNoGitConfiguration configuration("[safe]\n\tdirectory = " + c.Values + "\n");
        if (c.Read) {
            EXPECT_EQ(Was(Find(Lang(repo))), std::vector<std::string>{"Open"});
        } else {
            EXPECT_THROW(Find(Lang(repo)), EOutdatedSource);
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
