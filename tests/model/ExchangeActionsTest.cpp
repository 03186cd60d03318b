// The window's export and import on a fake window: the question before an import writes, the languages and
// the lines in view after it, and what the status line says after an export or an import and after the
// actions that follow.
#include "model/ExchangeActions.h"
#include "FakeMainFormView.h"
#include "TestFiles.h"
#include "model/MainFormModel.h"

#include "core/platform/Platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace quorvale;
using namespace quorvale::model;
using quorvale::test::ReadAll;
using quorvale::test::TempDir;
using quorvale::test::TFakeMainFormView;
using quorvale::test::WriteBytes;
using quorvale::test::WriteLng;

namespace {

// The dialogs of export and import: each file dialog answers with `Path` (none: cancelled), the question
// with `Confirm`; what was asked is kept.
class TFakeExchangeView : public IExchangeView {
public:
    std::optional<std::string> Path;
    bool Confirm = true;
    std::vector<TImportQuestion> Questions;
    std::vector<std::string> Information;

    bool AskExportFileName(const std::string& /*suggested*/, std::string& path) override { return Answer(path); }
    bool AskImportFileName(std::string& path) override { return Answer(path); }
    bool ConfirmImport(const TImportQuestion& question) override
    {
        Questions.push_back(question);
        return Confirm;
    }
    void ShowInformation(const std::string& text) override { Information.push_back(text); }

private:
    bool Answer(std::string& path)
    {
        if (Path)
            path = *Path;
        return Path.has_value();
    }
};

// English, German and French; French lacks Open and Help, German lacks Open.
struct TExchangeWindow {
    TempDir Dir;
    TFakeMainFormView View;
    TFakeExchangeView Dialogs;
    TMainFormModel Model{View, uint16_t{0x0407}};

    TExchangeWindow()
    {
        WriteLng(Dir.File("en.lng"), "English", 0x0409,
                 {"0001-0001-0001-0:Open", "0001-0001-0002-0:Close", "0002-0001-0001-0:Help"});
        WriteLng(Dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0002-0:Schliessen", "0002-0001-0001-0:Hilfe"});
        WriteLng(Dir.File("fr.lng"), "Francais", 0x040C, {"0001-0001-0002-0:Fermer"});
        View.Model = &Model;
        Model.SetExchangeView(&Dialogs);
        Model.FormShow(TStartup{Dir.Text() + kPathDelimiter, {}});
    }
    const std::vector<std::string>& Missing() const { return View.Lines[0]; }
    std::string Picked(int box) const
    {
        const int index = View.Selection[box];
        return index < 0 ? "none" : View.Entries[box][static_cast<size_t>(index)];
    }

    // Exports the page's items to `name` and gives each a translation: the English behind "T:".
    void ExportAndTranslate(const std::string& name)
    {
        const std::string po = Dir.File(name);
        Dialogs.Path = po;
        Model.ExportForTranslationClick(TItemPage::Missing);
        std::string text = ReadAll(po);
        for (const char* english : {"Open", "Help"}) {
            const std::string empty = std::string("msgid \"") + english + "\"\nmsgstr \"\"";
            const size_t at = text.find(empty);
            if (at != std::string::npos)
                text.replace(at, empty.size(), std::string("msgid \"") + english + "\"\nmsgstr \"T:" + english + "\"");
        }
        WriteBytes(po, text);
    }
};

// Deutsch (0x0407, de.lng), English (0x0409, en.lng), Francais (0x040C, fr.lng).
constexpr int kFrench = 2;

TEST(ExchangeActions, AnImportKeepsThePickedLanguagesAndTheLinesInView)
{
    TExchangeWindow window;
    window.View.Pick(TLanguageBox::Comparison, kFrench);  // not the user's own language
    ASSERT_EQ(window.Missing(), (std::vector<std::string>{"0001-0001-0001-0:Open", "0002-0001-0001-0:Help"}));
    window.ExportAndTranslate("fr.po");
    // Only Help is translated: Open stays missing, and the line selected stays selected by its key.
    std::string po = ReadAll(window.Dir.File("fr.po"));
    po.replace(po.find("msgstr \"T:Open\""), 15, "msgstr \"\"");
    WriteBytes(window.Dir.File("fr.po"), po);
    window.View.Selected[0] = {0};

    window.Model.ImportTranslationsClick();
    ASSERT_EQ(window.Dialogs.Questions.size(), 1u);
    EXPECT_EQ(window.Picked(0), "English (0x0409, en.lng)");
    EXPECT_EQ(window.Picked(1), "Francais (0x040C, fr.lng)");
    EXPECT_EQ(window.Missing(), (std::vector<std::string>{"0001-0001-0001-0:Open"}));
    EXPECT_EQ(window.View.Selected[0], (std::vector<int>{0}));
    EXPECT_NE(ReadAll(window.Dir.File("fr.lng")).find("T\0:\0H\0e\0l\0p\0", 0, 12), std::string::npos);
    EXPECT_TRUE(window.View.Boxes.empty());
}

// A file for another language than the one picked is imported into its own file, which the page then shows.
TEST(ExchangeActions, AnImportIntoAnotherLanguageShowsTheFileItWrote)
{
    TExchangeWindow window;
    window.View.Pick(TLanguageBox::Comparison, kFrench);
    window.ExportAndTranslate("fr.po");
    window.View.Pick(TLanguageBox::Comparison, 0);  // German, the user's language, as the file is imported
    window.Model.ImportTranslationsClick();
    ASSERT_EQ(window.Dialogs.Questions.size(), 1u);
    EXPECT_EQ(window.Picked(0), "English (0x0409, en.lng)");
    EXPECT_EQ(window.Picked(1), "Francais (0x040C, fr.lng)");
    EXPECT_EQ(window.Missing(), (std::vector<std::string>{"No missing items found."}));
}

// The import writes into the file of the directory scanned; a directory typed meanwhile is scanned once typing
// pauses, as it would have been.
TEST(ExchangeActions, ADirectoryTypedMeanwhileIsScannedAfterTheImport)
{
    TExchangeWindow window;
    window.ExportAndTranslate("de.po");
    TempDir other;
    window.View.Type(other.Text());
    ASSERT_GT(window.View.TimerRunningFor, 0);
    window.Model.ImportTranslationsClick();
    ASSERT_EQ(window.Dialogs.Questions.size(), 1u);
    EXPECT_EQ(window.Missing(), (std::vector<std::string>{"No missing items found."}));
    EXPECT_GT(window.View.TimerRunningFor, 0);
    window.View.Pause();
    EXPECT_EQ(window.View.Status, "No usable .lng file in " + other.Text());
}

TEST(ExchangeActions, TheQuestionSaysThatTheFileWillBeRewrittenAndCancelIsTheDefault)
{
    TExchangeWindow window;
    window.ExportAndTranslate("de.po");
    const std::string german = ReadAll(window.Dir.File("de.lng"));
    window.Dialogs.Confirm = false;
    window.Model.ImportTranslationsClick();
    ASSERT_EQ(window.Dialogs.Questions.size(), 1u);
    const TImportQuestion& question = window.Dialogs.Questions[0];
    EXPECT_EQ(question.Text, "de.lng: 1 added, 0 updated, 0 skipped (unfinished), 0 refused\n\n"
                             "de.lng will be rewritten in place with these translations; every other line stays "
                             "as it is.");
    EXPECT_EQ(question.Action, "Import");
    EXPECT_FALSE(question.ActionIsDefault);
    EXPECT_EQ(ReadAll(window.Dir.File("de.lng")), german);  // cancelled: nothing written
    EXPECT_EQ(window.View.Status, "en.lng \u2192 de.lng");
}

// After an export or an import the status line says what it did, until the user's next action; then it says
// again what the pages show. Opening a menu or the About box is no such action.
struct TLaterAction {
    const char* Name;
    std::function<void(TExchangeWindow&)> Act;
    bool EndsTheNote;
};

void PrintTo(const TLaterAction& action, std::ostream* out) { *out << action.Name; }

class ExchangeActionsStatus : public testing::TestWithParam<TLaterAction> {};

TEST_P(ExchangeActionsStatus, TheNoteOfAnExportOrImportStandsUntilTheNextAction)
{
    const TLaterAction& later = GetParam();
    TExchangeWindow window;
    window.ExportAndTranslate("de.po");
    EXPECT_EQ(window.View.Status, "1 item exported to de.po.");
    EXPECT_EQ(window.Model.StatusText(), window.View.Status);
    later.Act(window);
    EXPECT_EQ(window.View.Status, later.EndsTheNote ? "en.lng \u2192 de.lng" : "1 item exported to de.po.");

    window.Dialogs.Path = window.Dir.File("de.po");
    window.Model.ImportTranslationsClick();
    EXPECT_EQ(window.View.Status, "de.lng: 1 added, 0 updated, 0 skipped (unfinished), 0 refused");
    later.Act(window);
    EXPECT_EQ(window.View.Status, later.EndsTheNote ? "en.lng \u2192 de.lng"
                                                    : "de.lng: 1 added, 0 updated, 0 skipped (unfinished), 0 refused");
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ExchangeActionsStatus,
    testing::Values(TLaterAction{"CopyAll", [](TExchangeWindow& w) { w.Model.CopyAllClick(TItemPage::Missing); }, true},
                    TLaterAction{"Copy",
                                 [](TExchangeWindow& w) {
                                     w.View.Selected[0] = {0};
                                     w.Model.CopyItemsClick(TItemPage::Missing);
                                 },
                                 true},
                    TLaterAction{"Pick", [](TExchangeWindow& w) { w.View.Pick(TLanguageBox::Comparison, 0); }, true},
                    TLaterAction{"Refresh", [](TExchangeWindow& w) { w.Model.RefreshButtonClick(); }, true},
                    TLaterAction{"FolderPickerCancelled",
                                 [](TExchangeWindow& w) {
                                     w.View.AnswerPicker(std::nullopt);
                                     w.Model.SelDirButtonClick();
                                 },
                                 true},
                    TLaterAction{"ExportCancelled",
                                 [](TExchangeWindow& w) {
                                     w.Dialogs.Path.reset();
                                     w.Model.ExportForTranslationClick(TItemPage::Missing);
                                 },
                                 true},
                    TLaterAction{"PopupMenu",
                                 [](TExchangeWindow& w) { w.Model.ItemListPopupMenuPopup(TItemPage::Missing); }, false},
                    TLaterAction{"About", [](TExchangeWindow& w) { w.Model.AboutButtonClick(); }, false}),
    [](const testing::TestParamInfo<TLaterAction>& action) { return std::string(action.param.Name); });

}  // namespace
