// The main window: the directory to examine, the reference and the comparison language, and the result of
// their comparison on the two pages "Missing Items" and "Unnecessary Items".
#pragma once

#include "Localization.h"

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

inline constexpr char kSelectDirectoryPrompt[] = "Please select the directory containing the language files.";
inline constexpr char kCopyrightLine[] = "Copyright (c) 2026 the Quorvale developers";

class TMainForm : public QWidget {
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
    // further.
    void FormCreate();
    void FormShow();
    void FormDestroy();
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
    const TAvailableLocalizationList* Available() const { return FAvailable.get(); }
    uint16_t RefLangID() const { return FRefLangID; }
    uint16_t CmpLangID() const { return FCmpLangID; }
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

    std::unique_ptr<TAvailableLocalizationList> FAvailable;
    uint16_t FRefLangID = 0;
    uint16_t FCmpLangID = 0;
    std::optional<TStartup> FStartup;
    int FScreenDpi = 0;
    QStringListModel* FMissingModel = nullptr;
    QStringListModel* FUnnecessaryModel = nullptr;
};

} // namespace quorvale::gui
