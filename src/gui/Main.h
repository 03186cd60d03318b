// The main window on Qt: the directory to examine, the reference and the comparison language, and the
// result of their comparison on the two pages "Missing Items" and "Unnecessary Items". The window lays out
// its controls and forwards their events; what happens then is the window model's (MainFormModel.h).
#pragma once

#include "Application.h"
#include "Localization.h"
#include "MainFormModel.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QStringListModel;
class QTabWidget;

namespace quorvale::gui {

class TIconImage;

// What the window takes from the program's start: its own directory (ending with the path separator) and
// the command-line arguments after the program's name.
struct TStartup {
    QString ProgramDirectory;
    QStringList Arguments;

    static TStartup FromApplication();
};

using model::kCopyrightLine;
using model::kSelectDirectoryPrompt;

class TMainForm : public QWidget, private model::IMainFormView {
    Q_OBJECT
public:
    // `startup` stands in for the program's own directory and arguments (the application's by default).
    explicit TMainForm(std::optional<TStartup> startup = std::nullopt, QWidget* parent = nullptr);
    ~TMainForm() override;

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
    TIconImage* IconImage;
    QMenu* MissingListPopupMenu;
    QAction* CopyMissingMenuItem;

    // The event handlers. Events reach them through RunHandler, so that an error is reported and goes no
    // further; all but the form's own pass the event on to the model.
    void FormCreate();
    void FormShow();
    void FormResize();
    void DirectoryEditChange();
    void ComboBoxChange();
    void RefreshButtonClick();
    void SelDirButtonClick();
    void AboutButtonClick();
    void CloseButtonClick();
    void MissingListPopupMenuPopup();
    void CopyMissingMenuItemClick();

    // Compares the entries selected in ComboBox1 (reference) and ComboBox2 (comparison) and fills the two
    // result lists.
    void CompareLanguages();

    // The catalogue of the last scan; none before the first.
    const TAvailableLocalizationList* Available() const { return FModel->Available(); }
    uint16_t RefLangID() const { return FModel->RefLangID(); }
    uint16_t CmpLangID() const { return FModel->CmpLangID(); }
    QStringList MissingItems() const;
    QStringList UnnecessaryItems() const;

    // The DPI that FormResize computes its margins from; 0 (the default) takes the screen's logical DPI.
    void SetScreenDpi(int dpi) { FScreenDpi = dpi; }
    int ScreenDpi() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Handle(void (TMainForm::*handler)());
    void CreateControls();
    void ApplyMinimumOuterSize();
    QComboBox* LanguageBox(model::TLanguageBox box) const;

    // The view that the model drives.
    std::string DirectoryText() const override;
    void SetDirectoryText(const std::string& path) override;
    void SetLanguageEntries(model::TLanguageBox box, const std::vector<std::string>& entries) override;
    void SetLanguageSelection(model::TLanguageBox box, int index) override;
    int LanguageSelection(model::TLanguageBox box) const override;
    void SetItemLines(model::TItemPage page, const std::vector<std::string>& lines) override;
    int MissingSelection() const override;
    void SetCopyItemEnabled(bool enabled) override;
    void SetClipboardText(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowError(const std::string& text) override;
    void SetBusy(bool busy) override;
    bool BrowseForDirectory(const std::string& prompt, std::string& directory) override;
    void ShowAbout(const model::TAboutTexts& texts) override;
    void Close() override;

    std::unique_ptr<model::TMainFormModel> FModel;
    std::optional<TStartup> FStartup;
    int FScreenDpi = 0;
    QStringListModel* FMissingModel = nullptr;
    QStringListModel* FUnnecessaryModel = nullptr;
};

} // namespace quorvale::gui
