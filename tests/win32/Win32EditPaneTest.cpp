// The edit pane of the Win32 window, driven from the keyboard as a translator drives it: an item selected in
// a page's list, its translation typed into the pane (in Unicode), saved with Ctrl+Enter into the file and
// taken back with Ctrl+Z; an outdated item's changes and a suggestion with their words marked; every control
// of the pane reached by Tab and by its access key, named by the label before it; Remove and Undo on the
// pages' menus.
#include "TestFiles.h"
#include "Win32WindowFixture.h"
#include "win32/DiffRuns.h"
#include "win32/EditPaneLayout.h"

#ifdef QUORVALE_HAVE_LIBGIT2
#include "TestRepository.h"
#endif

#include <gtest/gtest.h>

#include <richedit.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <set>

using namespace quorvale;
using namespace quorvale::win32;
using namespace quorvale::test;

namespace {

class Win32EditPane : public Win32Window {
protected:
    // The keys held down while the posted messages are taken (GetKeyState reads them).
    void Hold(std::initializer_list<int> down)
    {
        BYTE keys[256] = {};
        for (const int key : down)
            keys[key] = 0x80;
        SetKeyboardState(keys);
    }
    void Key(UINT key, std::initializer_list<int> down = {})
    {
        Hold(down);
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 0);
        PumpMessages(*Form);
        Hold({});
    }
    // Alt and a letter, as IsDialogMessage takes an access key.
    void AltKey(char letter)
    {
        PostMessageW(GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(letter), 1 << 29);
        PumpMessages(*Form);
    }
    // The characters of `utf8` typed into the control that has the focus.
    void Type(const std::string& utf8)
    {
        for (const wchar_t unit : Wide(utf8))
            PostMessageW(GetFocus(), WM_CHAR, unit, 0);
        PumpMessages(*Form);
    }
    // The pause in typing: the checks' timer runs out.
    void Pause()
    {
        PumpUntil(
            *Form, [] { return false; }, 15);
    }
    std::wstring TextOf(int id) const
    {
        const HWND control = Control(id);
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
        return text;
    }
    void SelectWithTheKeyboard(int list, UINT key = VK_HOME)
    {
        SetActiveWindow(Form->Handle());
        SetFocus(Control(list));
        Key(key);
    }
    // The window on English and German (kEnglish, kGerman below), the first missing item chosen with the
    // keyboard and `utf8` typed as its translation; the file's bytes before.
    std::string TypeForFirstMissing(const std::string& utf8);
    TempDir Dir;
};

// The files of the typing test: German lacks 1 and 3 of English's three entries.
const std::vector<std::string> kEnglish = {"0001-0000-0001-0:Open", "0001-0000-0002-0:Close", "0001-0000-0003-0:Save"};
const std::vector<std::string> kGerman = {"0001-0000-0002-0:Schließen"};

std::string Win32EditPane::TypeForFirstMissing(const std::string& utf8)
{
    const TempDir& dir = Dir;
    WriteLng(dir.File("en.lng"), "English", 0x0409, kEnglish);
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, kGerman);
    const std::string before = ReadAll(dir.File("de.lng"));
    Show(DirText(dir));
    SelectWithTheKeyboard(kMissingItemsListBox);
    AltKey('t');
    Type(utf8);
    return before;
}

TEST_F(Win32EditPane, ATranslationTypedAndSavedWithTheKeyboardIsInTheFileAndLeavesItsPage)
{
    TempDir dir;
    WriteLng(dir.File("en.lng"), "English", 0x0409, kEnglish);
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, kGerman);
    const std::string before = ReadAll(dir.File("de.lng"));
    Show(DirText(dir));
    const HWND list = Control(kMissingItemsListBox);
    EXPECT_FALSE(Form->EditPaneShown());
    const long listHeight = Place(list)[3];

    // The first missing item, chosen with the keyboard: the pane opens under the list with its English.
    SelectWithTheKeyboard(kMissingItemsListBox);
    ASSERT_TRUE(Form->EditPaneShown());
    EXPECT_TRUE(IsWindowVisible(Control(kTranslationEdit)));
    EXPECT_FALSE(IsWindowVisible(Control(kWasText)));  // no outdated item
    EXPECT_GE(Place(list)[3], model::ScaleToDpi(kLeastListHeight, Form->ScreenDpi()));
    EXPECT_LT(Place(list)[1] + Place(list)[3], Place(Control(kEnglishText))[1]);
    EXPECT_LE(Place(list)[3], listHeight);
    EXPECT_EQ(TextOf(kEnglishText), L"Open");
    EXPECT_FALSE(IsWindowEnabled(Control(kSaveButton)));

    // Alt+T and the translation, with letters beyond any one code page; the checks follow once typing pauses.
    AltKey('t');
    EXPECT_EQ(GetFocus(), Control(kTranslationEdit));
    Type("Öffnen Ω");
    EXPECT_EQ(TextOf(kTranslationEdit), L"\u00D6ffnen \u03A9");
    EXPECT_TRUE(IsWindowEnabled(Control(kSaveButton)));
    Pause();
    EXPECT_EQ(TextOf(kFindingsText), Wide(model::kNoFindings));
    // Enter breaks no line: an entry holds one.
    Key(VK_RETURN);
    PostMessageW(GetFocus(), WM_CHAR, L'\r', 0);
    PumpMessages(*Form);
    EXPECT_EQ(TextOf(kTranslationEdit), L"\u00D6ffnen \u03A9");

    // Ctrl+Enter saves: the file holds the entry, every other byte kept; the item leaves its page, the next
    // is selected and shown, and the focus stays in the translation for it.
    Key(VK_RETURN, {VK_CONTROL});
    EXPECT_EQ(ReadAll(dir.File("de.lng")),
              LngBytes(LngLines("Deutsch", 0x0407, {"0001-0000-0001-0:Öffnen Ω", kGerman[0]})));
    EXPECT_EQ(Missing(), TLines{"0001-0000-0003-0:Save"});
    EXPECT_EQ(Form->Model().Lines(model::TItemPage::Missing), TLines{"0001-0000-0003-0:Save"});
    EXPECT_EQ(SendMessageA(list, LB_GETSEL, 0, 0), 1);
    EXPECT_EQ(TextOf(kEnglishText), L"Save");
    EXPECT_EQ(TextOf(kTranslationEdit), L"");
    EXPECT_EQ(GetFocus(), Control(kTranslationEdit));
    EXPECT_EQ(StatusText(), "0001-0000-0001 saved in de.lng.");

    // The last one: the page is empty, the pane goes and the focus is on the list.
    Type("Speichern");
    Key(VK_RETURN, {VK_CONTROL});
    EXPECT_EQ(Missing(), TLines{"No missing items found."});
    EXPECT_FALSE(Form->EditPaneShown());
    EXPECT_FALSE(IsWindowVisible(Control(kTranslationEdit)));
    EXPECT_EQ(GetFocus(), list);

    // Ctrl+Z outside the translation takes the saves back, one by one, to the bytes the file had.
    Key('Z', {VK_CONTROL});
    EXPECT_EQ(Missing(), TLines{"0001-0000-0003-0:Save"});
    Key('Z', {VK_CONTROL});
    EXPECT_EQ(ReadAll(dir.File("de.lng")), before);
    EXPECT_EQ(Missing(), (TLines{"0001-0000-0001-0:Open", "0001-0000-0003-0:Save"}));
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

// In the translation field Ctrl+Z is the field's own undo of the typing, not the window's Undo; a pasted text
// of several lines becomes one.
TEST_F(Win32EditPane, CtrlZInTheTranslationUndoesTheTypingAndAPasteTakesOneLine)
{
    TypeForFirstMissing("Offnen");
    Key(VK_RETURN, {VK_CONTROL});
    const std::string saved = ReadAll(Dir.File("de.lng"));
    ASSERT_NE(saved.find(Utf16LeBytes(Utf16("0001-0000-0001-0:Offnen"), false)), std::string::npos);

    Type("Sichern");
    Key('Z', {VK_CONTROL});
    EXPECT_EQ(TextOf(kTranslationEdit), L"");
    EXPECT_EQ(ReadAll(Dir.File("de.lng")), saved);

    PutOnClipboard(Ansi("Datei\r\nöffnen\n"));
    SendMessageW(Control(kTranslationEdit), WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(kTranslationEdit), L"Datei \u00F6ffnen ");
}

// A text pasted longer than an edit control takes by default goes in whole, and so into the file.
TEST_F(Win32EditPane, AVeryLongPasteIsTakenWhole)
{
    TypeForFirstMissing("Offnen ");
    const std::string text = "Offnen " + std::string(40000, 'x');
    PutOnClipboard(std::string(40000, 'x'));
    SendMessageW(Control(kTranslationEdit), WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(kTranslationEdit).size(), text.size());
    Key(VK_RETURN, {VK_CONTROL});
    // (Compared whole, without printing some 80,000 bytes where they differ.)
    EXPECT_TRUE(ReadAll(Dir.File("de.lng")) ==
                LngBytes(LngLines("Deutsch", 0x0407, {"0001-0000-0001-0:" + text, kGerman[0]})));
}

// Escape and the close box with a translation typed and not saved ask first; Cancel keeps the window and the
// text, and nothing typed closes without a question.
TEST_F(Win32EditPane, ClosingWithATranslationTypedAsksFirst)
{
    const std::string before = TypeForFirstMissing("Öffnen");
    BoxAnswer = IDCANCEL;
    Key(VK_ESCAPE);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].rfind("other: A translation typed in the window is not saved.", 0), 0u) << Boxes[0];
    ASSERT_TRUE(IsWindow(Form->Handle()));
    EXPECT_EQ(TextOf(kTranslationEdit), L"\u00D6ffnen");
    SendMessageW(Form->Handle(), WM_CLOSE, 0, 0);  // the close box, the system menu, Alt+F4
    EXPECT_EQ(Boxes.size(), 2u);
    ASSERT_TRUE(IsWindow(Form->Handle()));

    BoxAnswer = IDOK;
    const HWND window = Form->Handle();
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(ReadAll(Dir.File("de.lng")), before);
}

// Ctrl+Z on another page brings the page of the save taken back to the front, the entry selected and in the
// pane, the keys in its list.
TEST_F(Win32EditPane, UndoOnAnotherPageBringsItsPageForward)
{
    const std::string before = TypeForFirstMissing("Öffnen");
    Key(VK_RETURN, {VK_CONTROL});
    ASSERT_EQ(Missing(), TLines{"0001-0000-0003-0:Save"});

    SendDlgItemMessageA(Form->Handle(), kPageControl, TCM_SETCURSEL, 1, 0);
    NMHDR change{Control(kPageControl), static_cast<UINT_PTR>(kPageControl), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(Form->Handle(), WM_NOTIFY, kPageControl, reinterpret_cast<LPARAM>(&change));
    SetFocus(Control(kUnnecessaryItemsListBox));
    ASSERT_FALSE(IsWindowVisible(Control(kMissingItemsListBox)));
    Key('Z', {VK_CONTROL});
    EXPECT_EQ(ReadAll(Dir.File("de.lng")), before);
    EXPECT_EQ(SendDlgItemMessageA(Form->Handle(), kPageControl, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(IsWindowVisible(Control(kMissingItemsListBox)));
    EXPECT_EQ(GetFocus(), Control(kMissingItemsListBox));
    EXPECT_TRUE(Form->EditPaneShown());
    EXPECT_EQ(TextOf(kEnglishText), L"Open");
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

// The Unnecessary Items page's menu removes the selected item after its question, and Undo on any page's menu
// puts it back, its caption naming what it takes back.
TEST_F(Win32EditPane, RemoveOnTheUnnecessaryItemsMenuAndUndo)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    const std::string before = ReadAll(dir.File("de.lng"));
    Show(DirText(dir));
    const model::TItemPage unnecessary = model::TItemPage::Unnecessary;
    EXPECT_FALSE(EnabledOnPopup(unnecessary, kRemoveItemMenuItem));
    EXPECT_TRUE(EnabledOnPopup(unnecessary, kRemoveAllMenuItem));
    EXPECT_FALSE(EnabledOnPopup(unnecessary, kUndoMenuItem));
    EXPECT_EQ(GetMenuState(Form->PopupMenu(model::TItemPage::Missing), kRemoveItemMenuItem, MF_BYCOMMAND),
              static_cast<UINT>(-1));  // the other pages have none

    SendMessageA(Control(kUnnecessaryItemsListBox), LB_SETSEL, TRUE, 0);
    SendMessageA(Form->Handle(), WM_COMMAND, MAKEWPARAM(kUnnecessaryItemsListBox, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Control(kUnnecessaryItemsListBox)));
    ASSERT_TRUE(EnabledOnPopup(unnecessary, kRemoveItemMenuItem));
    MenuClick(kRemoveItemMenuItem);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("0003-0001-0001-0:Extra"), std::string::npos) << Boxes[0];
    EXPECT_EQ(ReadAll(dir.File("de.lng")), LngBytes(LngLines("Deutsch", 0x0407, {"0001-0001-0002-0:Schliessen"})));
    EXPECT_EQ(Unnecessary(), TLines{"No unnecessary items found."});

    ASSERT_TRUE(EnabledOnPopup(model::TItemPage::Missing, kUndoMenuItem));
    wchar_t caption[128] = {};
    GetMenuStringW(Form->PopupMenu(model::TItemPage::Missing), kUndoMenuItem, caption, 128, MF_BYCOMMAND);
    EXPECT_NE(std::wstring(caption).find(L"de.lng"), std::wstring::npos);
    MenuClick(kUndoMenuItem);
    EXPECT_EQ(ReadAll(dir.File("de.lng")), before);
    EXPECT_EQ(Unnecessary(), TLines{"0003-0001-0001-0:Extra"});
    EXPECT_FALSE(EnabledOnPopup(model::TItemPage::Missing, kUndoMenuItem));
}

#ifdef QUORVALE_HAVE_LIBGIT2
// A repository whose English of 1 changed since German translated it ("Open the file" -> "Open a file");
// entry 2 has had that English all along, with its translation.
class Win32OutdatedPane : public Win32EditPane {
protected:
    void SetUp() override
    {
        Win32EditPane::SetUp();
        const auto english = [](const std::string& first) {
            return LngBytes(LngLines("English", 0x0409, {"0001-0000-0001-0:" + first, "0001-0000-0002-0:Open a file"}));
        };
        const std::string german = LngBytes(
            LngLines("Deutsch", 0x0407, {"0001-0000-0001-0:Die Datei öffnen", "0001-0000-0002-0:Eine Datei öffnen"}));
        Repo.Next({{"english.lng", english("Open the file")}, {"german.lng", german}}, "Translate");
        Repo.WriteWorkTree({{"english.lng", english("Open a file")}, {"german.lng", german}});
        Lang = (Repo.Dir.Path() / "lang").string() + "\\";
        Show(Lang);
        bool counted = false;
        for (int round = 0; round < 30 && !counted; ++round)
            counted = PumpUntil(*Form, [&] { return Caption(3) == "Outdated Items (1)"; });
        ASSERT_TRUE(counted) << Caption(3);
        SendMessageA(Control(kPageControl), TCM_SETCURSEL, 3, 0);
        NMHDR change{Control(kPageControl), static_cast<UINT_PTR>(kPageControl), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageA(Form->Handle(), WM_NOTIFY, kPageControl, reinterpret_cast<LPARAM>(&change));
        SelectWithTheKeyboard(kOutdatedItemsListBox);
        ASSERT_TRUE(Form->EditPaneShown());
        // The suggestions come once the memory is built, off the window's thread.
        ASSERT_TRUE(PumpUntil(*Form, [&] { return SendMessageW(Control(kSuggestionsList), LB_GETCOUNT, 0, 0) >= 2; }))
            << WideToUtf8(TextOf(kSuggestionsList).c_str());
    }

    // The effects (CFE_STRIKEOUT, CFE_UNDERLINE) of the changes' characters from `from`, as many as `count`.
    DWORD EffectsOfChanges(int from, int count) const
    {
        const HWND changes = Control(kChangesText);
        SendMessageW(changes, EM_SETSEL, static_cast<WPARAM>(from), from + count);
        CHARFORMAT2W format{};
        format.cbSize = sizeof format;
        SendMessageW(changes, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format.dwEffects & (CFE_STRIKEOUT | CFE_UNDERLINE);
    }
    // The pixels of `colour` in a line of the suggestions as the window draws it.
    int PixelsOfSuggestion(int line, COLORREF colour) const
    {
        const HWND list = Control(kSuggestionsList);
        RECT client{}, item{};
        GetClientRect(list, &client);
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&item));
        EXPECT_LE(item.bottom, client.bottom) << "suggestion " << line << " is not in view whole";
        const HDC screen = GetDC(list);
        const HDC memory = CreateCompatibleDC(screen);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
        const HGDIOBJ old = SelectObject(memory, bitmap);
        SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
        int count = 0;
        for (int y = std::max(0L, item.top); y < std::min(client.bottom, item.bottom); ++y)
            for (int x = 0; x < client.right; ++x)
                count += GetPixel(memory, x, y) == colour ? 1 : 0;
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(list, screen);
        return count;
    }

    TRepository Repo;
    std::string Lang;
};

TEST_F(Win32OutdatedPane, ShowsTheChangesOfTheEnglishMarkedAndTheSuggestionsWithTheirDifference)
{
    EXPECT_TRUE(IsWindowVisible(Control(kWasText)));
    EXPECT_TRUE(IsWindowVisible(Control(kChangesText)));
    EXPECT_EQ(TextOf(kEnglishText), L"Open a file");
    EXPECT_EQ(TextOf(kWasText), L"Open the file");
    EXPECT_EQ(TextOf(kTranslationEdit), L"Die Datei \u00F6ffnen");
    // "Open " kept, "the" removed, a space of neither, "a" added, " file" kept.
    EXPECT_EQ(TextOf(kChangesText), L"Open the a file");
    EXPECT_EQ(EffectsOfChanges(0, 5), 0u);
    EXPECT_EQ(EffectsOfChanges(5, 3), static_cast<DWORD>(CFE_STRIKEOUT));
    EXPECT_EQ(EffectsOfChanges(8, 1), 0u);
    EXPECT_EQ(EffectsOfChanges(9, 1), static_cast<DWORD>(CFE_UNDERLINE));
    EXPECT_EQ(EffectsOfChanges(10, 5), 0u);

    // Best first, with similarity and source; the list holds the model's lines for screen readers.
    const std::vector<model::TPaneSuggestion>& suggestions = Form->EditPane().Suggestions();
    ASSERT_GE(suggestions.size(), 2u);
    const auto count = static_cast<size_t>(SendMessageW(Control(kSuggestionsList), LB_GETCOUNT, 0, 0));
    ASSERT_EQ(count, suggestions.size());
    for (size_t line = 0; line < count; ++line) {
        wchar_t text[512] = {};
        SendMessageW(Control(kSuggestionsList), LB_GETTEXT, line, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(std::wstring(text), Wide(suggestions[line].Line));
    }
    EXPECT_EQ(suggestions[0].Line.rfind("Ctrl+1  100%  Eine Datei öffnen  (same English", 0), 0u)
        << suggestions[0].Line;
    // The earlier translation of this entry, made for "Open the file": its differing words marked as drawn.
    const auto earlier = std::find_if(suggestions.begin(), suggestions.end(), [](const model::TPaneSuggestion& each) {
        return each.English == "Open the file";
    });
    ASSERT_NE(earlier, suggestions.end());
    const int line = static_cast<int>(earlier - suggestions.begin());
    EXPECT_GT(PixelsOfSuggestion(line, kRemovedColour), 0);
    EXPECT_GT(PixelsOfSuggestion(line, kAddedColour), 0);
    EXPECT_EQ(PixelsOfSuggestion(0, kAddedColour), 0);  // the same English: nothing marked

    // Ctrl+1 takes the best; the Save button saves it, and the item is no longer outdated.
    SetFocus(Control(kSuggestionsList));
    Key('1', {VK_CONTROL});
    EXPECT_EQ(TextOf(kTranslationEdit), L"Eine Datei \u00F6ffnen");
    Click(kSaveButton);
    EXPECT_EQ(ReadAll(Lang + "german.lng"),
              LngBytes(LngLines("Deutsch", 0x0407,
                                {"0001-0000-0001-0:Eine Datei öffnen", "0001-0000-0002-0:Eine Datei öffnen"})));
    EXPECT_TRUE(PumpUntil(
        *Form, [&] { return Caption(3) == "Outdated Items (0)"; }, 500))
        << Caption(3);
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

// Tab runs from the page's list through the pane, top to bottom, and on to the directory; each label's access
// key leads to its control, the Save button's presses it, and no two controls share a key; each control of
// the pane is named by the label right before it, as a screen reader takes a name.
TEST_F(Win32OutdatedPane, EveryControlIsReachedByTabAndByItsAccessKeyAndNamedByItsLabel)
{
    SetFocus(Control(kTranslationEdit));
    Key('1', {VK_CONTROL});  // a change: the Save button is enabled, and in the order of Tab
    ASSERT_TRUE(IsWindowEnabled(Control(kSaveButton)));
    const int expected[] = {kOutdatedItemsListBox, kEnglishText,  kWasText,      kChangesText,
                            kTranslationEdit,      kSaveButton,   kFindingsText, kSuggestionsList,
                            kSecondLanguageBox,    kDirectoryEdit};
    HWND at = Control(kOutdatedItemsListBox);
    for (size_t i = 1; i < std::size(expected); ++i) {
        at = GetNextDlgTabItem(Form->Handle(), at, FALSE);
        EXPECT_EQ(GetDlgCtrlID(at), expected[i]) << "after " << expected[i - 1];
    }

    const std::pair<char, int> keys[] = {{'e', kEnglishText},      {'w', kWasText},      {'h', kChangesText},
                                         {'t', kTranslationEdit},  {'k', kFindingsText}, {'g', kSuggestionsList},
                                         {'l', kSecondLanguageBox}};
    for (const auto& [letter, id] : keys) {
        SetFocus(Control(kOutdatedItemsListBox));
        AltKey(letter);
        EXPECT_EQ(GetFocus(), Control(id)) << letter;
    }
    std::set<char> taken;
    for (HWND child = GetWindow(Form->Handle(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = {};
        GetClassNameA(child, name, sizeof name);
        const char key = model::AccessKey(WindowTextA(child));
        const bool prefix = (GetWindowLongA(child, GWL_STYLE) & SS_NOPREFIX) == 0 || std::string(name) == "Button";
        if (IsWindowVisible(child) && key != 0 && prefix &&
            (std::string(name) == "Static" || std::string(name) == "Button")) {
            EXPECT_TRUE(taken.insert(key).second) << "two controls answer Alt+" << key;
        }
    }

    for (size_t row = 0; row < std::size(kPaneFields); ++row) {
        const HWND label = GetWindow(Control(kPaneFields[row]), GW_HWNDPREV);
        EXPECT_EQ(label, Control(kPaneLabels[row]));
        EXPECT_EQ(WindowTextA(label), model::kEditPaneCaptions[row]);
    }
    EXPECT_EQ(WindowTextA(Control(kSaveButton)), model::kSaveButtonCaption);

    // Alt+S saves.
    SetFocus(Control(kTranslationEdit));
    AltKey('s');
    EXPECT_EQ(ReadAll(Lang + "german.lng"),
              LngBytes(LngLines("Deutsch", 0x0407,
                                {"0001-0000-0001-0:Eine Datei öffnen", "0001-0000-0002-0:Eine Datei öffnen"})));
}
#endif

// The pane's places at every DPI that Windows offers: inside the lists' place, below the list, no control over
// another; compact where the place is short, the list keeping its least height.
TEST(EditPaneLayout, FitsUnderTheListAtEveryDpiAndGoesCompactWhereItIsShort)
{
    for (const int dpi : {96, 120, 144, 192}) {
        const auto s = [dpi](int value) { return model::ScaleToDpi(value, dpi); };
        const TEditPaneMeasures measures{s(90), s(13), s(30), 17, s(21)};
        for (const bool outdated : {false, true}) {
            const int designed = EditPaneHeight(dpi, measures, outdated, false);
            for (const int listHeight : {s(kOpeningListHeight), s(kLeastListHeight) - 1}) {
                const model::TPlace area{s(8), s(120), s(419), listHeight + designed};
                const TEditPanePlaces places = EditPanePlaces(area, dpi, measures, outdated);
                const bool compact = listHeight < s(kLeastListHeight);
                const std::string where =
                    std::to_string(dpi) + " DPI" + (outdated ? ", outdated" : "") + (compact ? ", short" : "");
                EXPECT_EQ(places.Compact, compact) << where;
                EXPECT_GE(places.List.Height, s(kLeastListHeight)) << where;
                std::vector<model::TPlace> shown = {places.List, places.SaveButton};
                for (int row = 0; row < kPaneRows; ++row) {
                    const bool rowShown = outdated || (row != kWasRow && row != kChangesRow);
                    EXPECT_EQ(places.Fields[row].Width > 0, rowShown) << where << ", row " << row;
                    if (!rowShown)
                        continue;
                    model::TPlace field = places.Fields[row];
                    if (row == kSecondRow)
                        field.Height = measures.BoxHeight;  // the closed list
                    shown.push_back(places.Labels[row]);
                    shown.push_back(field);
                }
                for (size_t i = 0; i < shown.size(); ++i) {
                    const model::TPlace& a = shown[i];
                    EXPECT_TRUE(a.Left >= area.Left && a.Top >= area.Top &&
                                a.Left + a.Width <= area.Left + area.Width &&
                                a.Top + a.Height <= area.Top + area.Height)
                        << where << ": place " << i << " leaves the pages";
                    for (size_t j = i + 1; j < shown.size(); ++j) {
                        const model::TPlace& b = shown[j];
                        EXPECT_FALSE(a.Left < b.Left + b.Width && b.Left < a.Left + a.Width &&
                                     a.Top < b.Top + b.Height && b.Top < a.Top + a.Height)
                            << where << ": places " << i << " and " << j;
                    }
                }
                // The Save button right of the translation.
                EXPECT_EQ(places.Fields[kTranslationRow].Left + places.Fields[kTranslationRow].Width + s(6),
                          places.SaveButton.Left)
                    << where;
                EXPECT_EQ(places.SaveButton.Width, s(75)) << where;
            }
        }
    }
}

}  // namespace
