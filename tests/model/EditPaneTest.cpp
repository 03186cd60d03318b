// The edit pane's logic on the fake window: what selecting an item shows, typing and the checks after the
// pause, the drafts, the suggestions of every source (a table), Ctrl+1 to Ctrl+9, the second language, and
// the memory built off the window's thread.
#include "model/EditPane.h"
#include "FakeMainFormView.h"
#include "TestFiles.h"
#include "model/FormTable.h"
#include "model/MainFormModel.h"

#ifdef QUORVALE_HAVE_LIBGIT2
#include "TestRepository.h"
#endif

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvale {
// Runs as GoogleTest prints them when a comparison fails: kind and text.
void PrintTo(const TDiffRun& run, std::ostream* out)
{
    *out << (run.Kind == TDiffKind::Kept      ? "kept"
             : run.Kind == TDiffKind::Removed ? "removed"
                                              : "added")
         << " \"" << run.Text << "\"";
}

}  // namespace quorvale

namespace quorvale::model {
namespace {

using test::TempDir;
using test::WriteLng;

constexpr auto kMissing = TItemPage::Missing;
constexpr auto kSuspicious = TItemPage::Suspicious;
constexpr auto kOutdated = TItemPage::Outdated;

// English, German and Spanish. Missing in German: 2 (the same English as 1), 3 (similar to 1) and 5 (like no
// other); 4 lacks its access key in German (a suspicious item).
void WriteFiles(const TempDir& dir, const std::string& first = "Open file")
{
    WriteLng(dir.File("english.lng"), "English", 0x0409,
             {"0001-0000-0001-0:" + first, "0001-0000-0002-0:Open file", "0001-0000-0003-0:Open a file",
              "0001-0000-0004-0:&Save", "0001-0000-0005-0:Quit without saving"});
    WriteLng(dir.File("german.lng"), "Deutsch", 0x0407,
             {"0001-0000-0001-0:Datei öffnen", "0001-0000-0004-0:Speichern"});
    WriteLng(dir.File("spanish.lng"), "Español", 0x0C0A,
             {"0001-0000-0002-0:Abrir archivo", "0001-0000-0003-0:Abrir un archivo"});
}

// A window with its pane on a directory, German compared with English.
struct TWindow {
    test::TFakeMainFormView View;
    test::TFakeEditPaneView Pane;
    TMainFormModel Model;

    explicit TWindow(const TempDir& dir, bool posts = false) : Model((View.Posts = posts, View), 0x0407)
    {
        View.Model = &Model;
        Pane.Pane = &Model.EditPane();
        Model.SetEditPaneView(&Pane);
        View.Directory = dir.Text();
        Model.RefreshButtonClick();
    }
};

TEST(EditPane, SelectingAMissingItemShowsItsEnglishAnEmptyTranslationAndWhatTheChecksFind)
{
    TempDir dir;
    WriteFiles(dir);
    TWindow window(dir);
    EXPECT_FALSE(window.Pane.Shown);
    window.View.Select(kMissing, {1});
    EXPECT_TRUE(window.Pane.Shown);
    EXPECT_EQ(window.Pane.Texts.Key, "0001-0000-0003");
    EXPECT_EQ(window.Pane.Texts.English, "Open a file");
    EXPECT_FALSE(window.Pane.Texts.Outdated);
    EXPECT_EQ(window.Pane.Translation, "");
    EXPECT_EQ(window.Pane.Findings,
              std::vector<std::string>{"error: empty translation of a text that is not empty [blank]"});
    // The second languages: all but the pair.
    EXPECT_EQ(window.Pane.SecondLanguages,
              (std::vector<std::string>{kNoSecondLanguage, "Español (0x0C0A, spanish.lng)"}));

    // Nothing to edit: two lines, a placeholder, the Unnecessary Items.
    window.View.Select(kMissing, {0, 1});
    EXPECT_FALSE(window.Pane.Shown);
    window.View.Select(kMissing, {2});
    EXPECT_TRUE(window.Pane.Shown);
    window.View.Select(TItemPage::Unnecessary, {0});
    EXPECT_FALSE(window.Pane.Shown);
    EXPECT_FALSE(window.Model.EditPane().CurrentEdit());
}

TEST(EditPane, TheChecksFollowTheTypingOncePausedAndTheDraftStaysWithItsEntry)
{
    TempDir dir;
    WriteFiles(dir);
    TWindow window(dir);
    window.View.Select(kSuspicious, {0});
    ASSERT_TRUE(window.Pane.Shown);
    EXPECT_EQ(window.Pane.Texts.English, "&Save");
    EXPECT_EQ(window.Pane.Translation, "Speichern");
    const std::vector<std::string> missingKey = {"error: accelerator missing: the reference has one (&) [accelerator]"};
    EXPECT_EQ(window.Pane.Findings, missingKey);

    window.Pane.Type("&Speichern...");
    EXPECT_EQ(window.Pane.CheckTimerFor, TEditPane::kCheckPause);
    EXPECT_EQ(window.Pane.Findings, missingKey);  // not yet: typing goes on
    window.Pane.Type("&Speichern");
    window.Pane.Pause();
    EXPECT_EQ(window.Pane.Findings, std::vector<std::string>{kNoFindings});
    window.Pane.Type(" %d Speichern ");
    window.Pane.Pause();
    EXPECT_EQ(window.Pane.Findings,
              (std::vector<std::string>{
                  "warning: 1 conversion (first %d) where the reference has none; if the text is a format, this "
                  "reads an argument that is not there [placeholder]",
                  "error: accelerator missing: the reference has one (&) [accelerator]",
                  "warning: the translation begins with a space or tab and the reference does not [whitespace]"}));

    // What a save takes: the text right-trimmed, with its error.
    const std::optional<TPaneEdit> edit = window.Model.EditPane().CurrentEdit();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->Key, (TEntryKey{1, 0, 4}));
    EXPECT_EQ(edit->English, "&Save");
    EXPECT_EQ(edit->Translation, " %d Speichern");
    EXPECT_EQ(edit->Before, "Speichern");
    EXPECT_TRUE(edit->Changed);
    EXPECT_TRUE(edit->HasError);

    // Another item and back: the text typed is there; a comparison of the same pair keeps it too.
    window.View.Select(kMissing, {0});
    EXPECT_EQ(window.Pane.Translation, "");
    window.View.Select(kSuspicious, {0});
    EXPECT_EQ(window.Pane.Translation, " %d Speichern ");
    window.Model.RefreshButtonClick();
    EXPECT_FALSE(window.Pane.Shown);  // the comparison's lines come without a selection
    window.View.Select(kSuspicious, {0});
    EXPECT_EQ(window.Pane.Translation, " %d Speichern ");
    // Once saved, the entry's text is the file's again.
    window.Model.EditPane().Saved(TEntryKey{1, 0, 4});
    window.View.Select(kMissing, {0});
    window.View.Select(kSuspicious, {0});
    EXPECT_EQ(window.Pane.Translation, "Speichern");
}

TEST(EditPane, SuggestionsOfEverySource)
{
    TempDir dir, then;
    WriteFiles(dir);
    WriteFiles(then, "Open files");  // the older copy: entry 1's English was "Open files"
    const struct {
        const char* Name;
        TItemPage Page;
        int Row;
        bool Baseline;  // counted against the older copy
        bool Removed;   // a removed entry's translation known
        int Second;     // the second language picked (0 for none)
        std::vector<std::string> Expected;
    } cases[] = {
        // clang-format off
        {"the same English", kMissing, 0, false, false, 0,
         {"Ctrl+1  100%  Datei öffnen  (same English, 0001-0000-0001)"}},
        {"similar English", kMissing, 1, false, false, 0,
         {"Ctrl+1  81%  Datei öffnen  (similar English: Open file, 0001-0000-0001)"}},
        {"none", kMissing, 2, false, false, 0,
         {}},
        {"its own translation is no suggestion", kSuspicious, 0, false, false, 0,
         {}},
        {"history: the entry's translation before its English changed", kOutdated, 0, true, false, 0,
         {"Ctrl+1  90%  Datei öffnen  (earlier translation of this entry: Open files, 0001-0000-0001)"}},
        {"history: a translation made for other English is no longer the same English", kMissing, 0, true, false, 0,
         {"Ctrl+1  90%  Datei öffnen  (similar English: Open files, 0001-0000-0001)"}},
        {"history: a removed entry's translation", kMissing, 2, false, true, 0,
         {"Ctrl+1  95%  Beenden ohne Speichern  (removed entry: Quit without saving!, 0001-0000-0009)"}},
        {"the second language, last", kMissing, 0, false, false, 1,
         {"Ctrl+1  100%  Datei öffnen  (same English, 0001-0000-0001)",
          "Ctrl+2  100%  Abrir archivo  (Español (0x0C0A, spanish.lng), 0001-0000-0002)"}},
        // clang-format on
    };
    for (const auto& c : cases) {
        TWindow window(dir);
        if (c.Baseline) {
            window.View.AnswerPicker(then.Text());
            window.Model.ChooseBaselineClick();
        }
        // What a history that knows removed entries gives (none of the sources in this build does yet).
        if (c.Removed)
            window.Model.EditPane().SetRemovedTranslations(
                {{TEntryKey{1, 0, 9}, "Quit without saving!", "Beenden ohne Speichern", true}});
        window.Pane.PickSecondLanguage(c.Second);
        window.View.Select(c.Page, {c.Row});
        ASSERT_TRUE(window.Pane.Shown) << c.Name;
        EXPECT_EQ(window.Pane.SuggestionLines(), c.Expected) << c.Name;
        EXPECT_EQ(window.Pane.Note, c.Expected.empty() ? kNoSuggestions : "") << c.Name;
    }
}

TEST(EditPane, AnOutdatedItemShowsTheEnglishTranslatedAndWhatChangedSince)
{
    TempDir dir, then;
    WriteFiles(dir, "Open files");
    WriteFiles(then, "Open file");
    TWindow window(dir);
    window.View.AnswerPicker(then.Text());
    window.Model.ChooseBaselineClick();
    window.View.Select(kOutdated, {0});
    ASSERT_TRUE(window.Pane.Shown);
    EXPECT_TRUE(window.Pane.Texts.Outdated);
    EXPECT_EQ(window.Pane.Texts.English, "Open files");
    EXPECT_EQ(window.Pane.Texts.Was, "Open file");
    EXPECT_EQ(
        window.Pane.Texts.Changes,
        (std::vector<TDiffRun>{{TDiffKind::Kept, "Open "}, {TDiffKind::Removed, "file"}, {TDiffKind::Added, "files"}}));
    EXPECT_EQ(window.Pane.Translation, "Datei öffnen");
    // A fuzzy suggestion marks where its English differs from the English asked for.
    ASSERT_FALSE(window.Pane.Suggestions.empty());
    EXPECT_EQ(window.Pane.Suggestions[0].Source, "earlier translation of this entry");
    EXPECT_EQ(window.Pane.Suggestions[0].Percent, 90);
    EXPECT_EQ(
        window.Pane.Suggestions[0].Difference,
        (std::vector<TDiffRun>{{TDiffKind::Kept, "Open "}, {TDiffKind::Removed, "files"}, {TDiffKind::Added, "file"}}));
}

TEST(EditPane, CtrlAndANumberPutsThatSuggestionInTheField)
{
    TempDir dir;
    WriteFiles(dir);
    TWindow window(dir);
    window.Pane.PickSecondLanguage(1);
    window.View.Select(kMissing, {1});
    ASSERT_EQ(window.Pane.Suggestions.size(), 2u);
    window.Pane.PressCtrl(2);
    EXPECT_EQ(window.Pane.Translation, "Abrir un archivo");
    EXPECT_EQ(window.Pane.Findings, std::vector<std::string>{kNoFindings});
    window.Pane.PressCtrl(1);
    EXPECT_EQ(window.Pane.Translation, "Datei öffnen");
    window.Pane.PressCtrl(3);  // no third: nothing changes
    window.Pane.PressCtrl(0);
    EXPECT_EQ(window.Pane.Translation, "Datei öffnen");
    EXPECT_EQ(window.Model.EditPane().CurrentEdit()->Translation, "Datei öffnen");
}

TEST(EditPane, TheMemoryIsBuiltOffTheWindowsThreadRightAfterTheComparison)
{
    TempDir dir;
    WriteFiles(dir);
    TWindow window(dir, true);
    EXPECT_TRUE(window.Model.EditPane().Building());
    window.View.Select(kMissing, {0});
    EXPECT_EQ(window.Pane.Texts.English, "Open file");  // the item at once
    EXPECT_TRUE(window.Pane.Suggestions.empty());
    EXPECT_EQ(window.Pane.Note, kLookingForSuggestions);
    while (window.Model.EditPane().Building())
        window.View.RunPosted();
    EXPECT_EQ(window.Pane.SuggestionLines(),
              std::vector<std::string>{"Ctrl+1  100%  Datei öffnen  (same English, 0001-0000-0001)"});
    EXPECT_EQ(window.Pane.Note, "");
}

TEST(EditPane, AFileThatNoLongerLoadsSaysWhyThereAreNoSuggestions)
{
    TempDir dir;
    WriteFiles(dir);
    // Broken after the comparison: its keys out of order.
    WriteLng(dir.File("german.lng"), "Deutsch", 0x0407, {"0002-0000-0001-0:Zwei", "0001-0000-0001-0:Eins"});
    test::TFakeEditPaneView view;
    std::vector<std::string> reports;
    TEditPane pane({}, [&](const std::string& text) { reports.push_back(text); });
    view.Pane = &pane;
    pane.SetView(&view);
    const std::unique_ptr<TAvailableLocalizationList> catalogue = GetAvailableLocalizations(dir.Text());
    ASSERT_EQ(catalogue->size(), 3u);  // Deutsch, English, Español
    pane.SetPair(catalogue.get(), 1, 0);
    pane.ShowItem(TPaneItem{kMissing, TEntryKey{1, 0, 2}, "Open file", "", std::nullopt});
    EXPECT_TRUE(view.Shown);
    EXPECT_EQ(view.Note.rfind(kSuggestionsFailed, 0), 0u) << view.Note;
    EXPECT_NE(view.Note.find("german.lng"), std::string::npos) << view.Note;
    EXPECT_TRUE(reports.empty());
}

#ifdef QUORVALE_HAVE_LIBGIT2
// In a git work tree the pane finds by itself what the history knows of entries removed since: the
// translation a missing entry had before it was taken out, and one whose English is gone.
TEST(EditPane, TheHistoryGivesTheTranslationsOfEntriesRemovedSince)
{
    test::TRepository repo;
    const auto file = [](const std::string& name, unsigned id, std::vector<std::string> entries) {
        return test::LngBytes(test::LngLines(name, id, std::move(entries)));
    };
    repo.Next({{"english.lng", file("English", 0x0409,
                                    {"0001-0000-0001-0:Open file", "0001-0000-0002-0:Quit without saving",
                                     "0001-0000-0003-0:Print the page"})},
               {"german.lng", file("Deutsch", 0x0407,
                                   {"0001-0000-0001-0:Datei öffnen", "0001-0000-0002-0:Beenden ohne Speichern",
                                    "0001-0000-0003-0:Seite drucken"})}},
              "Translate");
    // Since: the translation of 2 taken out; the English of 3 gone, and new English like it in 4.
    repo.WriteWorkTree({{"english.lng", file("English", 0x0409,
                                             {"0001-0000-0001-0:Open file", "0001-0000-0002-0:Quit without saving",
                                              "0001-0000-0004-0:Print the pages"})},
                        {"german.lng", file("Deutsch", 0x0407, {"0001-0000-0001-0:Datei öffnen"})}});
    test::TFakeMainFormView view;
    test::TFakeEditPaneView pane;
    TMainFormModel model(view, 0x0407);
    view.Model = &model;
    pane.Pane = &model.EditPane();
    model.SetEditPaneView(&pane);
    view.Directory = repo.Dir.File("lang");
    model.RefreshButtonClick();
    ASSERT_EQ(view.PageLines(kMissing),
              (std::vector<std::string>{"0001-0000-0002-0:Quit without saving", "0001-0000-0004-0:Print the pages"}));
    view.Select(kMissing, {0});
    EXPECT_EQ(pane.SuggestionLines(),
              std::vector<std::string>{"Ctrl+1  100%  Beenden ohne Speichern  (removed entry, 0001-0000-0002)"});
    view.Select(kMissing, {1});
    EXPECT_EQ(pane.SuggestionLines(),
              std::vector<std::string>{"Ctrl+1  93%  Seite drucken  (removed entry: Print the page, 0001-0000-0003)"});
}
#endif

}  // namespace
}  // namespace quorvale::model
