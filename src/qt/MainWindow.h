// The main window on Qt: the directory to examine, the reference and the comparison language, and the
// result of their comparison on the pages "Missing Items", "Unnecessary Items" and "Suspicious Items", with
// a status line under them. The window lays out its controls and forwards their events; what happens then
// is the window model's (MainFormModel.h).
#pragma once

#include "core/lng/Localization.h"
#include "model/Application.h"
#include "model/EditActions.h"
#include "model/ExchangeActions.h"
#include "model/MainFormModel.h"
#include "qt/StatusLine.h"

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLayout;
class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QShortcut;
class QSplitter;
class QTabWidget;

namespace quorvale::qt {

class TEditPaneView;
class TIconImage;
class TItemLinesModel;

// What the window takes from the program's start: its own directory (ending with the path separator) and
// the command-line arguments after the program's name.
struct TStartup {
    QString ProgramDirectory;
    QStringList Arguments;

    static TStartup FromApplication();
};

using model::kCopyrightLine;
using model::kSelectDirectoryPrompt;

class TMainForm : public QWidget,
                  private model::IMainFormView,
                  private model::IExchangeView,
                  private model::IEditActionsView {
    Q_OBJECT
public:
    // `startup` stands in for the program's own directory and arguments (the application's by default).
    explicit TMainForm(std::optional<TStartup> startup = std::nullopt, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The program's start: shows the window and lets it paint before the first scan and comparison run
    // (show() alone runs them before the window appears), then emits Started.
    void ShowThenScan();

    // The controls, as the window lays them out.
    QLabel* Label1;
    QLineEdit* DirectoryEdit;
    QPushButton* SelDirButton;
    QLabel* Label2;
    QComboBox* ComboBox1;
    QLabel* Label3;
    QComboBox* ComboBox2;
    QPushButton* AboutButton;
    QPushButton* RefreshButton;
    QPushButton* CloseButton;
    QTabWidget* PageControl;
    QWidget* MissingItemsTabSheet;
    QListView* MissingItemsListBox;
    QWidget* UnnecessaryItemsTabSheet;
    QListView* UnnecessaryItemsListBox;
    QWidget* SuspiciousItemsTabSheet;
    QListView* SuspiciousItemsListBox;
    QWidget* OutdatedItemsTabSheet;
    QListView* OutdatedItemsListBox;
    QAction* ChooseBaselineMenuItem;  // in the Outdated Items page's popup menu
    // The edit pane under the pages, hidden while no item of the Missing, Outdated or Suspicious Items is
    // selected; the splitter between them.
    QSplitter* PageSplitter;
    TEditPaneView* EditPane;
    TStatusLine* StatusLabel;
    TIconImage* IconImage;
    // Each page's popup menu with "&Copy Item" (the selected lines, also Ctrl+C) and "Copy &All", by page.
    QListView* ItemLists[model::kItemPageCount];
    QMenu* ItemListPopupMenus[model::kItemPageCount];
    QAction* CopyItemMenuItems[model::kItemPageCount];
    QAction* CopyAllMenuItems[model::kItemPageCount];
    // "&Export for Translation..." (every page but the Unnecessary Items, where it is none) and "&Import
    // Translations..." on every page's menu.
    QAction* ExportMenuItems[model::kItemPageCount] = {};
    QAction* ImportMenuItems[model::kItemPageCount] = {};
    // Behind them the items that change the comparison file: "&Remove Item" (also Delete on the list) and
    // "Re&move all unnecessary items" on the Unnecessary Items page only, "&Undo" on every page. Ctrl+Z
    // clicks Undo anywhere in the window but in the two fields that take typing, where it undoes the typing.
    QAction* RemoveItemMenuItem = nullptr;
    QAction* RemoveAllMenuItem = nullptr;
    QAction* UndoMenuItems[model::kItemPageCount] = {};
    QShortcut* UndoKey = nullptr;
    QMenu* MissingListPopupMenu;
    QAction* CopyMissingMenuItem;
    // The pause in typing after which a typed directory is scanned.
    QTimer RescanTimer;
    // Following the files: the watcher of the directory and the two compared files, and the timer that
    // waits for their changes to settle.
    QFileSystemWatcher* FileWatcher;
    QTimer FollowTimer;

    // The event handlers. Events reach them through RunHandler, so that an error is reported and goes no
    // further; all but the form's own pass the event on to the model.
    void FormCreate();
    void FormShow();
    void DirectoryEditChange();
    void ComboBoxChange();
    void RefreshButtonClick();
    void SelDirButtonClick();
    void AboutButtonClick();
    void CloseButtonClick();
    // The edits (MainWindowEdits.cpp): Save keeps the focus in the pane's translation field and the line
    // selected in view.
    void SaveTranslationClick();
    void UndoClick();
    void RemoveItemClick();
    void RemoveAllClick();

    // The catalogue of the last scan; none before the first.
    const TAvailableLocalizationList* Available() const { return FModel->Available(); }
    uint16_t RefLangID() const { return FModel->RefLangID(); }
    uint16_t CmpLangID() const { return FModel->CmpLangID(); }
    QStringList MissingItems() const;
    QStringList UnnecessaryItems() const;
    QStringList SuspiciousItems() const;
    QStringList OutdatedItems() const;
    // The Outdated Items page is still counting (off the window's thread).
    bool OutdatedCounting() const;

    // The DPI that the margins are computed from (DPI x 8 div 96); 0 (the default) takes the screen's
    // logical DPI. Takes effect at once.
    void SetScreenDpi(int dpi);
    int ScreenDpi() const;

signals:
    // The first scan and comparison that ShowThenScan waited for are done.
    void Started();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Handle(void (TMainForm::*handler)());
    // The controls and their events (MainWindow.cpp), in the order CreateControls makes them.
    void CreateControls();
    void CreateTopBar();
    void CreatePages();
    void LayOutControls();
    void CreatePageMenus();
    void ChainFocus();
    void ConnectEvents();
    void ApplyMargins();
    int DefaultClientWidth() const;
    void ApplyMinimumOuterSize();
    void StartWhenPainted(int triesLeft);
    void ShowPopupMenu(int page, const QPoint& where);
    // The selection of a page or the page in front changed: the edit pane follows (not while the model
    // itself sets a page's lines or selection).
    void ReportSelection(int page);
    void MakeRoomForPane();
    QComboBox* LanguageBox(model::TLanguageBox box) const;

    // The view that the model drives (MainWindowView.cpp).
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

    // IExchangeView (MainWindowExchange.cpp).
    bool AskExportFileName(const std::string& suggested, std::string& path) override;
    bool AskImportFileName(std::string& path) override;
    bool ConfirmImport(const model::TImportQuestion& question) override;
    void ShowInformation(const std::string& text) override;

    // IEditActionsView (MainWindowEdits.cpp).
    bool Ask(const model::TQuestion& question) override;
    void SetEditMenuStates(const model::TEditMenuStates& states) override;
    void ConnectEdits();
    // After an edit: the focus back where it was in the pane, and the page's selected line in view.
    void AfterEdit(bool paneHadFocus);

    std::unique_ptr<model::TMainFormModel> FModel;
    std::optional<TStartup> FStartup;
    int FScreenDpi = 0;
    bool FScanWhenPainted = false;
    TItemLinesModel* FPages[model::kItemPageCount] = {};
    QWidget* FPageSheets[model::kItemPageCount] = {};
    QLayout* FFormLayout = nullptr;
    bool FModelSelecting = false;  // the model is setting a page's lines or selection
    bool FPaneOpened = false;      // the edit pane has shown an item since the window opened
};

}  // namespace quorvale::qt
