// The main window without its toolkit: the directory to examine, the catalogue of its localization files,
// the preferred languages, the comparison of the two chosen files and what the window shows of it. Each
// window (Qt, Win32) implements IMainFormView over its own controls and forwards its events to the
// handlers of TMainFormModel; the model decides everything else. No GUI library here.
//
// Texts that cross the view interface are UTF-8, except the directory text, which is a path in the form
// the core takes it (the ANSI code page on Windows, the file system's bytes elsewhere).
#pragma once

#include "core/lng/Localization.h"
#include "core/outdated/OutdatedResult.h"
#include "core/platform/Platform.h"
#include "exchange/LngEdits.h"
#include "model/Application.h"
#include "model/FileFollowing.h"
#include "model/ItemPages.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvale::model {

class TOutdatedCounter;
class IExchangeView;
class IEditActionsView;
class IEditPaneView;
class TEditPane;

// The status line while a file that changed is read once more (it was caught half-written).
inline constexpr char kFollowReadingAgain[] = "A file changed while it was read: reading it again...";

// The two drop-down lists: ComboBox1 holds the reference language, ComboBox2 the comparison language.
enum class TLanguageBox { Reference, Comparison };

// The result pages: the two lists of the comparison, the findings of the checks on the same pair, and the
// translations older than their English (counted off the window's thread, see OutdatedPage.h).
enum class TItemPage { Missing, Unnecessary, Suspicious, Outdated };
inline constexpr int kItemPageCount = 4;

// The texts of the About box.
struct TAboutTexts {
    std::string Caption;
    std::string Program;
    std::string Version;
    std::string Copyright;
};

// What the window takes from the program's start: its own directory (ending with the path delimiter) and
// the command-line arguments after the program's name, as paths in the core's form.
struct TStartup {
    std::string ProgramDirectory;
    std::vector<std::string> Arguments;
};

// What a window offers the model. Every call comes from the model on the GUI thread, inside one of its
// handlers.
class IMainFormView {
public:
    virtual ~IMainFormView() = default;

    // The directory field. SetDirectoryText changes the text; when that is a change, the window reports it
    // to DirectoryEditChange before SetDirectoryText returns, as a change of the text by the user is
    // reported. The window may also report a text set again unchanged; the model ignores that.
    virtual std::string DirectoryText() const = 0;
    virtual void SetDirectoryText(const std::string& path) = 0;

    // The drop-down lists: their entries, and the selected position (-1 for none). Setting either never
    // reports a pick: only the user's own picks reach ComboBoxChange.
    virtual void SetLanguageEntries(TLanguageBox box, const std::vector<std::string>& entries) = 0;
    virtual void SetLanguageSelection(TLanguageBox box, int index) = 0;
    virtual int LanguageSelection(TLanguageBox box) const = 0;

    // The result pages: their lines, replaced as a whole, their tab captions, and the selected lines of a
    // page (positions, in any order; none when nothing is selected).
    virtual void SetItemLines(TItemPage page, const std::vector<std::string>& lines) = 0;
    // The tooltips of a page's lines as last set, line by line: a line whose tooltip is empty, or that has
    // none, shows itself whole. Setting the lines again drops them.
    virtual void SetItemToolTips(TItemPage page, const std::vector<std::string>& toolTips) = 0;
    virtual void SetPageCaption(TItemPage page, const std::string& caption) = 0;
    virtual std::vector<int> SelectedItems(TItemPage page) const = 0;

    // The popup menu of a page: "&Copy" (the selected lines) and "Copy &All".
    virtual void SetCopyEnabled(TItemPage page, bool copySelected, bool copyAll) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;

    // The status line under the pages: what the pages show, or why they show nothing.
    virtual void SetStatusText(const std::string& text) = 0;

    // A one-shot timer for the pause in typing: Start (re)starts it, so that it runs out `milliseconds` after
    // the last call, and the window then calls RescanTimerElapsed; Stop cancels it.
    virtual void StartRescanTimer(int milliseconds) = 0;
    virtual void StopRescanTimer() = 0;

    // Modal boxes owned by the window, titled kApplicationTitle with an OK button: a warning (warning icon)
    // and the error report (error icon). They return when the box is closed.
    virtual void ShowWarning(const std::string& text) = 0;
    virtual void ShowError(const std::string& text) = 0;

    // The application-wide busy cursor, on and off.
    virtual void SetBusy(bool busy) = 0;

    // The folder picker, modal, with `prompt` above the folders and `directory` (without its trailing
    // delimiter) selected. True with `directory` set to the chosen folder's path when the user confirmed
    // one; false, `directory` untouched, when cancelled.
    virtual bool BrowseForDirectory(const std::string& prompt, std::string& directory) = 0;

    // The view of a page's lines: select exactly `rows` (none clears the selection), and the line at the top
    // of the page (0 when it holds none; a row past the end scrolls as far as it can).
    virtual void SetSelectedItems(TItemPage page, const std::vector<int>& rows) = 0;
    virtual int TopItem(TItemPage page) const = 0;
    virtual void SetTopItem(TItemPage page, int row) = 0;

    // Following the files. WatchFiles replaces what the window watches with `directory` (its files coming,
    // going, being renamed) and the files at `files`; an empty directory stops the watching. On a change the
    // window calls FilesChanged, as often as it likes. False where the system cannot watch them (a network
    // drive, no watches left): then the model looks at the files itself now and then.
    virtual bool WatchFiles(const std::string& directory, const std::vector<std::string>& files) = 0;
    // A one-shot timer of its own for following the files: Start (re)starts it, so that it runs out
    // `milliseconds` after the last call, and the window then calls FollowTimerElapsed; Stop cancels it.
    virtual void StartFollowTimer(int milliseconds) = 0;
    virtual void StopFollowTimer() = 0;

    // Whether the window hands tasks to its own thread (PostToWindowThread): then the Outdated Items are
    // counted off that thread; a window that cannot has them counted at once.
    virtual bool WindowThreadPosts() const { return false; }
    // Runs `task` soon on the window's thread; called from any thread.
    virtual void PostToWindowThread(std::function<void()> /*task*/) {}

    // The modal About box, with the program's icon, which the window holds itself.
    virtual void ShowAbout(const TAboutTexts& texts) = 0;

    // Closes the window; since it is the main window, the program ends. The window asks the model's CanClose
    // first, as it does for every way of closing it (the close box, the system menu, Escape).
    virtual void Close() = 0;
    // Brings `page` to the front, as a click on its tab does; the window then reports ItemSelectionChange.
    virtual void ShowPage(TItemPage page) = 0;
};

// The window's logic. Construction stands for FormCreate (the preferred languages: 1033 for the reference,
// the user's default language for the comparison; no catalogue yet); destruction for FormDestroy.
//
// Every handler runs under the error report: an error raised inside it is shown through the view's
// ShowError and goes no further. The handlers are reentrant in the one way the window needs: FormShow,
// SelDirButtonClick and Refresh set the directory text, and the window's report of that change runs
// DirectoryEditChange inside them.
//
// A text that the user types is scanned once typing pauses (kTypingPause after the last change), and what
// goes wrong in that scan is said on the status line only: a box opening under the typing hands would
// swallow the keys that follow. A text set by the program (start, folder picker) and Refresh scan at once.
//
// The window follows the files on its own: a change that the window's watcher reports is taken once the
// files have been quiet for kFollowQuiet; the directory is then catalogued and compared again, keeping the
// languages picked (while their files are there), and on every page the selected lines and the line at the
// top, by their keys. A file that cannot be read then (caught half-written) is read once more after
// kFollowRetry; what still fails is said on the status line, never in a box. Where the window cannot watch,
// the files are looked at every kFollowPoll.
class TMainFormModel {
public:
    static constexpr int kTypingPause = 300;  // milliseconds
    static constexpr int kFollowQuiet = 300;
    static constexpr int kFollowRetry = 500;
    static constexpr int kFollowPoll = 3000;

    // `userLangID` stands in for the user's default language identifier (GetUserDefaultLangID by default);
    // `check`, where given, finds the suspicious items of a compared pair in place of the program's checks.
    explicit TMainFormModel(IMainFormView& view, std::optional<uint16_t> userLangID = std::nullopt,
                            TPairCheck check = {});
    ~TMainFormModel();
    TMainFormModel(const TMainFormModel&) = delete;
    TMainFormModel& operator=(const TMainFormModel&) = delete;

    // The window is about to be shown: the program's directory, then the first argument if there is one,
    // become the directory text. The window lays itself out afterwards.
    void FormShow(const TStartup& startup);
    // The directory text changed. Set by the program: rescan and compare at once; typed: once typing
    // pauses. A text equal to the one last scanned is ignored.
    void DirectoryEditChange();
    // The typing pause is over: rescan and compare the text as it stands now.
    void RescanTimerElapsed();
    // The user picked an entry in either drop-down list: compare.
    void ComboBoxChange();
    // Rescan the directory text as it stands and compare, whether or not it changed.
    void RefreshButtonClick();
    // The window's watcher saw a change in the directory or in a loaded file.
    void FilesChanged();
    // The timer of FilesChanged (or of the retry, or of the look now and then) ran out.
    void FollowTimerElapsed();
    // The folder picker; a confirmed folder becomes the directory text.
    void SelDirButtonClick();
    void AboutButtonClick();
    void CloseButtonClick();
    // The popup menu of a page is about to open: Copy is enabled exactly when the page holds a line and one
    // is selected, Copy All when it holds a line; the edit items' states are set again (EditActions.h).
    void ItemListPopupMenuPopup(TItemPage page);
    // Puts the selected lines of a page on the clipboard, top to bottom, one per line (a single line without
    // a line break); nothing when none is selected.
    void CopyItemsClick(TItemPage page);
    // Puts every line of a page on the clipboard, one per line.
    void CopyAllClick(TItemPage page);
    // The folder picker for an older copy of the directory: the Outdated Items are then counted against it,
    // until the directory changes.
    void ChooseBaselineClick();

    // The window's dialogs for export and import (ExchangeActions.h); without them both actions do nothing.
    void SetExchangeView(IExchangeView* view) { FExchangeView = view; }
    // "Export for Translation..." on a page's menu: the page's items (Missing: the missing entries;
    // Suspicious: the suspicious ones) of the two chosen languages as XLIFF or PO, by the name's extension.
    void ExportForTranslationClick(TItemPage page);
    // "Import Translations...": an XLIFF or PO file taken into the file of its language, in place, after the
    // summary of what would change was shown and confirmed; then the directory is scanned again.
    void ImportTranslationsClick();

    // The edit pane (EditPane.h): the window's pane, whose events go to EditPane(); without one the pane
    // does nothing. The window reports ItemSelectionChange when the selection of a page changes and when a
    // page comes to the front: the pane then edits the item selected there, if that page is Missing,
    // Outdated or Suspicious Items and one line is selected.
    void SetEditPaneView(IEditPaneView* view);
    TEditPane& EditPane() { return *FEditPane; }
    void ItemSelectionChange(TItemPage page);

    // The window's edits of the comparison file (EditActions.h): the questions they ask and the states of
    // their menu items. Without the view, none of them does anything.
    void SetEditActionsView(IEditActionsView* view);
    // The pane's Save (its button, Ctrl+Enter): the pane's translation, where it differs from the file's,
    // into the comparison file; a text whose checks find an error asks first. Then the pages are compared
    // again as the files' change is followed (the saved item leaves its page, the line at the top stays), and
    // the page's next item is selected. An entry that changed in the file since the window read it is
    // refused and shown; the text typed stays in the pane.
    void SaveTranslationClick();
    // Undo (the pages' menus, Ctrl+Z outside the edit fields): takes back the last save or removal of this
    // session that is not taken back yet, with the same care: where an entry changed since, nothing is
    // written and the step is dropped. The entry taken back is selected on its page.
    void UndoClick();
    // "Remove Item" and "Remove all unnecessary items" (the Unnecessary Items page's menu): the selected
    // items, or all of them, out of the comparison file, after a question that names them or counts them.
    void RemoveItemClick();
    void RemoveAllClick();
    // The window is about to close, in whichever way: true where it may. Where the pane holds translations
    // typed and not saved, it asks first (default Cancel).
    bool CanClose();

    // The catalogue of the last scan; none before the first.
    const TAvailableLocalizationList* Available() const { return FAvailable.get(); }
    uint16_t RefLangID() const { return FRefLangID; }
    uint16_t CmpLangID() const { return FCmpLangID; }
    // The lines of the pages as the window shows them.
    const std::vector<std::string>& Lines(TItemPage page) const { return FLines[static_cast<int>(page)]; }
    const std::vector<std::string>& MissingItems() const { return Lines(TItemPage::Missing); }
    const std::string& StatusText() const { return FStatus; }
    // The Outdated Items page is still counting.
    bool OutdatedCounting() const;

private:
    // What the window showed before the files changed or an import wrote one: the files picked in the two
    // lists (their names; empty for none), and each page.
    struct TKeptView {
        std::string Files[2];
        TKeptPage Pages[kItemPageCount];
    };

    template <class Body>
    void Handle(Body&& body);
    void SetText(const std::string& path);
    // Catalogues `directory` and compares: the preferred languages, or where `keep` is given the files it
    // names while the catalogue holds them.
    void Rescan(std::string directory, const TKeptView* keep = nullptr);
    // Compares the entries selected in the two drop-down lists and fills the pages: the item lines, and a
    // placeholder line on a page left empty. Nothing is shown when either list has no selection or a file
    // fails to load (the error passes on to the handler's report).
    // The comparison and the pages: MainFormModelCompare.cpp.
    void Compare();
    void ShowPages();
    // The status line says what the pages show, or why they show nothing; a note of an action (an export,
    // an import) stands in its place until the next comparison or the user's next action (EndNote), when
    // the line says again what the pages show.
    void ShowStatus(std::string text);
    void ShowNote(std::string text);
    void EndNote();
    void StartOutdated(const TAvailableLocalization& reference, const TAvailableLocalization& comparison);
    std::string ScanStatus() const;
    // Following the files (see the class's comment; MainFormModelFollow.cpp).
    enum class TFollowStep { None, Quiet, Retry, Poll };
    void CompareNow();
    std::unique_ptr<TKeptView> KeepView() const;
    void Follow();
    void ShowKeptPage(TItemPage page, const TKeptPage& kept);
    // Each page's kept lines after a comparison (the Outdated Items' once they are counted).
    void ShowKeptView(const TKeptView& kept);
    // Watches the directory and the two picked files, or looks at them now and then where that fails.
    void Watch();
    // Forgets a change being followed: the user's own action comes first.
    void StopFollowing();

    // Tells the edit pane the item selected on the page in front (MainFormModelPane.cpp).
    void ShowPaneItem();

    // The window's edits (EditActions.cpp; their state in EditState.h).
    struct TEditState;
    // The comparison file as the comparison about to run reads it (-1: none).
    void ComparingFile(int comparison);
    // Reads what the comparison file held when the comparison read it, once per comparison; false where
    // the file changed since (then the window shows what it no longer holds).
    bool ReadStoredValues();
    // The same without a failure: one to read the file is said when an edit needs it.
    bool StoredValuesNow();
    // What it held at `key`, once read.
    std::optional<TLngValue> StoredValue(const TEntryKey& key) const;
    // Says that the comparison file changed behind the window, and compares again.
    void RefuseChangedFile(TItemPage page);
    // Writes the step of edits at the end of the undo stack, or (undo) takes it back, through the one write
    // path; where an entry changed since, nothing is written, and false comes back with `refusal` saying so,
    // to be shown once the pages show the file as it is (ShowEditRefusal).
    bool WriteStep(bool undo, std::string& refusal);
    void ShowEditRefusal(const std::string& refusal);
    // Compares again as a change of the files is followed, the comparison file staying picked: on `page`
    // the first line of an entry of `next` is then selected (in place of the lines selected), where given.
    void CompareAfterEdit(std::string fileName, TItemPage page, const std::vector<std::string>* next);
    void ShowEditStates();

    std::vector<std::string>& PageLines(TItemPage page) { return FLines[static_cast<int>(page)]; }
    // What Copy takes of a page's lines: the lines themselves, for the Suspicious Items the item line before
    // the check, or for the Outdated Items "KEY=English now".
    const std::vector<std::string>& CopyLines(TItemPage page) const;

    IMainFormView& FView;
    IExchangeView* FExchangeView = nullptr;
    IEditActionsView* FEditView = nullptr;
    std::unique_ptr<TAvailableLocalizationList> FAvailable;
    uint16_t FRefLangID = 0;
    uint16_t FCmpLangID = 0;
    bool FScanned = false;   // FDirectory holds the text of a scan
    std::string FDirectory;  // the directory text that the last scan was made for
    TPairCheck FCheck;
    std::vector<std::string> FLines[kItemPageCount];
    bool FCompared = false;     // the pages show a comparison (with a count on each tab)
    std::string FStatus;        // what the status line says
    std::string FPagesStatus;   // under a note: what the pages show
    bool FNoted = false;        // a note stands on the status line
    bool FSettingText = false;  // the program is setting the directory text: a change scans at once
    bool FQuiet = false;        // the scan running was started by typing or by the files: reports go to the status line
    std::unique_ptr<TOutdatedCounter> FOutdated;
    std::vector<std::string> FOutdatedCopy;    // per line of the Outdated Items page: what Copy gives
    std::vector<std::string> FSuspiciousCopy;  // per line of the Suspicious Items page: what Copy gives
    std::vector<std::string> FSuspiciousTips;  // per line of that page: the reference text, UTF-8
    std::string FOutdatedCaption;
    std::string FComparedStatus;  // the status of the comparison, before the outdated items' source
    std::string FBaseline;        // an older copy of the directory chosen for it; empty: history
    // Per page, the key of each line: the entry's (with the check on the Suspicious Items page), or the line
    // itself where it is no item.
    std::vector<std::string> FKeys[kItemPageCount];

    std::map<std::string, TFileStamp> FStamps;  // the .lng files of the directory when it was last catalogued
    TFollowStep FFollowStep = TFollowStep::None;
    bool FPolling = false;    // the window cannot watch: look at the files every kFollowPoll
    bool FRetried = false;    // the files were read once more since the last change
    bool FFollowing = false;  // a comparison that follows the files runs
    // A comparison runs whose caller restores the lines the user had selected (a kept view) and shows the
    // pane's item after it: the pane keeps the item it shows until then, the focus in it where it was.
    bool FRestoringView = false;
    bool FCompareFailed = false;
    // Handlers running: one that opened a box waits in it, holding entries of the catalogue, so the files'
    // change waits until it returns.
    int FHandling = 0;
    struct THandlingScope {
        int& Depth;
        explicit THandlingScope(int& depth) : Depth(depth) { ++Depth; }
        ~THandlingScope() { --Depth; }
        THandlingScope(const THandlingScope&) = delete;
        THandlingScope& operator=(const THandlingScope&) = delete;
    };
    std::unique_ptr<TEditPane> FEditPane;
    std::unique_ptr<TEditState> FEdits;
    TItemPage FPanePage = TItemPage::Missing;       // the page in front, as the last selection change said
    std::vector<TSuspiciousItem> FSuspiciousItems;  // per line of the Suspicious Items page
    std::vector<TOutdatedItem> FOutdatedItems;      // per line of the Outdated Items page, from the first
    std::unique_ptr<TKeptView> FKept;               // what the window showed before the files changed
    std::optional<TKeptPage> FOutdatedPending;      // the Outdated Items page's, until its count arrives
};

template <class Body>
void TMainFormModel::Handle(Body&& body)
{
    const THandlingScope handling(FHandling);
    RunReported(std::forward<Body>(body), [this](const std::string& text) { FView.ShowError(text); });
}

}  // namespace quorvale::model
