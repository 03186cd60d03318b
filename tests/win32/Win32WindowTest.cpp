// The Win32 window driven in-process as a user drives it: messages to its controls (BM_CLICK, a pick in a
// drop-down list, EN_CHANGE), the controls read back, the clipboard read back, and the modal windows
// answered through the program's test seams (the message box answer, the modal hook).
#include "OutdatedCountGate.h"
#include "TestFiles.h"
#include "Win32WindowFixture.h"
#include "WindowsSupport.h"
#include "win32/AboutBox.h"
#include "win32/ApplicationShell.h"
#include "win32/Dpi.h"
#include "win32/FileDialogs.h"
#include "win32/FolderPicker.h"
#include "win32/MainWindow.h"
#include "win32/MessageBoxes.h"
#include "win32/MessageLoop.h"
#include "win32/WinText.h"

#include "model/Application.h"
#include "model/FormTable.h"

#ifdef QUORVALE_HAVE_LIBGIT2
#include "TestRepository.h"
#endif

#include <gtest/gtest.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

using namespace quorvale;
using namespace quorvale::win32;
using namespace quorvale::test;
using quorvale::test::TempDir;
using quorvale::test::WriteEnglishAndGerman;
using quorvale::test::WriteLng;

namespace {

const TLines kEnglishMissingInGerman = {"0001-0001-0001-0:Open", "0002-0001-0001-0:Help"};
const TLines kGermanUnnecessary = {"0003-0001-0001-0:Extra"};
const TLines kNoMissing = {"No missing items found."};
const TLines kNoUnnecessary = {"No unnecessary items found."};

TEST_F(Win32Window, IsCreatedWithItsDesign)
{
    TempDir dir;
    Show(DirText(dir));
    char caption[64] = {};
    GetWindowTextA(Form->Handle(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Quorvale");
    RECT client;
    GetClientRect(Form->Handle(), &client);
    EXPECT_EQ(client.right, 435);
    EXPECT_EQ(client.bottom, 350);
    ASSERT_EQ(Form->ScreenDpi(), 96) << "the design places below are those at 96 DPI";
    EXPECT_EQ(Place(Control(kDirectoryEdit)), (std::vector<long>{64, 8, 250, 21}));
    EXPECT_EQ(Place(Control(kSelDirButton)), (std::vector<long>{314, 8, 23, 21}));
    EXPECT_EQ(Place(Control(kComboBox1))[0], 128);
    EXPECT_EQ(Place(Control(kComboBox1))[1], 40);
    EXPECT_EQ(Place(Control(kComboBox2))[1], 64);
    EXPECT_EQ(Place(Control(kCloseButton)), (std::vector<long>{435 - 75 - 8, 8, 75, 23}));
    EXPECT_EQ(Place(Control(kRefreshButton)), (std::vector<long>{435 - 75 - 8, 36, 75, 23}));
    EXPECT_EQ(Place(Control(kAboutButton)), (std::vector<long>{435 - 75 - 8, 64, 75, 23}));
    // The status line along the bottom, m8 above the edge; the pages end m4 above it.
    const long statusHeight = Place(Control(kStatusLine))[3];
    EXPECT_GT(statusHeight, 0);
    EXPECT_EQ(Place(Control(kStatusLine)), (std::vector<long>{8, 350 - 8 - statusHeight, 435 - 16, statusHeight}));
    // The tabs on top of the pages' place, the lists under them down to m4 above the status line.
    const long tabsHeight = Place(Control(kPageControl))[3];
    EXPECT_GT(tabsHeight, 10);
    EXPECT_EQ(Place(Control(kPageControl)), (std::vector<long>{8, 96, 435 - 16, tabsHeight}));
    EXPECT_EQ(Place(Control(kMissingItemsListBox)),
              (std::vector<long>{8, 96 + tabsHeight, 435 - 16, 350 - 96 - 8 - statusHeight - 4 - tabsHeight}));
    EXPECT_EQ(WindowTextA(Control(kLabel1)), "&Directory:");
    EXPECT_EQ(WindowTextA(Control(kLabel2)), "&Reference language:");
    EXPECT_EQ(WindowTextA(Control(kLabel3)), "C&omparison language:");
    EXPECT_EQ(Place(Control(kLabel3))[1], 67);
    EXPECT_EQ(WindowTextA(Control(kCloseButton)), "Close");
    EXPECT_EQ(WindowTextA(Control(kRefreshButton)), "Re&fresh");
    EXPECT_EQ(WindowTextA(Control(kAboutButton)), "&About...");
    EXPECT_EQ(SendMessageA(Control(kPageControl), TCM_GETITEMCOUNT, 0, 0), 4);
    EXPECT_EQ(Caption(2), "Suspicious Items");
    EXPECT_EQ(Caption(3), "Outdated Items");
    EXPECT_EQ(SendMessageA(Control(kPageControl), TCM_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(IsWindowVisible(Control(kMissingItemsListBox)));
    EXPECT_FALSE(IsWindowVisible(Control(kUnnecessaryItemsListBox)));
    EXPECT_FALSE(IsWindowVisible(Control(kSuspiciousItemsListBox)));
    EXPECT_FALSE(IsWindowVisible(Control(kOutdatedItemsListBox)));
    for (const int id :
         {kMissingItemsListBox, kUnnecessaryItemsListBox, kSuspiciousItemsListBox, kOutdatedItemsListBox})
        EXPECT_NE(GetWindowLongPtrA(Control(id), GWL_STYLE) & LBS_EXTENDEDSEL, 0) << id;

    // MS Sans Serif at 8 points: the test run installs Wine's fonts into its prefix.
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Control(kDirectoryEdit), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(font.lfHeight, -11);
    // Labels are as wide as their texts: "Comparison language:" ends before the list that follows it.
    EXPECT_LT(Place(Control(kLabel3))[0] + Place(Control(kLabel3))[2], 128);

    // Every page has its popup menu with both items.
    const int copyItems[model::kItemPageCount] = {kCopyMissingMenuItem, kCopyUnnecessaryMenuItem,
                                                  kCopySuspiciousMenuItem, kCopyOutdatedMenuItem};
    const int copyAllItems[model::kItemPageCount] = {kCopyAllMissingMenuItem, kCopyAllUnnecessaryMenuItem,
                                                     kCopyAllSuspiciousMenuItem, kCopyAllOutdatedMenuItem};
    for (int page = 0; page < model::kItemPageCount; ++page) {
        const HMENU menu = Form->PopupMenu(static_cast<model::TItemPage>(page));
        char menuText[32] = {};
        GetMenuStringA(menu, static_cast<UINT>(copyItems[page]), menuText, sizeof menuText, MF_BYCOMMAND);
        EXPECT_STREQ(menuText, "&Copy Item") << page;
        GetMenuStringA(menu, static_cast<UINT>(copyAllItems[page]), menuText, sizeof menuText, MF_BYCOMMAND);
        EXPECT_STREQ(menuText, "Copy &All") << page;
    }
    char baseline[32] = {};
    GetMenuStringA(Form->PopupMenu(model::TItemPage::Outdated), static_cast<UINT>(kChooseBaselineMenuItem), baseline,
                   sizeof baseline, MF_BYCOMMAND);
    EXPECT_STREQ(baseline, "Choose &Baseline...");
    // Each menu's items with their access keys, as the window's table lists them.
    for (int page = 0; page < model::kItemPageCount; ++page) {
        const HMENU menu = Form->PopupMenu(static_cast<model::TItemPage>(page));
        TLines items, table;
        for (int at = 0; at < GetMenuItemCount(menu); ++at) {
            char text[64] = {};
            const bool separator = (GetMenuState(menu, static_cast<UINT>(at), MF_BYPOSITION) & MF_SEPARATOR) != 0;
            GetMenuStringA(menu, static_cast<UINT>(at), text, sizeof text, MF_BYPOSITION);
            items.push_back(separator ? "-" : text);
        }
        for (const model::TPageMenuItem item : model::PageMenuItems(page))
            table.push_back(item == model::TPageMenuItem::Separator ? "-" : model::PageMenuCaption(item));
        // Then, behind a separator, the items that change the comparison file.
        table.push_back("-");
        for (const model::TEditMenuItem item : model::PageEditMenuItems(page))
            table.push_back(model::EditMenuCaption(item));
        EXPECT_EQ(items, table) << page;
    }
    char import[64] = {};
    GetMenuStringA(Form->PopupMenu(model::TItemPage::Missing), static_cast<UINT>(kImportTranslationsMenuItem), import,
                   sizeof import, MF_BYCOMMAND);
    EXPECT_STREQ(import, "&Import Translations...");
    EXPECT_FALSE(Form->IconData().empty());
}

TEST_F(Win32Window, StartsOnTheArgumentAfterTheProgramDirectoryWithThePreferredLanguages)
{
    TempDir program;
    TempDir argument;
    WriteEnglishAndGerman(argument);
    Show(DirText(program), {argument.Text(), "ignored"});
    EXPECT_EQ(DirectoryText(), argument.Text());
    EXPECT_EQ(ComboTexts(Control(kComboBox1)), (TLines{"Deutsch (0x0407, de.lng)", "English (0x0409, en.lng)"}));
    EXPECT_EQ(ComboTexts(Control(kComboBox2)), ComboTexts(Control(kComboBox1)));
    EXPECT_EQ(Selected(kComboBox1), 1);  // English, the reference
    EXPECT_EQ(Selected(kComboBox2), 0);  // German, the user's language
    EXPECT_EQ(Missing(), kEnglishMissingInGerman);
    EXPECT_EQ(Unnecessary(), kGermanUnnecessary);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_FALSE(Form->Busy());
}

TEST_F(Win32Window, PreselectsByPrimaryLanguageAndFallsBackToEnglish)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir), {}, 0x0C07);  // German (Austria): Deutsch by its primary language
    EXPECT_EQ(Selected(kComboBox2), 0);
    Show(DirText(dir), {}, 0x040C);  // French: none, so English
    EXPECT_EQ(Selected(kComboBox2), 1);
    EXPECT_EQ(Missing(), kNoMissing);

    TempDir none;
    WriteLng(none.File("es.lng"), "Espanol", 0x0C0A);
    Show(DirText(none), {}, 0x040C);
    EXPECT_EQ(Selected(kComboBox1), -1);
    EXPECT_EQ(Selected(kComboBox2), -1);
    EXPECT_TRUE(Missing().empty());
    EXPECT_TRUE(Unnecessary().empty());
    EXPECT_FALSE(CopyEnabledOnPopup());
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(Win32Window, TheSameTextSetAgainIsNoChange)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    Pick(kComboBox2, 1);
    // The edit control reports EN_CHANGE for this too; a rescan would select German again.
    SetWindowTextA(Control(kDirectoryEdit), DirText(dir).c_str());
    EXPECT_EQ(Selected(kComboBox2), 1);
    EXPECT_EQ(Missing(), kNoMissing);
}

TEST_F(Win32Window, AUsersPickComparesAndRefreshRestoresThePreferredLanguages)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    WriteLng(dir.File("fr.lng"), "Francais", 0x040C, {"0001-0001-0001-0:Ouvrir"});
    Show(DirText(dir));  // Deutsch, English, Francais
    // The program's own selection compares nothing.
    SendMessageA(Control(kComboBox2), CB_SETCURSEL, 2, 0);
    EXPECT_EQ(Missing(), kEnglishMissingInGerman);
    Pick(kComboBox2, 1);
    EXPECT_EQ(Missing(), kNoMissing);
    EXPECT_EQ(Unnecessary(), kNoUnnecessary);
    Pick(kComboBox2, 2);
    EXPECT_EQ(Missing(), (TLines{"0001-0001-0002-0:Close", "0002-0001-0001-0:Help"}));
    Pick(kComboBox1, 0);
    EXPECT_EQ(Missing(), (TLines{"0001-0001-0002-0:Schliessen", "0003-0001-0001-0:Extra"}));

    WriteLng(dir.File("it.lng"), "Italiano", 0x0410);
    Click(kRefreshButton);
    EXPECT_EQ(ComboTexts(Control(kComboBox1)).size(), 4u);
    EXPECT_EQ(Selected(kComboBox1), 1);
    EXPECT_EQ(Selected(kComboBox2), 0);
    EXPECT_EQ(Missing(), kEnglishMissingInGerman);
    EXPECT_EQ(Unnecessary(), kGermanUnnecessary);
}

TEST_F(Win32Window, TypingRescansWhenTypingPausesAndANonDirectoryEmptiesEverythingSilently)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    SetWindowTextA(Control(kDirectoryEdit), (dir.Text() + "x").c_str());
    EXPECT_EQ(SendMessageA(Control(kComboBox1), CB_GETCOUNT, 0, 0), 2) << "scanned before typing paused";
    ASSERT_TRUE(PumpUntil(*Form, [&] { return SendMessageA(Control(kComboBox1), CB_GETCOUNT, 0, 0) == 0; }));
    EXPECT_TRUE(Missing().empty());
    EXPECT_TRUE(Unnecessary().empty());
    EXPECT_EQ(WindowTextA(Control(kStatusLine)), "No such directory: " + dir.Text() + "x");
    SetWindowTextA(Control(kDirectoryEdit), dir.Text().c_str());
    EXPECT_TRUE(PumpUntil(*Form, [&] { return Missing() == kEnglishMissingInGerman; }));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(Win32Window, FollowsTheFilesOfItsDirectoryWithTheSelectionKept)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    ASSERT_EQ(Missing(), kEnglishMissingInGerman);
    SendMessageA(Control(kMissingItemsListBox), LB_SETSEL, TRUE, 1);  // Help

    // A new language appears in the lists without a click.
    WriteLng(dir.File("it.lng"), "Italiano", 0x0410);
    EXPECT_TRUE(PumpUntil(
        *Form, [&] { return SendMessageA(Control(kComboBox1), CB_GETCOUNT, 0, 0) == 3; }, 500));

    // German saved through a file renamed over the old one: Open is translated, Help stays selected.
    WriteLng(dir.File("de.new"), "Deutsch", 0x0407,
             {"0001-0001-0001-0:Offnen", "0001-0001-0002-0:Schliessen", "0003-0001-0001-0:Extra"});
    ASSERT_TRUE(MoveFileExA(dir.File("de.new").c_str(), dir.File("de.lng").c_str(), MOVEFILE_REPLACE_EXISTING));
    ASSERT_TRUE(PumpUntil(
        *Form, [&] { return Missing() == TLines{"0002-0001-0001-0:Help"}; }, 500));
    EXPECT_EQ(SendMessageA(Control(kMissingItemsListBox), LB_GETSEL, 0, 0), 1);
    EXPECT_EQ(StatusText(), "en.lng -> de.lng");
    EXPECT_TRUE(Boxes.empty());
}
#ifdef QUORVALE_HAVE_LIBGIT2
// The Outdated Items page fills from the history of a repository by itself, here with a translation made on
// a side branch from the old English and merged after the English changed. Its count is held at its start
// (the gate): keys typed meanwhile reach the directory field, and the page says that it is still counting.
TEST_F(Win32Window, TheOutdatedPageFillsFromHistoryAndTypingIsTakenWhileItCounts)
{
    auto english = [](const std::string& open) {
        return test::LngBytes(
            test::LngLines("English", 0x0409, {"0001-0000-0001-0:" + open, "0001-0000-0002-0:Close"}));
    };
    auto german = [](const std::string& open) {
        return test::LngBytes(
            test::LngLines("Deutsch", 0x0407, {"0001-0000-0001-0:" + open, "0001-0000-0002-0:Schliessen"}));
    };
    test::TRepository repo;
    const git_oid base = repo.Next({{"english.lng", english("Open")}, {"german.lng", german("Auf")}}, "Start");
    const git_oid side = repo.Commit({{"english.lng", english("Open")}, {"german.lng", german("Oeffnen")}}, {base},
                                     "Translate", nullptr);
    const git_oid main = repo.Next({{"english.lng", english("Open file")}, {"german.lng", german("Auf")}}, "Reword");
    repo.FHead =
        repo.Commit({{"english.lng", english("Open file")}, {"german.lng", german("Oeffnen")}}, {main, side}, "Merge");
    repo.WriteWorkTree({{"english.lng", english("Open file")}, {"german.lng", german("Oeffnen")}});
    const std::string lang = (repo.Dir.Path() / "lang").string() + "\\";

    test::TOutdatedCountGate gate;
    Show(lang);
    ASSERT_TRUE(gate.WaitUntilHeld());
    EXPECT_EQ(Caption(3), "Outdated Items (counting...)");
    // "." names the same directory, so that a rescan after a pause in typing (the machine may be slow) counts
    // it again, held at the gate as well.
    const HWND edit = Control(kDirectoryEdit);
    const auto end = static_cast<WPARAM>(lang.size());
    SendMessageA(edit, EM_SETSEL, end, static_cast<LPARAM>(end));
    PostMessageA(edit, WM_CHAR, '.', 0);
    PumpMessages(*Form);
    EXPECT_EQ(DirectoryText(), lang + ".");
    PostMessageA(edit, WM_CHAR, VK_BACK, 0);
    PumpMessages(*Form);
    EXPECT_EQ(DirectoryText(), lang);
    EXPECT_GE(gate.Held(), 1);
    EXPECT_EQ(Caption(3), "Outdated Items (counting...)");

    gate.Release();
    bool filled = false;
    for (int round = 0; round < 30 && !filled; ++round)
        filled = PumpUntil(*Form, [&] { return Caption(3) == "Outdated Items (1)"; });
    ASSERT_TRUE(filled) << Caption(3);
    const TLines lines = ListLines(Control(kOutdatedItemsListBox));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("0001-0000-0001: Open file | was: Open | translation: Oeffnen", 0), 0u) << lines[0];
    EXPECT_NE(StatusText().find("Outdated Items: history of english.lng and german.lng"), std::string::npos)
        << StatusText();
    EXPECT_TRUE(Boxes.empty());
}
#endif

TEST_F(Win32Window, TextsAreInTheAnsiCodePage)
{
    TempDir dir;
    WriteLng(dir.File("es.lng"), "Espa\xC3\xB1ol", 0x0C0A, {"0001-0001-0001-0:A\xC3\xB1o"});
    WriteLng(dir.File("en.lng"), "English", 0x0409, {});
    Show(DirText(dir), {}, 0x0C0A);
    EXPECT_EQ(ComboTexts(Control(kComboBox1))[1], test::Ansi("Espa\xC3\xB1ol (0x0C0A, es.lng)"));
    EXPECT_EQ(Unnecessary(), TLines{test::Ansi("0001-0001-0001-0:A\xC3\xB1o")});
}

TEST_F(Win32Window, CopyFollowsTheSelectionAndPutsTheLineOnTheClipboard)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    PutOnClipboard("before");
    EXPECT_FALSE(CopyEnabledOnPopup());  // lines, none selected
    SendMessageA(Control(kMissingItemsListBox), LB_SETSEL, TRUE, 1);
    EXPECT_TRUE(CopyEnabledOnPopup());
    SendMessageA(Form->Handle(), WM_COMMAND, MAKEWPARAM(kCopyMissingMenuItem, 0), 0);
    EXPECT_EQ(ClipboardText(), "0002-0001-0001-0:Help");

    // A placeholder line is copied like any other.
    Pick(kComboBox2, 1);
    EXPECT_FALSE(CopyEnabledOnPopup());  // the new lines have no selection
    SendMessageA(Control(kMissingItemsListBox), LB_SETSEL, TRUE, 0);
    EXPECT_TRUE(CopyEnabledOnPopup());
    SendMessageA(Form->Handle(), WM_COMMAND, MAKEWPARAM(kCopyMissingMenuItem, 0), 0);
    EXPECT_EQ(ClipboardText(), "No missing items found.");
}

TEST_F(Win32Window, CopySelectedLinesAndCopyAllPutCrLfLinesOnTheClipboard)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    // Two lines selected at once, copied top to bottom.
    SendMessageA(Control(kMissingItemsListBox), LB_SETSEL, TRUE, 1);
    SendMessageA(Control(kMissingItemsListBox), LB_SETSEL, TRUE, 0);
    EXPECT_TRUE(CopyEnabledOnPopup());
    MenuClick(kCopyMissingMenuItem);
    EXPECT_EQ(ClipboardText(), "0001-0001-0001-0:Open\r\n0002-0001-0001-0:Help");

    // Copy All takes every line, with or without a selection.
    SendMessageA(Control(kMissingItemsListBox), LB_SETSEL, FALSE, -1);
    EXPECT_FALSE(CopyEnabledOnPopup());
    EXPECT_TRUE(EnabledOnPopup(model::TItemPage::Missing, kCopyAllMissingMenuItem));
    MenuClick(kCopyAllMissingMenuItem);
    EXPECT_EQ(ClipboardText(), "0001-0001-0001-0:Open\r\n0002-0001-0001-0:Help");
    MenuClick(kCopyAllUnnecessaryMenuItem);
    EXPECT_EQ(ClipboardText(), "0003-0001-0001-0:Extra");
    SendMessageA(Control(kUnnecessaryItemsListBox), LB_SETSEL, TRUE, 0);
    EXPECT_TRUE(EnabledOnPopup(model::TItemPage::Unnecessary, kCopyUnnecessaryMenuItem));

    // Nothing compared: both items are off and the clipboard keeps its text.
    TempDir none;
    Show(DirText(none));
    PutOnClipboard("before");
    EXPECT_FALSE(EnabledOnPopup(model::TItemPage::Missing, kCopyAllMissingMenuItem));
    EXPECT_FALSE(EnabledOnPopup(model::TItemPage::Suspicious, kCopyAllSuspiciousMenuItem));
    MenuClick(kCopyAllMissingMenuItem);
    EXPECT_EQ(ClipboardText(), "before");
}

// A right click selects the line under the mouse where it is not selected, so that Copy Item copies it; on
// one of several selected lines it keeps them all; below the last line it changes nothing.
TEST_F(Win32Window, ARightClickSelectsTheLineUnderTheMouse)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    const HWND list = Control(kMissingItemsListBox);
    // The popup menu opens on the click; in its own loop the hook notes whether Copy Item is on, and closes it.
    std::vector<bool> copyOnInMenu;
    SetModalHook([&](HWND) {
        const UINT state = GetMenuState(Form->PopupMenu(model::TItemPage::Missing), kCopyMissingMenuItem, MF_BYCOMMAND);
        copyOnInMenu.push_back((state & MF_GRAYED) == 0);
        EndMenu();
    });
    const auto rightClick = [&](int line) {
        RECT rect{};
        SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&rect));
        if (line >= static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)))
            OffsetRect(&rect, 0, 2 * (rect.bottom - rect.top));  // below the last line
        const LPARAM at = MAKELPARAM(rect.left + 4, (rect.top + rect.bottom) / 2);
        SendMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, at);
        SendMessageA(list, WM_RBUTTONUP, 0, at);
    };
    const auto selected = [&] {
        std::vector<int> lines;
        for (int line = 0; line < static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); ++line)
            if (SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(line), 0) > 0)
                lines.push_back(line);
        return lines;
    };
    ASSERT_FALSE(CopyEnabledOnPopup());
    rightClick(1);
    EXPECT_EQ(selected(), std::vector<int>{1});
    EXPECT_EQ(copyOnInMenu, std::vector<bool>{true});
    MenuClick(kCopyMissingMenuItem);
    EXPECT_EQ(ClipboardText(), "0002-0001-0001-0:Help");
    rightClick(0);
    EXPECT_EQ(selected(), std::vector<int>{0});

    SendMessageA(list, LB_SETSEL, TRUE, 1);
    rightClick(1);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1}));
    rightClick(2);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1}));
    EXPECT_EQ(copyOnInMenu.size(), 4u);
}

TEST_F(Win32Window, TheThirdPageShowsTheSuspiciousItemsWithTheirCount)
{
    TempDir dir;
    WriteLng(dir.File("en.lng"), "English", 0x0409,
             {"0001-0001-0001-0:&Open", "0001-0001-0002-0:%d files", "0001-0001-0003-0:Same"});
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407,
             {"0001-0001-0001-0:Offnen", "0001-0001-0002-0:%s Dateien", "0001-0001-0003-0:Same"});
    Show(DirText(dir));
    const TLines lines = ListLines(Control(kSuspiciousItemsListBox));
    ASSERT_EQ(lines.size(), 2u);
    // The check and its reason first, then the entry.
    EXPECT_EQ(lines[0].rfind("[accelerator] ", 0), 0u) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("  0001-0001-0001-0:Offnen")) << lines[0];
    EXPECT_EQ(lines[1].rfind("[placeholder] ", 0), 0u) << lines[1];
    EXPECT_TRUE(lines[1].ends_with("  0001-0001-0002-0:%s Dateien")) << lines[1];
    // Copy gives the entry first, then the check and its reason.
    const auto copied = [](const std::string& line) {
        const size_t entry = line.rfind("  0001-");
        return line.substr(entry + 2) + "  " + line.substr(0, entry);
    };
    EXPECT_EQ(Caption(0), "Missing Items (0)");
    EXPECT_EQ(Caption(1), "Unnecessary Items (0)");
    EXPECT_EQ(Caption(2), "Suspicious Items (2)");

    // The third tab shows its list alone; its popup menu copies its lines.
    SendMessageA(Control(kPageControl), TCM_SETCURSEL, 2, 0);
    NMHDR change{Control(kPageControl), static_cast<UINT_PTR>(kPageControl), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(Form->Handle(), WM_NOTIFY, kPageControl, reinterpret_cast<LPARAM>(&change));
    EXPECT_TRUE(IsWindowVisible(Control(kSuspiciousItemsListBox)));
    EXPECT_FALSE(IsWindowVisible(Control(kMissingItemsListBox)));
    EXPECT_FALSE(IsWindowVisible(Control(kUnnecessaryItemsListBox)));
    EXPECT_FALSE(EnabledOnPopup(model::TItemPage::Suspicious, kCopySuspiciousMenuItem));
    SendMessageA(Control(kSuspiciousItemsListBox), LB_SETSEL, TRUE, 1);
    EXPECT_TRUE(EnabledOnPopup(model::TItemPage::Suspicious, kCopySuspiciousMenuItem));
    MenuClick(kCopySuspiciousMenuItem);
    EXPECT_EQ(ClipboardText(), copied(lines[1]));
    EXPECT_EQ(ClipboardText().rfind("0001-0001-0002-0:%s Dateien  [placeholder] ", 0), 0u);
    MenuClick(kCopyAllSuspiciousMenuItem);
    EXPECT_EQ(ClipboardText(), copied(lines[0]) + "\r\n" + copied(lines[1]));

    // A pair without findings says so, and counts none.
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407,
             {"0001-0001-0001-0:&Offnen", "0001-0001-0002-0:%d Dateien", "0001-0001-0003-0:Same"});
    Click(kRefreshButton);
    EXPECT_EQ(ListLines(Control(kSuspiciousItemsListBox)), TLines{"No suspicious items found."});
    EXPECT_EQ(Caption(2), "Suspicious Items (0)");
}

TEST_F(Win32Window, TheStatusLineNamesTheComparedPairOrWhyNothingIsShown)
{
    // The run's code page, 1252, has no arrow: the status line shows "->" in its place.
    ASSERT_EQ(GetACP(), 1252u);
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    EXPECT_EQ(StatusText(), "en.lng -> de.lng");
    EXPECT_EQ(Caption(0), "Missing Items (2)");
    EXPECT_EQ(Caption(1), "Unnecessary Items (1)");

    // A file that fails to load: the error box, then the status line says which file and why.
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0001-7:Offnen"});
    Click(kRefreshButton);
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(StatusText(), "Not compared: de.lng, line 5: Invalid property type in line 5!");
    EXPECT_TRUE(Missing().empty());

    // The next comparison replaces it.
    Pick(kComboBox2, 1);
    EXPECT_EQ(StatusText(), "en.lng -> en.lng");

    // No usable file in the directory.
    TempDir none;
    Show(DirText(none));
    EXPECT_EQ(StatusText().rfind("No usable .lng file in ", 0), 0u) << StatusText();
}

TEST_F(Win32Window, TheSecondPageShowsTheUnnecessaryItems)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    SendMessageA(Control(kPageControl), TCM_SETCURSEL, 1, 0);
    NMHDR change{Control(kPageControl), static_cast<UINT_PTR>(kPageControl), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(Form->Handle(), WM_NOTIFY, kPageControl, reinterpret_cast<LPARAM>(&change));
    EXPECT_FALSE(IsWindowVisible(Control(kMissingItemsListBox)));
    EXPECT_TRUE(IsWindowVisible(Control(kUnnecessaryItemsListBox)));
}

TEST_F(Win32Window, AFailedLoadIsReportedAndTheWindowStaysUsable)
{
    TempDir program;
    WriteLng(program.File("en.lng"), "English", 0x0409, {"0001-0001-0001-0:Open"});
    WriteLng(program.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0001-7:Offnen"});
    TempDir argument;
    WriteEnglishAndGerman(argument);
    Show(DirText(program), {argument.Text()});
    EXPECT_EQ(Boxes, TLines{"error: Invalid property type in line 5!\nde.lng, line 5"});
    EXPECT_EQ(Missing(), kEnglishMissingInGerman);  // the argument still applied

    std::filesystem::remove(argument.File("de.lng"));
    Pick(kComboBox2, 0);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].rfind("error: Cannot open file \"", 0), 0u) << Boxes[1];
    EXPECT_TRUE(Missing().empty());
    EXPECT_TRUE(Unnecessary().empty());
    EXPECT_FALSE(Form->Busy());
}

TEST_F(Win32Window, AnEmptiedFileWarnsWithTheBusyCursorOn)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    test::WriteBytes(dir.File("de.lng"),
                     test::LngBytes({"Localization[V1.0]", "0000-0000-0000-0:Deutsch", "0000-0000-0001-1:0x0407"}));
    Pick(kComboBox2, 0);
    EXPECT_EQ(Boxes, TLines{"warning: Comparison language file is empty! (busy)"});
    EXPECT_EQ(Missing(), kNoMissing);
    EXPECT_EQ(Unnecessary(), kNoUnnecessary);
    EXPECT_FALSE(Form->Busy());
}

// A larger window: the buttons keep to the right edge, the fields and the pages widen, the pages and the
// status line go down with the bottom edge.
TEST_F(Win32Window, FormResizeWidensTheFieldsAndKeepsTheMargins)
{
    TempDir dir;
    Show(DirText(dir));
    RECT frame{0, 0, 600, 420};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(Form->Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(Form->Handle(), GWL_EXSTYLE)));
    SetWindowPos(Form->Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(Place(Control(kCloseButton)), (std::vector<long>{600 - 75 - 8, 8, 75, 23}));
    EXPECT_EQ(Place(Control(kAboutButton))[0], 600 - 75 - 8);
    EXPECT_EQ(Place(Control(kDirectoryEdit)), (std::vector<long>{64, 8, 250 + 165, 21}));
    EXPECT_EQ(Place(Control(kSelDirButton)), (std::vector<long>{314 + 165, 8, 23, 21}));
    EXPECT_EQ(Place(Control(kComboBox2))[2], 209 + 165);
    const long statusHeight = Place(Control(kStatusLine))[3];
    EXPECT_EQ(Place(Control(kStatusLine)), (std::vector<long>{8, 420 - 8 - statusHeight, 600 - 16, statusHeight}));
    const std::vector<long> list = Place(Control(kMissingItemsListBox));
    EXPECT_EQ(list[2], 600 - 16);
    EXPECT_EQ(list[1] + list[3], 420 - 8 - statusHeight - 4);
    // The window keeps its smallest outer size.
    MINMAXINFO limits{};
    SendMessageA(Form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 440);
    EXPECT_EQ(limits.ptMinTrackSize.y, 250);
}

// After the window grows, every control that moved or changed its size is drawn anew as a whole: the bits
// of its old place are not copied along (they may show another control's text until the mouse passes).
TEST_F(Win32Window, AControlMovedByAResizeIsDrawnAnewAsAWhole)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    for (const int grown : {0, 1}) {
        UpdateWindow(Form->Handle());
        RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
        if (grown == 0) {
            SetWindowPos(Form->Handle(), nullptr, 0, 0, 700, 520, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            ShowWindow(Form->Handle(), SW_SHOWMAXIMIZED);
        }
        for (const int id : {kCloseButton, kRefreshButton, kAboutButton, kSelDirButton, kStatusLine}) {
            RECT client{}, update{};
            GetClientRect(Control(id), &client);
            ASSERT_TRUE(GetUpdateRect(Control(id), &update, FALSE)) << id << (grown ? " maximised" : " enlarged");
            EXPECT_EQ((std::vector<long>{update.left, update.top, update.right, update.bottom}),
                      (std::vector<long>{client.left, client.top, client.right, client.bottom}))
                << id << (grown ? " maximised" : " enlarged");
        }
    }
}

// The window at every DPI that Windows offers, as a move to a monitor of that DPI (WM_DPICHANGED) makes it:
// the client area is the design's scaled, the font too, and no control covers another or leaves the
// window, there and at the smallest size the window allows.
class Win32Dpi : public Win32Window, public testing::WithParamInterface<int> {
protected:
    // The places of the controls that show, in the client area.
    std::vector<std::pair<int, std::vector<long>>> Places() const
    {
        std::vector<std::pair<int, std::vector<long>>> places;
        for (const int id :
             {kLabel1, kDirectoryEdit, kSelDirButton, kLabel2, kComboBox1, kLabel3, kComboBox2, kCloseButton,
              kRefreshButton, kAboutButton, kPageControl, kMissingItemsListBox, kStatusLine})
            places.emplace_back(id, Place(Control(id)));
        // The edit pane's, where it shows.
        std::vector<int> pane(std::begin(kPaneLabels), std::end(kPaneLabels));
        pane.insert(pane.end(), std::begin(kPaneFields), std::end(kPaneFields));
        pane.push_back(kSaveButton);
        for (const int id : pane)
            if (IsWindowVisible(Control(id)))
                places.emplace_back(id, Place(Control(id)));
        return places;
    }
    void ExpectNothingOverlaps(const char* where) const
    {
        RECT client;
        GetClientRect(Form->Handle(), &client);
        const auto places = Places();
        for (size_t i = 0; i < places.size(); ++i) {
            const std::vector<long>& a = places[i].second;
            EXPECT_TRUE(a[0] >= 0 && a[1] >= 0 && a[2] > 0 && a[3] > 0 && a[0] + a[2] <= client.right &&
                        a[1] + a[3] <= client.bottom)
                << where << ": control " << places[i].first << " leaves the window";
            for (size_t j = i + 1; j < places.size(); ++j) {
                const std::vector<long>& b = places[j].second;
                const bool overlap =
                    a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
                EXPECT_FALSE(overlap) << where << ": controls " << places[i].first << " and " << places[j].first;
            }
        }
    }
    // Windows suggests the place at the new DPI: the client area scaled, in the window's frame.
    void MoveToDpi(int dpi)
    {
        RECT outer, client;
        GetWindowRect(Form->Handle(), &outer);
        GetClientRect(Form->Handle(), &client);
        const long frameWidth = (outer.right - outer.left) - client.right;
        const long frameHeight = (outer.bottom - outer.top) - client.bottom;
        RECT suggested{10, 10, 10 + frameWidth + model::ScaleToDpi(model::kClientWidth, dpi),
                       10 + frameHeight + model::ScaleToDpi(model::kClientHeight, dpi)};
        SendMessageA(Form->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }
};

TEST_P(Win32Dpi, TheLayoutScalesAndNoControlCoversAnother)
{
    const int dpi = GetParam();
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    MoveToDpi(dpi);
    EXPECT_EQ(Form->ScreenDpi(), dpi);
    RECT client;
    GetClientRect(Form->Handle(), &client);
    EXPECT_EQ(client.right, model::ScaleToDpi(435, dpi));
    EXPECT_EQ(client.bottom, model::ScaleToDpi(350, dpi));
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Control(kComboBox1), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -model::ScaleToDpi(11, dpi));
    EXPECT_EQ(Place(Control(kCloseButton))[2], model::ScaleToDpi(75, dpi));
    // "..." is in view, left of the buttons.
    EXPECT_LT(Place(Control(kSelDirButton))[0] + Place(Control(kSelDirButton))[2], Place(Control(kCloseButton))[0]);
    ExpectNothingOverlaps("design size");

    // The smallest size: the table's at this DPI, or more where the controls need it.
    MINMAXINFO limits{};
    SendMessageA(Form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    RECT outer;
    GetWindowRect(Form->Handle(), &outer);
    const long frameWidth = (outer.right - outer.left) - client.right;
    const long frameHeight = (outer.bottom - outer.top) - client.bottom;
    const SIZE designFrame = OuterSize(0, 0, static_cast<DWORD>(GetWindowLongPtrA(Form->Handle(), GWL_STYLE)),
                                       static_cast<DWORD>(GetWindowLongPtrA(Form->Handle(), GWL_EXSTYLE)), 96);
    EXPECT_GE(limits.ptMinTrackSize.x - frameWidth, model::ScaleToDpi(440 - designFrame.cx, dpi));
    EXPECT_GE(limits.ptMinTrackSize.y - frameHeight, model::ScaleToDpi(250 - designFrame.cy, dpi));
    SetWindowPos(Form->Handle(), nullptr, 0, 0, limits.ptMinTrackSize.x, limits.ptMinTrackSize.y,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ExpectNothingOverlaps("smallest size");
    // Back at 96 DPI, the design's size and font.
    MoveToDpi(96);
    GetClientRect(Form->Handle(), &client);
    EXPECT_EQ(client.right, 435);
    EXPECT_EQ(client.bottom, 350);
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Control(kComboBox1), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -11);
    ExpectNothingOverlaps("back at 96 DPI");
}

// The edit pane at every DPI: in the window's font at that DPI, its button scaled, under the page's list, no
// control covering another.
TEST_P(Win32Dpi, TheEditPaneScalesAndNoControlCoversAnother)
{
    const int dpi = GetParam();
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    MoveToDpi(dpi);
    const HWND list = Control(kMissingItemsListBox);
    SendMessageA(list, LB_SETSEL, TRUE, 0);
    SendMessageA(Form->Handle(), WM_COMMAND, MAKEWPARAM(kMissingItemsListBox, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    ASSERT_TRUE(Form->EditPaneShown());
    for (const int id : {kEnglishLabel, kTranslationEdit, kSaveButton}) {
        LOGFONTA font{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Control(id), WM_GETFONT, 0, 0)), sizeof font, &font);
        EXPECT_EQ(font.lfHeight, -model::ScaleToDpi(11, dpi)) << id;
    }
    EXPECT_EQ(Place(Control(kSaveButton))[2], model::ScaleToDpi(75, dpi));
    EXPECT_GT(Place(Control(kEnglishText))[1], Place(list)[1] + Place(list)[3]);
    ExpectNothingOverlaps("with the edit pane");
}

// The open language list shows its longest entry whole, at every DPI, though the closed list is narrower.
TEST_P(Win32Dpi, TheOpenLanguageListsHoldTheirLongestEntryWhole)
{
    TempDir dir;
    WriteLng(dir.File("english-united-states-of-america.lng"), "English (United States of America)", 0x0409,
             {"0001-0001-0001-0:Open"});
    WriteLng(dir.File("deutsch.lng"), "Deutsch", 0x0407, {"0001-0001-0001-0:Offnen"});
    Show(DirText(dir));
    MoveToDpi(GetParam());
    for (const int id : {kComboBox1, kComboBox2}) {
        const HWND combo = Control(id);
        const TLines entries = ComboTexts(combo);
        ASSERT_EQ(entries.size(), 2u);
        SIZE longest{};
        const HDC context = GetDC(combo);
        const HGDIOBJ old = SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageA(combo, WM_GETFONT, 0, 0)));
        GetTextExtentPoint32A(context, entries[1].data(), static_cast<int>(entries[1].size()), &longest);
        SelectObject(context, old);
        ReleaseDC(combo, context);
        ASSERT_GT(longest.cx, Place(combo)[2]) << "the closed list holds the entry whole: nothing to show";
        EXPECT_GE(SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0), longest.cx + GetSystemMetrics(SM_CXVSCROLL)) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Dpis, Win32Dpi, testing::Values(96, 120, 144, 192),
                         [](const testing::TestParamInfo<int>& dpi) { return std::to_string(dpi.param); });

// The window opens at the screen's DPI with the design's client area scaled to it: the test script runs this
// once more in a Wine prefix set to 144 DPI.
TEST_F(Win32Window, OpensAtTheDesignSizeScaledToTheScreensDpi)
{
    TempDir dir;
    Show(DirText(dir));
    const int dpi = ScreenDpi();
    EXPECT_EQ(Form->ScreenDpi(), dpi);
    RECT client;
    GetClientRect(Form->Handle(), &client);
    EXPECT_EQ(client.right, model::ScaleToDpi(435, dpi));
    EXPECT_EQ(client.bottom, model::ScaleToDpi(350, dpi));
    EXPECT_LT(Place(Control(kSelDirButton))[0] + Place(Control(kSelDirButton))[2], Place(Control(kCloseButton))[0]);
}

// Tab runs in the order of the screen: the fields top to bottom, the buttons from the top one down, the
// tabs, the list of the page shown, and round again.
TEST_F(Win32Window, TabRunsInTheOrderOfTheScreenAndReachesTheList)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    const int expected[] = {kDirectoryEdit, kSelDirButton, kComboBox1,   kComboBox2,           kCloseButton,
                            kRefreshButton, kAboutButton,  kPageControl, kMissingItemsListBox, kDirectoryEdit};
    HWND at = Control(kDirectoryEdit);
    for (size_t i = 1; i < std::size(expected); ++i) {
        at = GetNextDlgTabItem(Form->Handle(), at, FALSE);
        EXPECT_EQ(GetDlgCtrlID(at), expected[i]) << "after " << expected[i - 1];
    }
    // On the second page, its list.
    SendMessageA(Control(kPageControl), TCM_SETCURSEL, 1, 0);
    NMHDR change{Control(kPageControl), static_cast<UINT_PTR>(kPageControl), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(Form->Handle(), WM_NOTIFY, kPageControl, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(GetDlgCtrlID(GetNextDlgTabItem(Form->Handle(), Control(kPageControl), FALSE)), kUnnecessaryItemsListBox);
}

// Alt and a label's letter moves to the label's field, Alt and a button's letter presses it; no two
// controls share a letter.
TEST_F(Win32Window, AccessKeysLeadToTheirControls)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    SetActiveWindow(Form->Handle());
    SetFocus(Control(kDirectoryEdit));
    const auto press = [this](char letter) {
        PostMessageA(GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(letter), 1 << 29);  // with Alt down
        PumpMessages(*Form);
    };
    press('r');
    EXPECT_EQ(GetFocus(), Control(kComboBox1));
    press('o');
    EXPECT_EQ(GetFocus(), Control(kComboBox2));
    press('d');
    EXPECT_EQ(GetFocus(), Control(kDirectoryEdit));
    // Alt+F presses Refresh: the preferred languages again.
    Pick(kComboBox2, 1);
    press('f');
    EXPECT_EQ(Selected(kComboBox2), 0);
    EXPECT_EQ(DirectoryText(), DirText(dir));
}

// The window's keys: F5 refreshes wherever the focus is, Ctrl+C copies a list's selected lines, the menu key
// and Shift+F10 open its popup menu; Escape still closes.
TEST_F(Win32Window, KeysRefreshCopyAndOpenThePopupMenu)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    SetActiveWindow(Form->Handle());
    BYTE keys[256] = {};
    const auto hold = [&keys](std::initializer_list<int> down) {
        std::fill(std::begin(keys), std::end(keys), BYTE{0});
        for (const int key : down)
            keys[key] = 0x80;
        SetKeyboardState(keys);
    };

    Pick(kComboBox2, 1);
    SetFocus(Control(kComboBox2));
    hold({});
    PostMessageA(Control(kComboBox2), WM_KEYDOWN, VK_F5, 0);
    PumpMessages(*Form);
    EXPECT_EQ(Selected(kComboBox2), 0);

    const HWND list = Control(kMissingItemsListBox);
    SetFocus(list);
    SendMessageA(list, LB_SETSEL, TRUE, 1);
    PutOnClipboard("before");
    hold({VK_CONTROL});
    SendMessageA(list, WM_KEYDOWN, 'C', 0);
    EXPECT_EQ(ClipboardText(), "0002-0001-0001-0:Help");
    PutOnClipboard("before");
    SendMessageA(list, WM_KEYDOWN, VK_INSERT, 0);
    EXPECT_EQ(ClipboardText(), "0002-0001-0001-0:Help");

    // The popup menu opens; the hook sees it in the menu's own loop and closes it.
    int opened = 0;
    SetModalHook([&opened](HWND) {
        ++opened;
        EndMenu();
    });
    hold({});
    SendMessageA(list, WM_KEYDOWN, VK_APPS, 0);
    EXPECT_EQ(opened, 1);
    hold({VK_SHIFT});
    PostMessageA(list, WM_SYSKEYDOWN, VK_F10, 0);
    PumpMessages(*Form);
    EXPECT_EQ(opened, 2);
    hold({});
    PostMessageA(list, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpMessages(*Form);
    EXPECT_EQ(Form->Handle(), nullptr);
}

// A closed language list cuts its entry at its width: its tooltip shows the whole entry, the window's own
// text. A shorter tab caption leaves no end of the longer one behind: the tabs are drawn anew.
TEST_F(Win32Window, TheClosedLanguageListsShowTheirEntryAsTooltipAndTheTabsAreDrawnAnew)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    ASSERT_NE(Form->ToolTip(), nullptr);
    EXPECT_EQ(SendMessageA(Form->ToolTip(), TTM_GETTOOLCOUNT, 0, 0), 2 + model::kItemPageCount);
    const auto tip = [this](int combo) {
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = Form->ToolTip();
        info.hdr.idFrom = reinterpret_cast<UINT_PTR>(Control(combo));
        info.hdr.code = TTN_GETDISPINFOA;
        info.uFlags = TTF_IDISHWND;
        SendMessageA(Form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        return std::string(info.lpszText != nullptr ? info.lpszText : "(none)");
    };
    EXPECT_EQ(tip(kComboBox1), "English (0x0409, en.lng)");
    EXPECT_EQ(tip(kComboBox2), "Deutsch (0x0407, de.lng)");
    Pick(kComboBox2, 1);
    EXPECT_EQ(tip(kComboBox2), "English (0x0409, en.lng)");

    UpdateWindow(Form->Handle());
    ValidateRect(Control(kPageControl), nullptr);
    Pick(kComboBox1, 0);  // the captions change with the counts
    // The whole strip, not only the changed tabs: the end of a longer caption lies beyond a shorter one.
    RECT update{}, strip{};
    GetClientRect(Control(kPageControl), &strip);
    ASSERT_TRUE(GetUpdateRect(Control(kPageControl), &update, FALSE));
    EXPECT_EQ((std::vector<long>{update.left, update.top, update.right, update.bottom}),
              (std::vector<long>{strip.left, strip.top, strip.right, strip.bottom}));
}

// The tooltip of a line of the Suspicious Items is the English text it was translated from, that of the
// line under the mouse.
TEST_F(Win32Window, SuspiciousItemsShowTheReferenceOnHover)
{
    TempDir dir;
    WriteLng(dir.File("en.lng"), "English", 0x0409, {"0001-0001-0001-0:&Open", "0001-0001-0002-0:%d files"});
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0001-0:Offnen", "0001-0001-0002-0:%s Dateien"});
    Show(DirText(dir));
    const HWND list = Control(kSuspiciousItemsListBox);
    ASSERT_EQ(ListLines(list).size(), 2u);

    SendMessageA(Control(kPageControl), TCM_SETCURSEL, 2, 0);
    NMHDR change{Control(kPageControl), kPageControl, TCN_SELCHANGE};
    SendMessageA(Form->Handle(), WM_NOTIFY, kPageControl, reinterpret_cast<LPARAM>(&change));
    const auto tipOver = [&](int line) {
        RECT rect{};
        SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&rect));
        SendMessageA(list, WM_MOUSEMOVE, 0, MAKELPARAM(rect.left + 4, (rect.top + rect.bottom) / 2));
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = Form->ToolTip();
        info.hdr.idFrom = reinterpret_cast<UINT_PTR>(list);
        info.hdr.code = TTN_GETDISPINFOA;
        info.uFlags = TTF_IDISHWND;
        SendMessageA(Form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        return std::string(info.lpszText != nullptr ? info.lpszText : "(none)");
    };
    EXPECT_EQ(tipOver(0), "&Open");
    EXPECT_EQ(tipOver(1), "%d files");
    EXPECT_EQ(tipOver(0), "&Open");
    // Below the last line, and on a page without tooltips: none.
    RECT client{};
    GetClientRect(list, &client);
    SendMessageA(list, WM_MOUSEMOVE, 0, MAKELPARAM(4, client.bottom - 2));
    NMTTDISPINFOA info{};
    info.hdr = NMHDR{Form->ToolTip(), reinterpret_cast<UINT_PTR>(list), TTN_GETDISPINFOA};
    info.uFlags = TTF_IDISHWND;
    SendMessageA(Form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(std::string(info.lpszText != nullptr ? info.lpszText : ""), "");
}

// With a count on every tab, the four tabs do not fit one row at the designed width: they take a second
// row, every tab inside the strip, none behind scroll arrows, and the lists start below the tabs.
TEST_F(Win32Window, AllFourTabsShowAtTheDesignedSize)
{
    TempDir dir;
    std::vector<std::string> english, german;
    for (int i = 1; i <= 120; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "%04d-0001-0001-0:", i);
        english.push_back(std::string(key) + "Text");
        std::snprintf(key, sizeof key, "%04d-0002-0001-0:", i);
        german.push_back(std::string(key) + "Text");
    }
    WriteLng(dir.File("en.lng"), "English", 0x0409, english);
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, german);
    Show(DirText(dir));
    EXPECT_EQ(Caption(0), "Missing Items (120)");
    EXPECT_EQ(Caption(1), "Unnecessary Items (120)");
    const HWND pages = Control(kPageControl);
    RECT strip{};
    GetClientRect(pages, &strip);
    RECT client{};
    GetClientRect(Form->Handle(), &client);
    EXPECT_EQ(client.right, model::ScaleToDpi(model::kClientWidth, Form->ScreenDpi()));
    EXPECT_EQ(strip.right, client.right - 2 * model::Margin(8, Form->ScreenDpi()));
    for (int tab = 0; tab < model::kItemPageCount; ++tab) {
        RECT rect{};
        ASSERT_TRUE(SendMessageA(pages, TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&rect)));
        EXPECT_GE(rect.left, strip.left) << Caption(tab);
        EXPECT_LE(rect.right, strip.right) << Caption(tab);
        EXPECT_GE(rect.top, strip.top) << Caption(tab);
        EXPECT_LE(rect.bottom, strip.bottom) << Caption(tab);
    }
    const HWND arrows = FindWindowExA(pages, nullptr, UPDOWN_CLASSA, nullptr);
    EXPECT_TRUE(arrows == nullptr || !IsWindowVisible(arrows));
    const std::vector<long> list = Place(Control(kMissingItemsListBox));
    const std::vector<long> tabs = Place(pages);
    EXPECT_EQ(list[1], tabs[1] + tabs[3]);
}

// The directory field has the focus at start; the control that had it when the window lost it (to an error
// box) has it again when the window comes back.
TEST_F(Win32Window, TheFocusStartsOnTheDirectoryAndComesBackAfterABox)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    SetFocus(Form->Handle());
    EXPECT_EQ(GetFocus(), Control(kDirectoryEdit));
    SetFocus(Control(kComboBox2));
    SendMessageA(Form->Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
    SetFocus(nullptr);
    SetFocus(Form->Handle());  // as the owner of a closed box gets it back
    EXPECT_EQ(GetFocus(), Control(kComboBox2));
}

TEST_F(Win32Window, TheCloseButtonAndEscapeClose)
{
    TempDir dir;
    Show(DirText(dir));
    Click(kCloseButton);
    EXPECT_FALSE(IsWindow(Form->Handle()));
    EXPECT_EQ(Form->Handle(), nullptr);

    Show(DirText(dir));
    const HWND window = Form->Handle();
    SetFocus(Control(kDirectoryEdit));
    PostMessageA(Control(kDirectoryEdit), WM_KEYDOWN, VK_ESCAPE, 0);
    PumpMessages(*Form);
    EXPECT_FALSE(IsWindow(window));
}

struct TAboutWay {
    const char* Name;
    std::function<void(HWND box)> Close;
};

class Win32AboutBox : public Win32Window, public testing::WithParamInterface<TAboutWay> {};

TEST_P(Win32AboutBox, ShowsTheProgramsTextsAndIconAndClosesEveryWay)
{
    TempDir dir;
    Show(DirText(dir));
    TLines texts;
    std::vector<long> copyrightPlace, iconPlace;
    bool iconShown = false;
    bool disabledOwner = false;
    int opened = 0;
    SetModalHook([&](HWND box) {
        ++opened;
        texts = {WindowTextA(box), WindowTextA(GetDlgItem(box, kInfoProgramLabel)),
                 WindowTextA(GetDlgItem(box, kInfoVersionLabel)), WindowTextA(GetDlgItem(box, kInfoCopyrightLabel)),
                 WindowTextA(GetDlgItem(box, kInfoOKButton))};
        copyrightPlace = Place(GetDlgItem(box, kInfoCopyrightLabel));
        iconPlace = Place(GetDlgItem(box, kInfoIconImage));
        iconShown = SendDlgItemMessageA(box, kInfoIconImage, STM_GETICON, 0, 0) != 0;
        disabledOwner = !IsWindowEnabled(Form->Handle());
        GetParam().Close(box);
    });
    Click(kAboutButton);  // returns once the box is closed
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(texts, (TLines{"About Quorvale", "Quorvale", "Version 1.1", model::kCopyrightLine, "&OK"}));
    EXPECT_EQ(copyrightPlace, (std::vector<long>{40, 80, 217, 17}));
    EXPECT_EQ(iconPlace, (std::vector<long>{8, 8, 32, 32}));
    EXPECT_TRUE(iconShown);
    EXPECT_TRUE(disabledOwner);
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Win32AboutBox,
    testing::Values(TAboutWay{"OKButton", [](HWND box) { PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }},
                    TAboutWay{"Enter", [](HWND box) { PostMessageA(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_RETURN, 0); }},
                    TAboutWay{"Escape",
                              [](HWND box) { PostMessageA(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_ESCAPE, 0); }},
                    TAboutWay{"CloseBox", [](HWND box) { PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); }}),
    [](const testing::TestParamInfo<TAboutWay>& way) { return std::string(way.param.Name); });

// The program's name is drawn in bold Arial of 19 pixels (at 96 DPI) whatever the code page, as the system
// has Arial or stands in for it: the name is ASCII. (Under UTF-8 the message font stood in, whose bold face
// is not bold everywhere.) The test script runs this with UTF-8 as the code page too.
TEST_F(Win32Window, TheAboutBoxShowsTheProgramsNameInBoldArial)
{
    LOGFONTA asked{};
    TEXTMETRICA drawn{};
    char face[LF_FACESIZE] = {};
    SetModalHook([&](HWND box) {
        const HWND label = GetDlgItem(box, kInfoProgramLabel);
        const auto font = reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0));
        GetObjectA(font, sizeof asked, &asked);
        const HDC context = GetDC(label);
        const HGDIOBJ old = SelectObject(context, font);
        GetTextMetricsA(context, &drawn);
        GetTextFaceA(context, sizeof face, face);
        SelectObject(context, old);
        ReleaseDC(label, context);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    ShowInfoForm(nullptr, "About Quorvale", "Quorvale", "Version 1.1", model::kCopyrightLine, ProgramIconData());
    EXPECT_STREQ(asked.lfFaceName, "Arial");
    EXPECT_EQ(asked.lfWeight, FW_BOLD);
    EXPECT_EQ(asked.lfHeight, -model::ScaleToDpi(19, ScreenDpi()));
    EXPECT_GE(drawn.tmWeight, FW_BOLD);
    // The face that the system draws for Arial.
    const HFONT arial = CreateFontA(-19, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, arial);
    char arialFace[LF_FACESIZE] = {};
    GetTextFaceA(screen, sizeof arialFace, arialFace);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(arial);
    EXPECT_STREQ(face, arialFace);
}

TEST_F(Win32Window, ACopyrightOfTwoLinesMovesItsLabelUp)
{
    std::vector<long> place;
    SetModalHook([&](HWND box) {
        place = Place(GetDlgItem(box, kInfoCopyrightLabel));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    ShowInfoForm(nullptr, "Info", "P", "V", "Line one\r\nLine two", ProgramIconData());
    EXPECT_EQ(place, (std::vector<long>{40, 72, 217, 33}));
    // A line feed alone does not move the label; it breaks the line all the same, and the label grows down
    // to show both lines.
    ShowInfoForm(nullptr, "Info", "P", "V", "Line one\nLine two", ProgramIconData());
    ASSERT_EQ(place.size(), 4u);
    EXPECT_EQ((std::vector<long>{place[0], place[1], place[2]}), (std::vector<long>{40, 80, 217}));
    EXPECT_GT(place[3], 17);
}

// The labels grow to their texts in the fonts the box shows them in, and the box with them: measured here
// with each label's own font, every text fits its label and every label lies inside the box.
TEST_F(Win32Window, AboutBoxLabelsGrowToFitTheirTexts)
{
    const std::string longVersion = "Version 1.1, built from the branch of a much longer name";
    struct TShown {
        long Width = 0, Height = 0;  // the text's
        RECT Label{};                // in the box's client area
    };
    std::vector<TShown> shown;
    RECT client{};
    SetModalHook([&](HWND box) {
        GetClientRect(box, &client);
        for (const int id : {kInfoProgramLabel, kInfoVersionLabel, kInfoCopyrightLabel}) {
            const HWND label = GetDlgItem(box, id);
            const std::string text = WindowTextA(label);
            const HDC dc = GetDC(label);
            const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
            RECT size{};
            DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &size, DT_CALCRECT | DT_NOPREFIX);
            SelectObject(dc, old);
            ReleaseDC(label, dc);
            TShown one{size.right - size.left, size.bottom - size.top, {}};
            GetWindowRect(label, &one.Label);
            MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&one.Label), 2);
            shown.push_back(one);
        }
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    ShowInfoForm(nullptr, "About Quorvale", "Quorvale", longVersion, model::kCopyrightLine, ProgramIconData());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_GT(shown[1].Width, model::ScaleToDpi(217, ScreenDpi()));  // the version needs the room
    for (size_t i = 0; i < shown.size(); ++i) {
        const TShown& one = shown[i];
        EXPECT_LE(one.Width, one.Label.right - one.Label.left) << "label " << i;
        EXPECT_LE(one.Height, one.Label.bottom - one.Label.top) << "label " << i;
        EXPECT_GE(one.Label.left, 0) << "label " << i;
        EXPECT_LE(one.Label.right, client.right) << "label " << i;
        EXPECT_LE(one.Label.bottom, client.bottom) << "label " << i;
    }
}

TEST_F(Win32Window, TheFolderPickerOpensOnTheDirectoryAndACancelChangesNothing)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    Pick(kComboBox2, 1);
    std::string title, status;
    int opened = 0;
    SetModalHook([&](HWND browser) {
        ++opened;
        char text[MAX_PATH + 1] = {};
        GetDlgItemTextA(browser, 0x3742, text, sizeof text);  // the browser's prompt
        title = text;
        PostMessageA(browser, WM_COMMAND, IDCANCEL, 0);
    });
    Click(kSelDirButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(title, model::kSelectDirectoryPrompt);
    EXPECT_EQ(DirectoryText(), DirText(dir));
    EXPECT_EQ(Selected(kComboBox2), 1);  // no rescan
}

// The folder tree's selected item, and whether each folder above it is expanded.
struct TTreeSelection {
    std::string Text;
    bool ParentsExpanded = false;
};

TTreeSelection TreeSelection(HWND browser)
{
    const HWND tree = FindWindowExA(browser, nullptr, WC_TREEVIEWA, nullptr);
    TTreeSelection selection;
    auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (item == nullptr)
        return selection;
    char text[MAX_PATH + 1] = {};
    TVITEMA info{};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = text;
    info.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
    selection.Text = text;
    selection.ParentsExpanded = true;
    while ((item = reinterpret_cast<HTREEITEM>(
                SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)))) != nullptr)
        selection.ParentsExpanded =
            selection.ParentsExpanded &&
            (SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    return selection;
}

// The picker opens at the directory in the field, the folders above it expanded; where the field names a
// folder that does not exist (yet), at the nearest one above it that does, not at the top of the tree.
TEST_F(Win32Window, TheFolderPickerOpensExpandedToTheDirectoryOrTheNearestFolderAboveIt)
{
    TempDir dir;
    const std::string nested = dir.Text() + "\\lang";
    ASSERT_TRUE(CreateDirectoryA(nested.c_str(), nullptr));
    const struct {
        std::string Field;
        std::string Opened;  // the path the status line shows
        std::string Selected;
    } cases[] = {
        {nested + "\\", nested, "lang"},
        {nested + "\\not yet\\there\\", nested, "lang"},
    };
    for (const auto& c : cases) {
        std::string status;
        TTreeSelection selection;
        SetModalHook([&](HWND browser) {
            char text[MAX_PATH + 1] = {};
            GetDlgItemTextA(browser, 0x3743, text, sizeof text);
            status = text;
            selection = TreeSelection(browser);
            PostMessageA(browser, WM_COMMAND, IDCANCEL, 0);
        });
        std::string directory = c.Field;
        EXPECT_FALSE(BrowseForDirectory(nullptr, model::kSelectDirectoryPrompt, directory));
        EXPECT_EQ(directory, c.Field);
        EXPECT_EQ(status, c.Opened) << c.Field;
        EXPECT_EQ(selection.Text, c.Selected) << c.Field;
        EXPECT_TRUE(selection.ParentsExpanded) << c.Field;
    }
}

TEST(InitialFolders, AreTheFolderThenEachFolderAboveItUpToTheDrive)
{
    const struct {
        const char* Directory;
        std::vector<std::string> Folders;
    } cases[] = {
        {"C:\\Tools\\Lang\\", {"C:\\Tools\\Lang", "C:\\Tools", "C:"}},
        {"C:\\Tools", {"C:\\Tools", "C:"}},
        {"C:\\", {"C:"}},
        {"", {""}},
        {"relative", {"relative"}},
        {"\\\\server\\share\\lang\\", {"\\\\server\\share\\lang", "\\\\server\\share", "\\\\server"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InitialFolders(c.Directory), c.Folders) << c.Directory;
}

// Confirms the folder browser on `expected` and records its status line. With `pick`, the user selects
// `expected` first. Wine's browser now and then drops the selection request that the program sends while
// the browser starts (BFFM_INITIALIZED); then the status line shows another folder (one above it) and the
// folder is selected again, as a user would click it, before OK.
TModalHook ConfirmFolder(const std::string& expected, std::string& status, bool pick = false)
{
    return [&expected, &status, pick](HWND browser) {
        char text[MAX_PATH + 1] = {};
        GetDlgItemTextA(browser, 0x3743, text, sizeof text);  // the status line under the prompt
        if (pick || expected != text) {
            SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(expected.c_str()));
            GetDlgItemTextA(browser, 0x3743, text, sizeof text);
        }
        status = text;
        PostMessageA(browser, WM_COMMAND, IDOK, 0);
    };
}

TEST_F(Win32Window, AFolderConfirmedInThePickerBecomesTheDirectory)
{
    TempDir start;
    TempDir chosen;
    WriteEnglishAndGerman(chosen);
    Show(DirText(start));
    // The picker opens with the directory selected, its path in the status line; OK returns that folder.
    const std::string chosenPath = chosen.Text();
    std::string status;
    SetModalHook(ConfirmFolder(chosenPath, status));
    std::string directory = DirText(chosen);
    ASSERT_TRUE(BrowseForDirectory(Form->Handle(), model::kSelectDirectoryPrompt, directory));
    EXPECT_EQ(status, chosenPath);
    EXPECT_EQ(directory, chosenPath);

    // From the window, opened on the start directory: the folder picked and confirmed becomes the directory
    // text, which is scanned.
    SetModalHook(ConfirmFolder(chosenPath, status, true));
    Click(kSelDirButton);
    EXPECT_EQ(DirectoryText(), chosenPath);
    EXPECT_EQ(Missing(), kEnglishMissingInGerman);
}

// Lines around the 512 UTF-16 units that once overran Wine's translation of the list's ANSI messages, and a
// line as long as a line can be (17 characters of key, then the 99999 bytes of value that the loader keeps
// in the program's code page), in a script of the system's code page: the test script runs this suite under
// 1252, 1251 and 932, and with UTF-8 as the process's code page.
class Win32LongLines : public Win32Window {
protected:
    // Equal lines, or where they part (a long line is not printed whole).
    static testing::AssertionResult SameLines(const TLines& shown, const TLines& expected)
    {
        if (shown.size() != expected.size())
            return testing::AssertionFailure() << shown.size() << " lines, not " << expected.size();
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] != expected[i])
                return testing::AssertionFailure()
                       << "line " << i << " has " << shown[i].size() << " bytes, not " << expected[i].size();
        return testing::AssertionSuccess();
    }
};

TEST_F(Win32LongLines, AreShownWholeOnEveryPageAndCopiedWhole)
{
    const UINT codePage = GetACP();
    const std::string letter = codePage == 932 || codePage == CP_UTF8 ? "\u65E5"
                               : codePage == 1251                     ? "\u0416"
                                                                      : "\u00E9";
    const size_t letterBytes = test::Ansi(letter).size();
    ASSERT_EQ(test::Ansi(letter).find('?'), std::string::npos) << "the code page " << codePage << " lacks the letter";
    TempDir dir;
    std::vector<std::string> entries;
    int number = 1;
    for (const size_t units : {511u, 512u, 513u, 1000u}) {
        char key[20];
        std::snprintf(key, sizeof key, "0001-0001-%04d-0:", number++);
        std::string line = key;
        for (size_t i = 17; i < units; ++i)
            line += letter;
        ASSERT_EQ(test::Wide(line).size(), units);
        entries.push_back(line);
    }
    std::string longest = "0001-0001-0005-0:";
    for (size_t i = 0; i < 99999 / letterBytes; ++i)
        longest += letter;
    longest.append(99999 % letterBytes, 'x');
    entries.push_back(longest);
    TLines expected;
    for (const std::string& entry : entries)
        expected.push_back(test::Ansi(entry));
    ASSERT_EQ(expected.back().size(), 17u + 99999u);

    WriteLng(dir.File("en.lng"), "English", 0x0409, entries);
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0002-0001-0001-0:Nur hier"});
    Show(DirText(dir));

    ASSERT_TRUE(IsWindow(Form->Handle()));
    EXPECT_TRUE(SameLines(Missing(), expected));

    // The horizontal scroll reaches the end of the longest line, as drawn (GDI's 8-bit functions would read
    // the system's code page where the process's is UTF-8).
    const HWND list = Control(kMissingItemsListBox);
    SIZE extent{};
    const HDC context = GetDC(list);
    const HGDIOBJ old = SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    const std::wstring longestWide = test::Wide(longest);
    GetTextExtentPoint32W(context, longestWide.data(), static_cast<int>(longestWide.size()), &extent);
    SelectObject(context, old);
    ReleaseDC(list, context);
    EXPECT_GE(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), extent.cx);

    // The reference shown the other way round: the long lines are the unnecessary ones.
    Pick(kComboBox1, 0);
    Pick(kComboBox2, 1);
    EXPECT_TRUE(SameLines(Unnecessary(), expected));

    // Copied from the model's lines, whole.
    Pick(kComboBox1, 1);
    Pick(kComboBox2, 0);
    SendMessageW(list, LB_SETSEL, TRUE, 4);
    MenuClick(kCopyMissingMenuItem);
    EXPECT_TRUE(SameLines({ClipboardText()}, {expected.back()}));
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

TEST(RemoveTrailingBackslash, TakesAtMostOneBackslash)
{
    EXPECT_EQ(RemoveTrailingBackslash("C:\\Tools\\"), "C:\\Tools");
    EXPECT_EQ(RemoveTrailingBackslash("C:\\"), "C:");
    EXPECT_EQ(RemoveTrailingBackslash("C:\\Tools\\\\"), "C:\\Tools\\");
    EXPECT_EQ(RemoveTrailingBackslash("C:\\Tools"), "C:\\Tools");
    EXPECT_EQ(RemoveTrailingBackslash(""), "");
}

}  // namespace

namespace {

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

namespace {

// The common file dialog that the window opens, as its modal loop tells its owner that it waits for input
// (WM_ENTERIDLE): the folder it shows and the name in its field, then it is cancelled. A dialog that does not
// answer within ten seconds is cancelled all the same.
struct TFileDialogSeen {
    std::wstring Folder;
    std::wstring Name;
    int Dialogs = 0;
    bool TimedOut = false;
};
TFileDialogSeen* gFileDialogSeen = nullptr;

LRESULT CALLBACK WatchFileDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                 DWORD_PTR /*data*/)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && gFileDialogSeen != nullptr) {
        const auto dialog = reinterpret_cast<HWND>(lParam);
        if (GetPropA(dialog, "QuorvaleSeen") == nullptr) {
            SetPropA(dialog, "QuorvaleSeen", reinterpret_cast<HANDLE>(1));
            wchar_t text[MAX_PATH] = {};
            SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(text));
            gFileDialogSeen->Folder = text;
            text[0] = L'\0';
            SendMessageW(dialog, CDM_GETSPEC, MAX_PATH, reinterpret_cast<LPARAM>(text));
            gFileDialogSeen->Name = text;
            ++gFileDialogSeen->Dialogs;
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

void CALLBACK CancelFileDialogs(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
            char name[16] = {};
            GetClassNameA(window, name, sizeof name);
            if (std::string(name) == "#32770") {
                if (gFileDialogSeen != nullptr)
                    gFileDialogSeen->TimedOut = true;
                PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            }
            return TRUE;
        },
        0);
}

std::wstring WithoutTrailingBackslash(std::wstring path)
{
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return path;
}

}  // namespace

// Export and import open their file dialogs in the language directory, not in the working directory.
TEST_F(Win32Window, TheFileDialogsOpenInTheLanguageDirectory)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    Show(DirText(dir));
    wchar_t working[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, working);
    ASSERT_NE(lstrcmpiW(WithoutTrailingBackslash(working).c_str(), test::Wide(dir.Text()).c_str()), 0);
    SetFileDialogAnswer({});  // the real dialogs
    TFileDialogSeen seen;
    gFileDialogSeen = &seen;
    SetWindowSubclass(Form->Handle(), WatchFileDialog, 1, 0);
    const UINT_PTR guard = SetTimer(nullptr, 0, 10000, CancelFileDialogs);

    MenuClick(kExportMissingMenuItem);
    EXPECT_EQ(seen.Dialogs, 1);
    EXPECT_EQ(lstrcmpiW(WithoutTrailingBackslash(seen.Folder).c_str(), test::Wide(dir.Text()).c_str()), 0)
        << WideToUtf8(seen.Folder.c_str());
    EXPECT_EQ(seen.Name, L"de.xlf");
    seen.Folder.clear();
    MenuClick(kImportTranslationsMenuItem);
    EXPECT_EQ(seen.Dialogs, 2);
    EXPECT_EQ(lstrcmpiW(WithoutTrailingBackslash(seen.Folder).c_str(), test::Wide(dir.Text()).c_str()), 0)
        << WideToUtf8(seen.Folder.c_str());

    KillTimer(nullptr, guard);
    RemoveWindowSubclass(Form->Handle(), WatchFileDialog, 1);
    gFileDialogSeen = nullptr;
    EXPECT_FALSE(seen.TimedOut);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(Win32Window, ExportForTranslationThenImportAfterTheSummaryWasConfirmed)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    const std::string german = ReadFileBytes(dir.File("de.lng"));
    const std::string po = dir.File("de.po");
    std::vector<std::string> asked;
    SetFileDialogAnswer([&](bool save, const std::string& suggested) -> std::optional<std::string> {
        asked.push_back(std::string(save ? "save " : "open ") + suggested);
        return po;
    });
    Show(DirText(dir));
    ASSERT_EQ(Missing().size(), 2u);

    // The unnecessary items offer no export; the other pages do, and every page offers the import.
    EXPECT_EQ(GetMenuState(Form->PopupMenu(model::TItemPage::Unnecessary), kExportMissingMenuItem, MF_BYCOMMAND),
              static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(Form->PopupMenu(model::TItemPage::Outdated), kExportOutdatedMenuItem, MF_BYCOMMAND),
              static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(Form->PopupMenu(model::TItemPage::Unnecessary), kImportTranslationsMenuItem, MF_BYCOMMAND),
              static_cast<UINT>(-1));

    MenuClick(kExportMissingMenuItem);
    std::string text = ReadFileBytes(po);
    ASSERT_NE(text.find("msgctxt \"0001-0001-0001\"\nmsgid \"Open\"\nmsgstr \"\""), std::string::npos) << text;
    for (const char* english : {"Open", "Help"}) {
        const std::string empty = std::string("msgid \"") + english + "\"\nmsgstr \"\"";
        text.replace(text.find(empty), empty.size(),
                     std::string("msgid \"") + english + "\"\nmsgstr \"\xD0\x96 " + english + "\"");
    }
    test::WriteBytes(po, text);

    // The summary comes first, with the file to be rewritten and Cancel as the default button; the test's
    // answer to it is OK, which stands for "Import".
    UINT questionType = 0;
    SetMessageBoxAnswer([&](HWND, const std::string& question, UINT type) {
        questionType = type;
        Boxes.push_back(question);
        return IDOK;
    });
    MenuClick(kImportTranslationsMenuItem);
    SetFileDialogAnswer({});
    EXPECT_EQ(asked, (std::vector<std::string>{"save de.xlf", "open "}));
    ASSERT_FALSE(Boxes.empty());
    EXPECT_EQ(Boxes[0], "de.lng: 2 added, 0 updated, 0 skipped (unfinished), 0 refused\n\nde.lng will be rewritten "
                        "in place with these translations; every other line stays as it is.");
    EXPECT_EQ(questionType, static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(Missing(), TLines{"No missing items found."});
    EXPECT_NE(ReadFileBytes(dir.File("de.lng")), german);
}

// The import's job is the command line's: a colleague's translation since the export is shown as a conflict
// in the question and kept; a file that the job refuses is shown with its line, and nothing is written.
TEST_F(Win32Window, ImportShowsConflictsFirstAndRefusesAMalformedFileWithItsLine)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    const std::string po = dir.File("de.po");
    SetFileDialogAnswer([&](bool, const std::string&) -> std::optional<std::string> { return po; });
    Show(DirText(dir));
    MenuClick(kExportMissingMenuItem);
    std::string text = ReadFileBytes(po);
    const std::string empty = "msgid \"Open\"\nmsgstr \"\"";
    ASSERT_NE(text.find(empty), std::string::npos) << text;
    text.replace(text.find(empty), empty.size(), "msgid \"Open\"\nmsgstr \"Mein Open\"");
    test::WriteBytes(po, text);
    // A colleague translates the same entry.
    test::WriteLng(dir.File("de.lng"), "Deutsch", 0x0407,
                   {"0001-0001-0001-0:Auf", "0001-0001-0002-0:Schliessen", "0003-0001-0001-0:Extra"});
    const std::string theirs = ReadFileBytes(dir.File("de.lng"));
    MenuClick(kImportTranslationsMenuItem);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(
        Boxes[0].rfind("other: de.lng: 0 added, 0 updated, 1 skipped (unfinished), 0 refused, 1 conflict\n\nde.po:", 0),
        0u)
        << Boxes[0];
    EXPECT_NE(Boxes[0].find("conflict: 0001-0001-0001 \"Open\": someone translated it in de.lng after the export"),
              std::string::npos)
        << Boxes[0];
    EXPECT_EQ(ReadFileBytes(dir.File("de.lng")), theirs);  // nothing to write: the conflict keeps theirs

    Boxes.clear();
    test::WriteBytes(po,
                     "msgid \"\"\nmsgstr \"\"\n\"Language: de_DE\\n\"\n\nmsgctxt \"0002-0001-0001\"\nmsgid \"Help\"\n"
                     "msgstr \"Hil\\afe\"\n");
    MenuClick(kImportTranslationsMenuItem);
    SetFileDialogAnswer({});
    EXPECT_EQ(Boxes, TLines{"error: the translation of 0002-0001-0001 holds the control character U+0007, which a .lng "
                            "text cannot carry.\nde.po, line 7"});
    EXPECT_EQ(ReadFileBytes(dir.File("de.lng")), theirs);
}
