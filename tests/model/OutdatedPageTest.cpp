// The "Outdated Items" page of the window's model: the offer of a baseline outside git, the page filled
// against the chosen older copy with its copy lines and status line, the count handed back from another
// thread, and a count cancelled by the next comparison.
#include "model/OutdatedPage.h"
#include "model/MainFormModel.h"

#include "FakeMainFormView.h"
#include "TestFiles.h"

#ifdef QUORVALE_HAVE_LIBGIT2
#include "TestRepository.h"
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvale::model {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteLng;

constexpr auto kOutdated = TItemPage::Outdated;

// A window that hands the counts to its own thread, where the test runs them.
struct TPostingView : test::TFakeMainFormView {
    TPostingView() { Posts = true; }
};

void WritePair(const std::string& dir, const std::string& english, const std::string& german = "Datei öffnen")
{
    WriteLng(dir + "/english.lng", "English", 0x0409, {"0001-0000-0001-0:" + english, "0001-0000-0002-0:Save"});
    WriteLng(dir + "/german.lng", "Deutsch", 0x0407, {"0001-0000-0001-0:" + german, "0001-0000-0002-0:Speichern"});
}

TEST(OutdatedPage, OutsideGitOffersABaselineAndCountsAgainstIt)
{
    TempDir now, then;
    WritePair(now.Text(), "Open a file");
    WritePair(then.Text(), "Open file");
    TPostingView view;
    TMainFormModel model(view, 0x0407);
    view.Directory = now.Text();
    model.RefreshButtonClick();
    EXPECT_EQ(view.Caption(kOutdated), "Outdated Items (counting...)");
    EXPECT_TRUE(model.OutdatedCounting());
    EXPECT_EQ(view.RunPosted(), 1u);
    EXPECT_FALSE(model.OutdatedCounting());
    EXPECT_EQ(view.Caption(kOutdated), "Outdated Items");
    EXPECT_EQ(view.PageLines(kOutdated), std::vector<std::string>{kOutdatedOfferBaseline});

    view.AnswerPicker(then.Text());
    model.ChooseBaselineClick();
    view.RunPosted();
    EXPECT_EQ(view.Caption(kOutdated), "Outdated Items (1)");
    ASSERT_EQ(view.PageLines(kOutdated).size(), 1u);
    EXPECT_EQ(view.PageLines(kOutdated)[0], "0001-0000-0001: Open a file | was: Open file | translation: Datei öffnen");
    EXPECT_EQ(view.Status, "english.lng \u2192 german.lng; Outdated Items: compared with " + then.Text());
    model.CopyAllClick(kOutdated);
    EXPECT_EQ(view.Clipboard, "0001-0000-0001=Open a file");
    // The other pages stay as they were.
    EXPECT_EQ(view.Caption(TItemPage::Missing), "Missing Items (0)");

    // A picker cancelled keeps the baseline; a new directory forgets it.
    view.AnswerPicker(std::nullopt);
    model.ChooseBaselineClick();
    EXPECT_EQ(view.Caption(kOutdated), "Outdated Items (1)");
    TempDir other;
    WritePair(other.Text(), "Open");
    view.Directory = other.Text();
    model.RefreshButtonClick();
    view.RunPosted();
    EXPECT_EQ(view.PageLines(kOutdated), std::vector<std::string>{kOutdatedOfferBaseline});
}

TEST(OutdatedPage, ANewComparisonCancelsTheCountBefore)
{
    TempDir now, then;
    WritePair(now.Text(), "Open a file");
    WritePair(then.Text(), "Open file");
    TPostingView view;
    TMainFormModel model(view, 0x0407);
    view.AnswerPicker(then.Text());
    view.Directory = now.Text();
    model.RefreshButtonClick();
    model.ChooseBaselineClick();  // a second count before the first came back
    // The first count's result, if it was handed over, is dropped: only the baseline's count shows.
    while (model.OutdatedCounting())
        view.RunPosted();
    EXPECT_EQ(view.Caption(kOutdated), "Outdated Items (1)");
    // Picking the comparison again starts anew, and the page says it is counting until the result is in.
    view.Selection[1] = 1;
    model.ComboBoxChange();
    EXPECT_EQ(view.PageLines(kOutdated), std::vector<std::string>{kOutdatedCounting});
    view.RunPosted();
    EXPECT_FALSE(model.OutdatedCounting());
}

TEST(OutdatedPage, AChangedFileCountsAgainAndTheSelectionReturnsWhenTheCountArrives)
{
    TempDir now, then;
    WriteLng(then.Text() + "/english.lng", "English", 0x0409, {"0001-0000-0001-0:Open file", "0001-0000-0002-0:Save"});
    WriteLng(then.Text() + "/german.lng", "Deutsch", 0x0407, {"0001-0000-0001-0:Offnen", "0001-0000-0002-0:Sichern"});
    WriteLng(now.Text() + "/english.lng", "English", 0x0409,
             {"0001-0000-0001-0:Open a file", "0001-0000-0002-0:Save as"});
    WriteLng(now.Text() + "/german.lng", "Deutsch", 0x0407, {"0001-0000-0001-0:Offnen", "0001-0000-0002-0:Sichern"});
    TPostingView view;
    TMainFormModel model(view, 0x0407);
    view.AnswerPicker(then.Text());
    view.Directory = now.Text();
    model.RefreshButtonClick();
    model.ChooseBaselineClick();
    while (model.OutdatedCounting())
        view.RunPosted();
    ASSERT_EQ(view.Caption(kOutdated), "Outdated Items (2)");
    view.Selected[3] = {1};  // Save as

    // Open's English goes back to what it was: one item less, the other moves up a row.
    WriteLng(now.Text() + "/english.lng", "English", 0x0409,
             {"0001-0000-0001-0:Open file", "0001-0000-0002-0:Save as"});
    model.FilesChanged();
    ASSERT_EQ(view.FollowTimerFor, TMainFormModel::kFollowQuiet);
    model.FollowTimerElapsed();
    EXPECT_EQ(view.Caption(kOutdated), "Outdated Items (counting...)");  // counted anew, against the same baseline
    while (model.OutdatedCounting())
        view.RunPosted();
    EXPECT_EQ(view.Caption(kOutdated), "Outdated Items (1)");
    ASSERT_EQ(view.PageLines(kOutdated).size(), 1u);
    EXPECT_EQ(view.PageLines(kOutdated)[0].rfind("0001-0000-0002: Save as", 0), 0u);
    EXPECT_EQ(view.Selected[3], std::vector<int>{0});
}

TEST(OutdatedPage, AWindowThatCannotPostCountsAtOnce)
{
    TempDir now, then;
    WritePair(now.Text(), "Open a file");
    WritePair(then.Text(), "Open file");
    TPostingView view;
    view.Posts = false;
    TMainFormModel model(view, 0x0407);
    view.AnswerPicker(then.Text());
    view.Directory = now.Text();
    model.RefreshButtonClick();
    model.ChooseBaselineClick();
    EXPECT_FALSE(model.OutdatedCounting());
    EXPECT_EQ(view.Caption(kOutdated), "Outdated Items (1)");
}

#ifdef QUORVALE_HAVE_LIBGIT2
TEST(OutdatedPage, FillsFromHistoryByItselfInAWorkTree)
{
    test::TRepository repo;
    const auto file = [](const std::string& name, unsigned id, const std::string& value) {
        return test::LngBytes(test::LngLines(name, id, {"0001-0000-0001-0:" + value}));
    };
    repo.Next({{"english.lng", file("English", 0x0409, "Open file")},
               {"german.lng", file("Deutsch", 0x0407, "Datei öffnen")}},
              "Translate");
    repo.WriteWorkTree({{"english.lng", file("English", 0x0409, "Open a file")},
                        {"german.lng", file("Deutsch", 0x0407, "Datei öffnen")}});
    TPostingView view;
    TMainFormModel model(view, 0x0407);
    view.Directory = (repo.Dir.Path() / "lang").string();
    model.RefreshButtonClick();
    view.RunPosted();
    EXPECT_EQ(view.Caption(kOutdated), "Outdated Items (1)");
    EXPECT_NE(view.Status.find("; Outdated Items: history of english.lng and german.lng since "), std::string::npos)
        << view.Status;
}

// The rule's cases as the page shows them, from the same source as the command line: a translation merged
// from a branch, blanks changed on either side, a renamed translation, files kept as UTF-8 and checked out
// as UTF-16, and history that cannot be read. None has a note: each history begins at a root commit.
TEST(OutdatedPage, ShowsTheRulesCasesOfAHistory)
{
    const auto file = [](const std::string& name, unsigned id, const std::string& value) {
        return test::LngBytes(test::LngLines(name, id, {"0001-0000-0001-0:" + value, "0001-0000-0002-0:" + name}));
    };
    const auto english = [&](const std::string& value) { return file("English", 0x0409, value); };
    const auto german = [&](const std::string& value) { return file("Deutsch", 0x0407, value); };
    const auto utf8 = test::StoredAsUtf8;
    using test::TCommitSpec;
    struct TCase {
        const char* Name;
        std::vector<TCommitSpec> Commits;
        test::TFiles WorkTree;
        std::vector<std::string> Lines;
    };
    const std::string attributes = "*.lng text eol=crlf working-tree-encoding=UTF-16LE-BOM\n";
    const TCase cases[] = {
        {"a translation merged from a branch",
         {{{{"english.lng", english("Open")}, {"german.lng", german("Auf")}}},
          {{{"english.lng", english("Open")}, {"german.lng", german("Öffnen")}}, {0}},
          {{{"english.lng", english("Open file")}, {"german.lng", german("Auf")}}, {0}},
          {{{"english.lng", english("Open file")}, {"german.lng", german("Öffnen")}}, {2, 1}}},
         {{"english.lng", english("Open file")}, {"german.lng", german("Öffnen")}},
         {"0001-0000-0001: Open file | was: Open | translation: Öffnen"}},
        {"blanks added to the English",
         {{{{"english.lng", english("Open")}, {"german.lng", german("Öffnen")}}},
          {{{"english.lng", english("Open  ")}, {"german.lng", german("Öffnen")}}}},
         {{"english.lng", english("Open  ")}, {"german.lng", german("Öffnen")}},
         {kNoOutdatedItems}},
        {"blanks taken from the translation",
         {{{{"english.lng", english("Open")}, {"german.lng", german("Öffnen ")}}},
          {{{"english.lng", english("Open file")}, {"german.lng", german("Öffnen ")}}},
          {{{"english.lng", english("Open file")}, {"german.lng", german("Öffnen")}}}},
         {{"english.lng", english("Open file")}, {"german.lng", german("Öffnen")}},
         {"0001-0000-0001: Open file | was: Open | translation: Öffnen"}},
        {"a renamed translation",
         {{{{"english.lng", english("Open")}, {"de.lng", german("Öffnen")}}},
          {{{"english.lng", english("Open")}, {"german.lng", german("Öffnen")}}},
          {{{"english.lng", english("Open file")}, {"german.lng", german("Öffnen")}}}},
         {{"english.lng", english("Open file")}, {"german.lng", german("Öffnen")}},
         {"0001-0000-0001: Open file | was: Open | translation: Öffnen"}},
        {"kept as UTF-8, checked out as UTF-16",
         {{{{"/.gitattributes", attributes},
            {"english.lng", utf8(english("Open"))},
            {"german.lng", utf8(german("Öffnen"))}}},
          {{{"/.gitattributes", attributes},
            {"english.lng", utf8(english("Open file"))},
            {"german.lng", utf8(german("Öffnen"))}}}},
         {{"english.lng", english("Open file")}, {"german.lng", german("Öffnen")}},
         {"0001-0000-0001: Open file | was: Open | translation: Öffnen"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TRepository repo;
        repo.History(c.Commits);
        repo.WriteWorkTree(c.WorkTree);
        const auto list = GetAvailableLocalizations((repo.Dir.Path() / "lang").string());
        ASSERT_EQ(list->size(), 2u);  // German, then English
        const TOutdatedPageResult page = CountOutdatedItems((*list)[1], (*list)[0], {}, nullptr);
        EXPECT_EQ(page.Lines, c.Lines);
    }

    // History that cannot be read says so on the page.
    test::TRepository repo;
    repo.Next({{"english.lng", english("Open")}, {"german.lng", german("Öffnen")}}, "Start");
    repo.WriteWorkTree({{"english.lng", english("Open file")}, {"german.lng", german("Öffnen")}});
    const fs::path object = repo.ObjectFile(repo.BlobOf(german("Öffnen")));
    fs::permissions(object, fs::perms::owner_read | fs::perms::owner_write);
    test::WriteBytes(object.string(), "not an object");
    const auto list = GetAvailableLocalizations((repo.Dir.Path() / "lang").string());
    ASSERT_EQ(list->size(), 2u);
    const TOutdatedPageResult page = CountOutdatedItems((*list)[1], (*list)[0], {}, nullptr);
    ASSERT_EQ(page.Lines.size(), 1u);
    EXPECT_EQ(page.Lines[0].rfind("Outdated items cannot be counted: Cannot read lang/german.lng at commit", 0), 0u)
        << page.Lines[0];
    EXPECT_FALSE(page.Counted);
}
#endif

}  // namespace
}  // namespace quorvale::model
