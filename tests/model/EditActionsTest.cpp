// The window's edits of the comparison file on the fake window: Save with the next item and its refusals,
// the question before a text with an error, Undo and its refusal, Remove and Remove All; the bytes of the
// file after each, and a failed write through the model leaving the file whole.
#include "model/EditActions.h"
#include "ChildProcess.h"
#include "FakeMainFormView.h"
#include "ScopedSettings.h"
#include "TestFiles.h"
#include "model/EditPane.h"
#include "model/FormTable.h"
#include "model/MainFormModel.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvale::model {
namespace {

using test::LngBytes;
using test::LngLines;
using test::ReadAll;
using test::TempDir;
using test::WriteBytes;

constexpr auto kMissing = TItemPage::Missing;
constexpr auto kUnnecessary = TItemPage::Unnecessary;
constexpr auto kSuspicious = TItemPage::Suspicious;

// German lacks 2, 3 and 5 of English, and has two entries that English lacks; a comment and an LF line end
// that every write must keep.
const std::vector<std::string> kGerman = {"; Deutsch, von Hand gepflegt", "0001-0000-0001-0:Ö&ffnen",
                                          "0001-0000-0004-0:Hilfe", "0002-0000-0001-0:Alt", "0002-0000-0002-0:Älter"};

std::string GermanBytes(std::vector<std::string> entries = kGerman)
{
    return LngBytes(LngLines("Deutsch", 0x0407, std::move(entries)));
}

void WriteFiles(const TempDir& dir)
{
    test::WriteLng(dir.File("english.lng"), "English", 0x0409,
                   {"0001-0000-0001-0:&Open", "0001-0000-0002-0:Save %d files", "0001-0000-0003-0:Close",
                    "0001-0000-0004-0:Help", "0001-0000-0005-0:Quit"});
    WriteBytes(dir.File("german.lng"), GermanBytes());
}

// kGerman with `line` put in after `after` (its position in kGerman), or in place of it.
std::vector<std::string> German(size_t after, const std::string& line, bool replace = false)
{
    std::vector<std::string> lines = kGerman;
    if (replace)
        lines[after] = line;
    else
        lines.insert(lines.begin() + static_cast<ptrdiff_t>(after) + 1, line);
    return lines;
}

struct TWindow {
    test::TFakeMainFormView View;
    test::TFakeEditPaneView Pane;
    TMainFormModel Model;
    std::string German;

    explicit TWindow(const TempDir& dir) : Model(View, 0x0407), German(dir.File("german.lng"))
    {
        View.Model = &Model;
        Pane.Pane = &Model.EditPane();
        Pane.Model = &Model;
        Model.SetEditPaneView(&Pane);
        Model.SetEditActionsView(&View);
        View.Directory = dir.Text();
        Model.RefreshButtonClick();
    }
    const std::vector<std::string>& Lines(TItemPage page) const { return View.PageLines(page); }
    const std::vector<int>& Selected(TItemPage page) const { return View.Selected[static_cast<int>(page)]; }
    // Selects a line and types its translation.
    void Translate(TItemPage page, int row, const std::string& text)
    {
        View.Select(page, {row});
        ASSERT_TRUE(Pane.Shown);
        Pane.Type(text);
    }
};

TEST(EditActions, SaveWritesTheEntryInPlaceAndSelectsTheNextItemWithTheTopLineKept)
{
    TempDir dir;
    WriteFiles(dir);
    TWindow window(dir);
    ASSERT_EQ(window.Lines(kMissing), (std::vector<std::string>{"0001-0000-0002-0:Save %d files",
                                                                "0001-0000-0003-0:Close", "0001-0000-0005-0:Quit"}));
    window.View.Select(kMissing, {1});
    EXPECT_FALSE(window.Pane.SaveEnabled);
    window.Pane.Save();  // nothing typed: nothing to save
    EXPECT_EQ(ReadAll(window.German), GermanBytes());
    window.Pane.Type("Schließen  ");
    EXPECT_TRUE(window.Pane.SaveEnabled);
    window.View.Top[static_cast<int>(kMissing)] = 1;

    window.Pane.Save();
    EXPECT_TRUE(window.View.Questions.empty());
    // In place after the entry before it, the blanks at its end trimmed as the loader trims them.
    EXPECT_EQ(ReadAll(window.German), GermanBytes(German(1, "0001-0000-0003-0:Schließen")));
    // Gone from its page through the window's own comparison; the next item is selected and in the pane.
    EXPECT_EQ(window.Lines(kMissing),
              (std::vector<std::string>{"0001-0000-0002-0:Save %d files", "0001-0000-0005-0:Quit"}));
    EXPECT_EQ(window.Selected(kMissing), std::vector<int>{1});
    EXPECT_EQ(window.View.Top[static_cast<int>(kMissing)], 1);
    EXPECT_EQ(window.Pane.Texts.Key, "0001-0000-0005");
    EXPECT_EQ(window.Pane.Translation, "");
    EXPECT_FALSE(window.Pane.SaveEnabled);
    EXPECT_EQ(window.View.Caption(kMissing), "Missing Items (2)");
    EXPECT_EQ(window.View.Status, "0001-0000-0003 saved in german.lng.");
    EXPECT_TRUE(window.View.EditStates.Undo);
    EXPECT_EQ(window.View.EditStates.UndoCaption, "&Undo Save of 0001-0000-0003 in german.lng");

    // The last line saved: the one before it is next.
    window.Pane.Type("Beenden");
    window.Pane.Save();
    EXPECT_EQ(window.Lines(kMissing), std::vector<std::string>{"0001-0000-0002-0:Save %d files"});
    EXPECT_EQ(window.Selected(kMissing), std::vector<int>{0});
    EXPECT_EQ(window.Pane.Texts.Key, "0001-0000-0002");
    EXPECT_TRUE(window.View.Boxes.empty());
}

TEST(EditActions, ASavedSuspiciousItemTakesTheFilesOwnTextNotTheCodePagesOne)
{
    // Greek in a German file, shown under a code page without it: the pane edits the stored text.
    test::TCodePageGuard codePage(1252);
    TempDir dir;
    WriteFiles(dir);
    WriteBytes(dir.File("german.lng"), GermanBytes(German(1, "0001-0000-0001-0:Öffnen (ΑΒΓ)", true)));
    TWindow window(dir);
    window.View.Select(kSuspicious, {0});
    ASSERT_TRUE(window.Pane.Shown);
    EXPECT_EQ(window.Pane.Translation, "Öffnen (ΑΒΓ)");
    window.Pane.Type("Ö&ffnen (ΑΒΓ)");
    window.Pane.Save();
    EXPECT_EQ(ReadAll(window.German), GermanBytes(German(1, "0001-0000-0001-0:Ö&ffnen (ΑΒΓ)", true)));
    EXPECT_EQ(window.Lines(kSuspicious), std::vector<std::string>{"No suspicious items found."});
}

TEST(EditActions, AFileChangedBehindTheWindowTakesTheSaveUnlessThatEntryChanged)
{
    const struct {
        const char* Name;
        bool BeforeSelecting;                // the file changed before the item was selected, or after
        std::vector<std::string> Elsewhere;  // what another program wrote
        bool Taken;
        const char* Warning;  // the start of the warning shown
    } cases[] = {
        {"another entry changed: the save goes into the newer file", false, German(2, "0001-0000-0004-0:Hilfe!", true),
         true, nullptr},
        {"that entry was translated meanwhile: refused", false, German(1, "0001-0000-0003-0:Zu"), false,
         "warning: Not written: german.lng changed since the window read it:\n0001-0000-0003 (line 7) now holds "
         "\"Zu\" where the window read (no entry)"},
        {"changed before the window read the entry: refused, and compared again", true,
         German(2, "0001-0000-0004-0:Hilfe!", true), false,
         "warning: german.lng changed since the window read it, and nothing was written."},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteFiles(dir);
        TWindow window(dir);
        const std::string elsewhere = GermanBytes(c.Elsewhere);
        if (c.BeforeSelecting)
            WriteBytes(window.German, elsewhere);
        window.Translate(kMissing, 1, "Schließen");
        if (!c.BeforeSelecting)
            WriteBytes(window.German, elsewhere);
        window.Pane.Save();
        if (c.Taken) {
            std::vector<std::string> both = c.Elsewhere;
            both.insert(both.begin() + 2, "0001-0000-0003-0:Schließen");
            EXPECT_EQ(ReadAll(window.German), GermanBytes(both)) << c.Name;
            EXPECT_TRUE(window.View.Boxes.empty()) << c.Name;
            continue;
        }
        EXPECT_EQ(ReadAll(window.German), elsewhere) << c.Name;
        ASSERT_EQ(window.View.Boxes.size(), 1u) << c.Name;
        EXPECT_EQ(window.View.Boxes[0].rfind(c.Warning, 0), 0u) << window.View.Boxes[0];
        EXPECT_FALSE(window.View.EditStates.Undo) << c.Name;
        // The window shows the file as it is now, already behind the box that says so.
        EXPECT_EQ(window.Lines(kMissing).size(), c.BeforeSelecting ? 3u : 2u) << c.Name;
        EXPECT_EQ(window.View.MissingAtBox[0], window.Lines(kMissing)) << c.Name;
        if (c.BeforeSelecting) {
            // The item is still missing and still selected, with the text typed: saved again, it goes in.
            EXPECT_EQ(window.Selected(kMissing), std::vector<int>{1}) << c.Name;
            EXPECT_EQ(window.Pane.Translation, "Schließen") << c.Name;
            window.Pane.Save();
            std::vector<std::string> both = c.Elsewhere;
            both.insert(both.begin() + 2, "0001-0000-0003-0:Schließen");
            EXPECT_EQ(ReadAll(window.German), GermanBytes(both)) << c.Name;
        }
    }
}

TEST(EditActions, FollowingAFileChangedBehindTheWindowKeepsThePaneOnItsItem)
{
    TempDir dir;
    WriteFiles(dir);
    TWindow window(dir);
    window.Translate(kMissing, 1, "Schließen");
    const auto follow = [&](const std::vector<std::string>& german) {
        WriteBytes(window.German, GermanBytes(german));
        window.Model.FilesChanged();
        ASSERT_GT(window.View.RunFollowTimer(), 0);
    };
    // Compared again and the item selected again, with the pane never gone in between: a window's pane that
    // goes hands the focus to the page's list, and the translator's next keys would go there.
    follow(German(2, "0001-0000-0004-0:Hilfe!", true));
    EXPECT_EQ(window.Pane.Hides, 0);
    EXPECT_TRUE(window.Pane.Shown);
    EXPECT_EQ(window.Selected(kMissing), std::vector<int>{1});
    EXPECT_EQ(window.Pane.Texts.Key, "0001-0000-0003");
    EXPECT_EQ(window.Pane.Translation, "Schließen");
    // A save goes in beside the change.
    window.Pane.Save();
    std::vector<std::string> both = German(2, "0001-0000-0004-0:Hilfe!", true);
    both.insert(both.begin() + 2, "0001-0000-0003-0:Schließen");
    EXPECT_EQ(ReadAll(window.German), GermanBytes(both));

    // A file that no longer loads leaves the pages empty: the pane goes with their items.
    window.View.Select(kMissing, {0});
    ASSERT_TRUE(window.Pane.Shown);
    WriteBytes(window.German, "not a localization file");
    window.Model.FilesChanged();
    while (window.View.RunFollowTimer() > 0) {
    }
    EXPECT_FALSE(window.Pane.Shown);
}

TEST(EditActions, ASaveIsRefusedWhereTheEntryChangedWhileItsTextStoodTypedEvenOnceTheWindowFollowedIt)
{
    TempDir dir;
    WriteFiles(dir);
    WriteBytes(dir.File("german.lng"), GermanBytes(German(1, "0001-0000-0001-0:Öffnen", true)));
    TWindow window(dir);
    window.Translate(kSuspicious, 0, "Ö&ffnen");
    // Someone else's text for the same entry, and the window follows it: the list shows it, the field the
    // text typed over the one before.
    const std::string elsewhere = GermanBytes(German(1, "0001-0000-0001-0:Offnen", true));
    WriteBytes(window.German, elsewhere);
    window.Model.FilesChanged();
    ASSERT_GT(window.View.RunFollowTimer(), 0);
    ASSERT_NE(window.Lines(kSuspicious)[0].find("0001-0000-0001-0:Offnen"), std::string::npos);
    ASSERT_EQ(window.Pane.Translation, "Ö&ffnen");

    window.Pane.Save();
    EXPECT_EQ(ReadAll(window.German), elsewhere);
    ASSERT_EQ(window.View.Boxes.size(), 1u);
    const std::string& box = window.View.Boxes[0];
    EXPECT_EQ(box.rfind("warning: Not written: german.lng changed since the window read it:\n0001-0000-0001 (line ", 0),
              0u)
        << box;
    EXPECT_NE(box.find("now holds \"Offnen\" where the window read \"Öffnen\""), std::string::npos) << box;
    EXPECT_FALSE(window.View.EditStates.Undo);
    // The text typed stays; saved again, now that the box has shown what the entry holds, it goes in.
    EXPECT_EQ(window.Pane.Translation, "Ö&ffnen");
    window.Pane.Save();
    EXPECT_EQ(ReadAll(window.German), GermanBytes());
    EXPECT_EQ(window.View.Boxes.size(), 1u);
}

TEST(EditActions, ATextWithAnErrorIsSavedOnlyOnceTheQuestionIsAnsweredSo)
{
    TempDir dir;
    WriteFiles(dir);
    TWindow window(dir);
    window.Translate(kMissing, 0, "Dateien speichern");  // without the %d of the English
    window.View.Answer = false;
    window.Pane.Save();
    ASSERT_EQ(window.View.Questions.size(), 1u);
    const TQuestion& question = window.View.Questions[0];
    EXPECT_EQ(question.Action, "Save");
    EXPECT_FALSE(question.ActionIsDefault);
    EXPECT_EQ(question.Text.rfind("The checks find errors in the translation of 0001-0000-0002:\nerror: ", 0), 0u)
        << question.Text;
    EXPECT_NE(question.Text.find("[placeholder]\n\nSave it in german.lng all the same?"), std::string::npos)
        << question.Text;
    EXPECT_EQ(ReadAll(window.German), GermanBytes());
    EXPECT_EQ(window.Pane.Translation, "Dateien speichern");

    window.View.Answer = true;
    window.Pane.Save();
    EXPECT_EQ(window.View.Questions.size(), 2u);
    EXPECT_EQ(ReadAll(window.German), GermanBytes(German(1, "0001-0000-0002-0:Dateien speichern")));
    // Saved with its error, it is a suspicious item now.
    EXPECT_NE(window.Lines(kSuspicious)[0].find("0001-0000-0002-0:Dateien speichern"), std::string::npos);
}

TEST(EditActions, ATextThatTheFileCannotTakeIsAnErrorAsTypedAndItsSaveIsRefusedAtOnce)
{
    const struct {
        const char* Typed;
        const char* Finding;  // the pane's first finding; none: the text goes in
    } cases[] = {
        {"Zeile 1\nZeile 2", "error: the translation holds U+000A (a line break), which a .lng text cannot carry"},
        {"Zeile 1\r\nZeile 2", "error: the translation holds U+000D (a line break), which a .lng text cannot carry"},
        {"En\x01"
         "de",
         "error: the translation holds U+0001, which a .lng text cannot carry"},
        {"Spalte 1\tSpalte 2", nullptr},
        {"Schließen\n", nullptr},  // the line break at its end goes with the blanks
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteFiles(dir);
        TWindow window(dir);
        window.Translate(kMissing, 1, c.Typed);
        window.Pane.Pause();
        const std::vector<std::string> findings = window.Pane.Findings;
        window.Pane.Save();
        EXPECT_TRUE(window.View.Questions.empty()) << c.Typed;
        if (c.Finding == nullptr) {
            EXPECT_EQ(findings, std::vector<std::string>{kNoFindings}) << c.Typed;
            EXPECT_NE(ReadAll(window.German), GermanBytes()) << c.Typed;
            continue;
        }
        ASSERT_FALSE(findings.empty()) << c.Typed;
        EXPECT_EQ(findings[0], c.Finding);
        EXPECT_EQ(ReadAll(window.German), GermanBytes()) << c.Typed;
        ASSERT_EQ(window.View.Boxes.size(), 1u) << c.Typed;
        EXPECT_EQ(window.View.Boxes[0],
                  "warning: The translation of 0001-0000-0003 holds " +
                      std::string(c.Finding).substr(std::string("error: the translation holds ").size()) +
                      ": nothing was written.");
        EXPECT_EQ(window.Pane.Translation, c.Typed);  // the text stays, to be mended
    }
}

TEST(EditActions, UndoTakesBackTheSavesOfTheSessionOneByOne)
{
    TempDir dir;
    WriteFiles(dir);
    TWindow window(dir);
    window.Translate(kMissing, 1, "Schließen");
    window.Pane.Save();
    const std::string afterFirst = ReadAll(window.German);
    window.Pane.Type("Beenden");  // the next item: 0001-0000-0005
    window.Pane.Save();
    ASSERT_EQ(window.Lines(kMissing).size(), 1u);
    window.View.Select(kUnnecessary, {0});  // Undo answers on any page

    window.View.Undo();
    EXPECT_EQ(ReadAll(window.German), afterFirst);
    EXPECT_EQ(window.Lines(kMissing),
              (std::vector<std::string>{"0001-0000-0002-0:Save %d files", "0001-0000-0005-0:Quit"}));
    EXPECT_EQ(window.Selected(kMissing), std::vector<int>{1});  // the entry taken back
    // Its page brought to the front, and the entry in the pane.
    EXPECT_EQ(window.View.PagesShown, std::vector<TItemPage>{kMissing});
    EXPECT_EQ(window.Pane.Texts.Key, "0001-0000-0005");
    EXPECT_EQ(window.View.Status, "Save of 0001-0000-0005 undone in german.lng.");
    EXPECT_EQ(window.View.EditStates.UndoCaption, "&Undo Save of 0001-0000-0003 in german.lng");

    window.View.Undo();
    EXPECT_EQ(ReadAll(window.German), GermanBytes());
    EXPECT_EQ(window.Lines(kMissing).size(), 3u);
    EXPECT_EQ(window.View.PagesShown.size(), 1u);  // in front already
    EXPECT_FALSE(window.View.EditStates.Undo);
    EXPECT_EQ(window.View.EditStates.UndoCaption, kUndoCaption);
    window.View.Undo();  // nothing left
    EXPECT_EQ(ReadAll(window.German), GermanBytes());
    EXPECT_TRUE(window.View.Boxes.empty());
}

TEST(EditActions, UndoIsRefusedWhereTheEntryChangedSinceItsSave)
{
    TempDir dir;
    WriteFiles(dir);
    TWindow window(dir);
    window.Translate(kMissing, 1, "Schließen");
    window.Pane.Save();
    const std::string elsewhere = GermanBytes(German(1, "0001-0000-0003-0:Zumachen"));
    WriteBytes(window.German, elsewhere);
    window.View.Undo();
    EXPECT_EQ(ReadAll(window.German), elsewhere);
    ASSERT_EQ(window.View.Boxes.size(), 1u);
    EXPECT_EQ(window.View.Boxes[0],
              "warning: Not undone: Save of 0001-0000-0003 in german.lng, since the file changed there:\n"
              "0001-0000-0003 (line 7) now holds \"Zumachen\" where the window read \"Schließen\"\n\n"
              "The file keeps what it holds now, and Undo no longer offers this step.");
    EXPECT_FALSE(window.View.EditStates.Undo);
}

TEST(EditActions, ClosingAsksWhileTranslationsTypedAreNotSaved)
{
    struct TCase {
        const char* Name;
        std::vector<std::pair<int, std::string>> Typed;  // rows of the Missing Items and the texts typed there
        bool SaveFirst;
        bool Answer;
        const char* Question;  // none: closed without one
        bool Closed;
    } cases[] = {
        {"nothing typed", {}, false, false, nullptr, true},
        {"typed and saved", {{1, "Schließen"}}, true, false, nullptr, true},
        {"blanks after the file's text only", {{1, ""}, {1, "  "}}, false, false, nullptr, true},
        {"one typed, Cancel",
         {{1, "Schließen"}},
         false,
         false,
         "A translation typed in the window is not saved.\n\nClose the window, and lose it?",
         false},
        {"one typed, Close",
         {{1, "Schließen"}},
         false,
         true,
         "A translation typed in the window is not saved.\n\nClose the window, and lose it?",
         true},
        {"two typed, one left for the other",
         {{1, "Schließen"}, {2, "Beenden"}},
         false,
         false,
         "2 translations typed in the window are not saved.\n\nClose the window, and lose them?",
         false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteFiles(dir);
        TWindow window(dir);
        for (const auto& [row, text] : c.Typed)
            window.Translate(kMissing, row, text);
        if (c.SaveFirst)
            window.Pane.Save();
        window.View.Answer = c.Answer;
        window.View.CloseBox();
        EXPECT_EQ(window.View.Closed, c.Closed) << c.Name;
        if (c.Question == nullptr) {
            EXPECT_TRUE(window.View.Questions.empty()) << c.Name;
            continue;
        }
        ASSERT_EQ(window.View.Questions.size(), 1u) << c.Name;
        EXPECT_EQ(window.View.Questions[0].Text, c.Question) << c.Name;
        EXPECT_EQ(window.View.Questions[0].Action, "Close") << c.Name;
        EXPECT_FALSE(window.View.Questions[0].ActionIsDefault) << c.Name;
        EXPECT_EQ(ReadAll(window.German), GermanBytes()) << c.Name;  // nothing saved on the way out
    }
}

TEST(EditActions, ATranslationTypedStaysWithItsFileWhileAnotherLanguageIsCompared)
{
    TempDir dir;
    WriteFiles(dir);
    test::WriteLng(dir.File("french.lng"), "Français", 0x040C, {"0001-0000-0001-0:&Ouvrir"});
    TWindow window(dir);
    const std::vector<std::string> entries = window.View.Entries[1];
    const auto french = std::find(entries.begin(), entries.end(), "Français (0x040C, french.lng)") - entries.begin();
    const auto german = std::find(entries.begin(), entries.end(), "Deutsch (0x0407, german.lng)") - entries.begin();
    ASSERT_LT(static_cast<size_t>(french), entries.size());
    ASSERT_LT(static_cast<size_t>(german), entries.size());
    window.Translate(kMissing, 1, "Schließen");

    // Another file compared, a directory text that names none on the way: the German text is kept, and counts.
    window.View.Pick(TLanguageBox::Comparison, static_cast<int>(french));
    window.Translate(kMissing, 0, "Fermer");
    window.View.Answer = false;
    window.View.CloseBox();
    ASSERT_EQ(window.View.Questions.size(), 1u);
    EXPECT_EQ(window.View.Questions[0].Text.rfind("2 translations typed", 0), 0u) << window.View.Questions[0].Text;
    window.View.TypeAndPause(dir.Text() + "-not-there");
    window.View.TypeAndPause(dir.Text());

    window.View.Pick(TLanguageBox::Comparison, static_cast<int>(german));
    window.View.Select(kMissing, {1});
    EXPECT_EQ(window.Pane.Texts.Key, "0001-0000-0003");
    EXPECT_EQ(window.Pane.Translation, "Schließen");
}

TEST(EditActions, RemoveTakesTheSelectedUnnecessaryItemOutAfterAsking)
{
    TempDir dir;
    WriteFiles(dir);
    TWindow window(dir);
    EXPECT_FALSE(window.View.EditStates.Remove);
    EXPECT_TRUE(window.View.EditStates.RemoveAll);
    window.View.Select(kUnnecessary, {0});
    EXPECT_TRUE(window.View.EditStates.Remove);

    window.View.Answer = false;
    window.View.RemoveSelected();
    ASSERT_EQ(window.View.Questions.size(), 1u);
    EXPECT_EQ(window.View.Questions[0].Text, "Remove the unnecessary item 0002-0000-0001-0:Alt from german.lng?\n\n"
                                             "The reference has no such entry. Undo puts it back.");
    EXPECT_EQ(window.View.Questions[0].Action, "Remove");
    EXPECT_TRUE(window.View.Questions[0].ActionIsDefault);
    EXPECT_EQ(ReadAll(window.German), GermanBytes());

    window.View.Answer = true;
    window.View.RemoveSelected();
    std::vector<std::string> without = kGerman;
    without.erase(without.begin() + 3);
    EXPECT_EQ(ReadAll(window.German), GermanBytes(without));
    EXPECT_EQ(window.Lines(kUnnecessary), std::vector<std::string>{"0002-0000-0002-0:Älter"});
    EXPECT_EQ(window.Selected(kUnnecessary), std::vector<int>{0});
    EXPECT_EQ(window.View.Status, "0002-0000-0001 removed from german.lng.");

    window.View.Undo();
    EXPECT_EQ(ReadAll(window.German), GermanBytes());
    EXPECT_EQ(window.Selected(kUnnecessary), std::vector<int>{0});
}

TEST(EditActions, RemoveAllCountsTheItemsInItsQuestionAndUndoPutsThemBack)
{
    TempDir dir;
    WriteFiles(dir);
    TWindow window(dir);
    window.View.RemoveAll();
    ASSERT_EQ(window.View.Questions.size(), 1u);
    EXPECT_EQ(window.View.Questions[0].Text, "Remove all 2 unnecessary items from german.lng?\n\n"
                                             "The reference has none of these entries. Undo puts them back.");
    EXPECT_EQ(window.View.Questions[0].Action, "Remove All");
    EXPECT_FALSE(window.View.Questions[0].ActionIsDefault);
    EXPECT_EQ(ReadAll(window.German), GermanBytes({kGerman[0], kGerman[1], kGerman[2]}));
    EXPECT_EQ(window.Lines(kUnnecessary), std::vector<std::string>{"No unnecessary items found."});
    EXPECT_FALSE(window.View.EditStates.RemoveAll);
    EXPECT_EQ(window.View.EditStates.UndoCaption, "&Undo Removal of 2 items in german.lng");
    window.View.RemoveAll();  // none left: nothing asked
    EXPECT_EQ(window.View.Questions.size(), 1u);

    window.View.Undo();
    EXPECT_EQ(ReadAll(window.German), GermanBytes());
    EXPECT_EQ(window.Lines(kUnnecessary).size(), 2u);
}

#ifndef _WIN32
// The write path's guarantees hold through the window: a write that fails (here, a full disk) leaves the
// file as it was, with no temporary file beside it, and is reported.
TEST(EditActions, ASaveThatCannotBeWrittenLeavesTheFileWhole)
{
    TempDir dir;
    WriteFiles(dir);
    const int status = test::InChild([&] {
        TWindow window(dir);
        window.Translate(kMissing, 1, std::string(400, 'x'));
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256, 256};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        window.Pane.Save();
        const bool reported = window.View.Boxes.size() == 1 && window.View.Boxes[0].rfind("error: ", 0) == 0;
        ::_exit(reported && !window.View.EditStates.Undo ? 3 : 4);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(ReadAll(dir.File("german.lng")), GermanBytes());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}
#endif

}  // namespace
}  // namespace quorvale::model
