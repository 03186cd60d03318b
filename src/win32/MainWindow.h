// The main window on Win32 and the common controls: the directory to examine, the reference and the
// comparison language, the result of their comparison on the pages "Missing Items", "Unnecessary Items",
// "Suspicious Items" and "Outdated Items", and a status line under the pages. The window lays out its controls and
// forwards their notifications; what happens then is the window model's (MainFormModel.h). Texts in the controls are
// the ANSI code page.
#pragma once

#include "model/EditActions.h"
#include "model/EditPane.h"
#include "model/ExchangeActions.h"
#include "model/FormTable.h"
#include "model/MainFormModel.h"
#include "win32/EditPaneLayout.h"
#include "win32/FolderWatch.h"
#include "win32/Fonts.h"
#include "win32/GdiObjects.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quorvale::win32 {

// The controls' identifiers. CloseButton is IDCANCEL, so that the Escape key clicks it.
enum : int {
    kDirectoryEdit = 1001,
    kSelDirButton,
    kComboBox1,
    kComboBox2,
    kAboutButton,
    kRefreshButton,
    kPageControl,
    kMissingItemsListBox,
    kUnnecessaryItemsListBox,
    kLabel1,
    kLabel2,
    kLabel3,
    kCopyMissingMenuItem,
    kRescanTimer,
    kSuspiciousItemsListBox,
    kStatusLine,
    kCopyUnnecessaryMenuItem,
    kCopySuspiciousMenuItem,
    kCopyAllMissingMenuItem,
    kCopyAllUnnecessaryMenuItem,
    kCopyAllSuspiciousMenuItem,
    kOutdatedItemsListBox,
    kCopyOutdatedMenuItem,
    kCopyAllOutdatedMenuItem,
    kChooseBaselineMenuItem,
    kExportMissingMenuItem,
    kExportSuspiciousMenuItem,
    kExportOutdatedMenuItem,
    kImportTranslationsMenuItem,
    kFollowTimer,
    // The edit pane under the pages, each label right before its control (the order of Tab).
    kEnglishLabel,
    kEnglishText,
    kWasLabel,
    kWasText,
    kChangesLabel,
    kChangesText,
    kTranslationLabel,
    kTranslationEdit,
    kSaveButton,
    kFindingsLabel,
    kFindingsText,
    kSuggestionsLabel,
    kSuggestionsList,
    kSecondLanguageLabel,
    kSecondLanguageBox,
    kCheckTimer,
    // The edit items of the pages' menus: Remove and Remove All on the Unnecessary Items page, Undo on each.
    kRemoveItemMenuItem,
    kRemoveAllMenuItem,
    kUndoMenuItem,
    kCloseButton = IDCANCEL,
};

// Per page, in the order of model::TItemPage: its list box and its popup menu's items (0: the page has none).
inline constexpr int kPageLists[model::kItemPageCount] = {kMissingItemsListBox, kUnnecessaryItemsListBox,
                                                          kSuspiciousItemsListBox, kOutdatedItemsListBox};
inline constexpr int kCopyItems[model::kItemPageCount] = {kCopyMissingMenuItem, kCopyUnnecessaryMenuItem,
                                                          kCopySuspiciousMenuItem, kCopyOutdatedMenuItem};
inline constexpr int kCopyAllItems[model::kItemPageCount] = {kCopyAllMissingMenuItem, kCopyAllUnnecessaryMenuItem,
                                                             kCopyAllSuspiciousMenuItem, kCopyAllOutdatedMenuItem};
inline constexpr int kExportItems[model::kItemPageCount] = {kExportMissingMenuItem, 0, kExportSuspiciousMenuItem,
                                                            kExportOutdatedMenuItem};

// A task that another thread hands to the window's thread: its lParam owns a std::function<void()>.
inline constexpr UINT kPostedTaskMessage = WM_APP + 1;
// The directory's watch saw a change (FolderWatch.h).
inline constexpr UINT kFilesChangedMessage = WM_APP + 2;

// The edit pane's labels and the controls they name, top to bottom (the Save button stands right of the
// translation).
inline constexpr int kPaneLabels[] = {kEnglishLabel,  kWasLabel,         kChangesLabel,       kTranslationLabel,
                                      kFindingsLabel, kSuggestionsLabel, kSecondLanguageLabel};
inline constexpr int kPaneFields[] = {kEnglishText,  kWasText,         kChangesText,      kTranslationEdit,
                                      kFindingsText, kSuggestionsList, kSecondLanguageBox};

// The program's own directory (ending with a backslash) and its arguments after its name.
model::TStartup StartupFromCommandLine(int argc, char** argv);

class TMainForm : private model::IMainFormView,
                  private model::IExchangeView,
                  private model::IEditPaneView,
                  private model::IEditActionsView {
public:
    // Creates the window, hidden (FormCreate). `startup` stands in for the program's own directory and
    // arguments; `userLangID` for the user's default language.
    explicit TMainForm(model::TStartup startup, std::optional<uint16_t> userLangID = std::nullopt);
    ~TMainForm() override;
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // FormShow: the directory text from the start-up, the layout, then the window appears.
    void Show(int showCommand = SW_SHOWNORMAL);
    // Ends the message loop when the window is destroyed (the program's main window does).
    void SetQuitOnDestroy(bool quit) { FQuitOnDestroy = quit; }

    // The window, none once it is destroyed, and its controls.
    HWND Handle() const { return FHandle; }
    HWND Control(int id) const { return FHandle != nullptr ? GetDlgItem(FHandle, id) : nullptr; }
    HWND ToolTip() const { return FToolTip; }
    // The popup menu of a page's list: "&Copy Item" (the selected lines) and "Copy &All".
    HMENU PopupMenu(model::TItemPage page) const { return FPopupMenus[static_cast<int>(page)]; }
    const model::TMainFormModel& Model() const { return *FModel; }
    const std::vector<uint8_t>& IconData() const { return FIconData; }
    bool Busy() const { return FBusy; }
    // The font that an entry of a language list is drawn in.
    HFONT EntryFont(model::TLanguageBox box, int index) const
    {
        const std::vector<HFONT>& fonts = FEntryFonts[box == model::TLanguageBox::Reference ? 0 : 1];
        return index >= 0 && static_cast<size_t>(index) < fonts.size() ? fonts[static_cast<size_t>(index)] : nullptr;
    }
    // The edit pane shows an item, and what the model put into it.
    bool EditPaneShown() const { return FPaneShown; }
    const model::TEditPane& EditPane() const { return FModel->EditPane(); }

    // The DPI that the font, the layout and FormResize use: the window's monitor's. Setting it makes the
    // font anew and lays the window out again at its size, as WM_DPICHANGED does.
    int ScreenDpi() const { return FScreenDpi; }
    void SetScreenDpi(int dpi);
    void FormResize();

    // The window's own keys, before the message loop hands a message on: F5 refreshes anywhere in the
    // window, Shift+F10 on a list opens its popup menu, Ctrl+Z outside the edit fields is Undo; the edit
    // pane's keys (Ctrl+Enter, Ctrl+1 to Ctrl+9). True when the message was taken.
    bool PreTranslateMessage(const MSG& message);

private:
    // The window and its messages (MainWindow.cpp).
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HWND MakeControl(DWORD exStyle, const char* className, const char* text, DWORD style, int id);
    void CreateControls();
    void Command(int id, int code);
    template <class Handler>
    void Guard(Handler&& handler);
    // The pages (MainWindowPages.cpp).
    void CreatePages();
    void ShowPage(int page);
    void FitLineWidths(int page, const std::vector<std::string>& shown);
    bool ListKey(int page, UINT key);
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR form);
    // The popup menus (MainWindowMenus.cpp).
    void CreatePopupMenus();
    void ShowPopupMenu(int page, HWND list, LPARAM where);
    // The tooltips (MainWindowToolTips.cpp).
    void CreateToolTip();
    void AddToolTip(HWND control);
    const std::string& ToolTipText(HWND control);
    void AnswerToolTip(NMHDR* header);
    // The layout (MainWindowLayout.cpp).
    model::TFormMeasures Measures() const;
    POINT MinimumTrackSize() const;
    // The fonts of the files' texts (MainWindowFonts.cpp): a text is drawn in the design font, or where it
    // holds letters that the design font does not draw, in the family that draws them, or the most of them.
    // The directory field, the pages' lists and the status line take the font of all their texts; the
    // language lists (drawn by the window) and the tooltips that of each entry; the labels, the buttons and
    // the tabs keep the design font.
    HFONT FontFor(const std::wstring& characters);
    HFONT FontForText(const std::string& utf8);
    // The characters that the texts of `control` now hold: its font follows them.
    void NoteTexts(int control, const TCharacterSet& characters);
    void ApplyTextFonts();
    int DesignLineHeight() const;
    void MeasureEntry(MEASUREITEMSTRUCT& item) const;
    void DrawEntry(const DRAWITEMSTRUCT& item);
    // The list of a language box, and the width of the lists when open (MainWindowView.cpp). The window draws
    // the entries of three lists: the two languages compared and the edit pane's second language.
    HWND LanguageBox(model::TLanguageBox box) const;
    static constexpr int kEntryLists = 3;
    HWND EntryList(int list) const;
    static int EntryListOf(UINT controlID);
    void SetListEntries(int list, const std::vector<std::string>& entries);
    void FitOpenLists();

    // The edit pane (MainWindowPane.cpp): its controls, their notifications and keys, the suggestions drawn
    // with their differing words marked, and its part of the layout (MainWindowLayout.cpp).
    void CreateEditPane();
    bool PaneCommand(int id, int code);
    bool PaneKey(const MSG& message);
    bool IsPaneControl(HWND window) const;
    void ShowPaneControls();
    void FitScrollBars();
    void ShowChanges();
    void MeasureSuggestion(MEASUREITEMSTRUCT& item) const;
    void DrawSuggestion(const DRAWITEMSTRUCT& item);
    void FitSuggestionWidths();
    void PlaceEditPane(const model::TPlace& lists);
    TEditPaneMeasures PaneMeasures() const;
    int SuggestionHeight() const;
    void OpenEditPane();
    static LRESULT CALLBACK TranslationProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                            DWORD_PTR form);

    // The view that the model drives (MainWindowView.cpp; the pages', the menus' and the dialogs' parts in
    // theirs).
    std::string DirectoryText() const override;
    void SetDirectoryText(const std::string& path) override;
    void SetLanguageEntries(model::TLanguageBox box, const std::vector<std::string>& entries) override;
    void SetLanguageSelection(model::TLanguageBox box, int index) override;
    int LanguageSelection(model::TLanguageBox box) const override;
    void SetItemLines(model::TItemPage page, const std::vector<std::string>& lines) override;
    void SetItemToolTips(model::TItemPage page, const std::vector<std::string>& toolTips) override;
    void SetPageCaption(model::TItemPage page, const std::string& caption) override;
    std::vector<int> SelectedItems(model::TItemPage page) const override;
    void SetSelectedItems(model::TItemPage page, const std::vector<int>& rows) override;
    int TopItem(model::TItemPage page) const override;
    void SetTopItem(model::TItemPage page, int row) override;
    bool WatchFiles(const std::string& directory, const std::vector<std::string>& files) override;
    void StartFollowTimer(int milliseconds) override;
    void StopFollowTimer() override;
    void SetCopyEnabled(model::TItemPage page, bool copySelected, bool copyAll) override;
    void SetClipboardText(const std::string& text) override;
    void SetStatusText(const std::string& text) override;
    void StartRescanTimer(int milliseconds) override;
    void StopRescanTimer() override;
    void ShowWarning(const std::string& text) override;
    void ShowError(const std::string& text) override;
    void SetBusy(bool busy) override;
    bool BrowseForDirectory(const std::string& prompt, std::string& directory) override;
    void ShowAbout(const model::TAboutTexts& texts) override;
    void Close() override;
    void ShowPage(model::TItemPage page) override;
    bool WindowThreadPosts() const override { return true; }
    void PostToWindowThread(std::function<void()> task) override;

    // The edit pane that the model drives.
    void ShowEditPane(bool shown) override;
    void SetPaneTexts(const model::TPaneTexts& texts) override;
    void SetTranslationText(const std::string& text) override;
    void SetFindings(const std::vector<std::string>& lines) override;
    void SetSuggestions(const std::vector<model::TPaneSuggestion>& suggestions, const std::string& note) override;
    void SetSecondLanguages(const std::vector<std::string>& entries, int selected) override;
    void StartCheckTimer(int milliseconds) override;
    void StopCheckTimer() override;
    void SetSaveEnabled(bool enabled) override;

    // The edits of the comparison file: their question, and the states of their menu items (MainWindowMenus.cpp).
    bool Ask(const model::TQuestion& question) override;
    void SetEditMenuStates(const model::TEditMenuStates& states) override;
    // Save, from the button or Ctrl+Enter: the focus stays in the translation field for the next item.
    void SaveTranslation();
    void ShowSelectedLine();

    // The dialogs of export and import.
    bool AskExportFileName(const std::string& suggested, std::string& path) override;
    bool AskImportFileName(std::string& path) override;
    bool ConfirmImport(const model::TImportQuestion& question) override;
    void ShowInformation(const std::string& text) override;

    model::TStartup FStartup;
    std::optional<uint16_t> FUserLangID;
    std::unique_ptr<model::TMainFormModel> FModel;
    HWND FHandle = nullptr;
    HWND FFocus = nullptr;
    HWND FToolTip = nullptr;  // the tooltips of the closed language lists and of the pages' lines
    std::vector<std::string> FEntries[kEntryLists];  // the entries of the lists that the window draws (ANSI)
    std::string FToolTipText;                        // the text a tooltip was last given
    std::wstring FToolTipWide;                       // the same as UTF-16
    std::vector<std::string> FItemToolTips[model::kItemPageCount];  // per line of a page (ANSI)
    HWND FHoverList = nullptr;  // the page's list under the mouse and the line there (-1: none)
    int FHoverLine = -1;
    HMENU FPopupMenus[model::kItemPageCount] = {};
    std::unique_ptr<TFolderWatch> FFolderWatch;  // made with the window
    TFont FFont;
    std::map<int, std::wstring> FControlTexts;       // the characters of each control's texts
    std::map<std::wstring, std::wstring> FFamilies;  // by characters, the family that draws them; empty: FFont
    std::map<std::wstring, TFont> FFamilyFonts;      // the families' fonts at the window's DPI
    std::vector<HFONT> FEntryFonts[kEntryLists];     // the font of each entry of those lists
    std::vector<uint8_t> FIconData;                  // the program's icon, which the About box shows
    int FScreenDpi = 96;
    // The edit pane: shown, on an outdated item, opened once (the window grew to make room for it); what it
    // shows; the text that the window sets in the translation field (no typing).
    bool FPaneShown = false;
    bool FPaneOutdated = false;
    bool FPaneOpened = false;
    bool FSettingTranslation = false;
    model::TPaneTexts FPaneTexts;
    std::vector<model::TPaneSuggestion> FSuggestions;
    std::string FSuggestionsNote;
    std::vector<HFONT> FSuggestionFonts;  // per line of the suggestions
    bool FBusy = false;
    bool FQuitOnDestroy = false;
};

}  // namespace quorvale::win32
