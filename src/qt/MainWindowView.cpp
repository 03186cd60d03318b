// The main window as the view that the window model drives (IMainFormView): its controls set and read for
// the model.
#include "qt/MainWindow.h"

#include "qt/AboutBox.h"
#include "qt/ApplicationShell.h"
#include "qt/FolderPicker.h"
#include "qt/IconImage.h"
#include "qt/ItemList.h"
#include "qt/WindowPaths.h"

#include "model/Dpi.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileSystemWatcher>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>

namespace quorvale::qt {

namespace {

QStringList ToQStringList(const std::vector<std::string>& utf8)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(utf8.size()));
    for (const std::string& text : utf8)
        out.append(QString::fromStdString(text));
    return out;
}

}  // namespace

QComboBox* TMainForm::LanguageBox(model::TLanguageBox box) const
{
    return box == model::TLanguageBox::Reference ? ComboBox1 : ComboBox2;
}

// Paths cross between the window and the model through CorePath on the way out and WindowPath on
// the way in; a path handed over without them would skip that conversion.
std::string TMainForm::DirectoryText() const { return CorePath(DirectoryEdit->text()); }

void TMainForm::SetDirectoryText(const std::string& path)
{
    DirectoryEdit->setText(WindowPath(path));  // a real change runs DirectoryEditChange at once
}

// Filling a cleared box makes its first entry current, so a selection held before is lost and has
// to be set again with SetLanguageSelection.
void TMainForm::SetLanguageEntries(model::TLanguageBox box, const std::vector<std::string>& entries)
{
    QComboBox* combo = LanguageBox(box);
    combo->clear();
    combo->addItems(ToQStringList(entries));
    // The popup as wide as the longest entry (never narrower than the list), with room for its scroll bar.
    const QFontMetrics metrics(combo->view()->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    // What the entry's text needs around it: with a 1-pixel frame, a 14-pixel scroll bar and a
    // scaled margin of 16, this is 2 + 14 + 16 = 32, so a widest entry of 200 pixels gives a popup
    // of at least 232.
    const int frame = 2 * combo->view()->frameWidth() + combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                      model::ScaleToDpi(16, ScreenDpi());
    combo->view()->setMinimumWidth(widest + frame);
}

// QComboBox reports only the user's picks (activated), so a selection set here starts no comparison.
void TMainForm::SetLanguageSelection(model::TLanguageBox box, int index) { LanguageBox(box)->setCurrentIndex(index); }

int TMainForm::LanguageSelection(model::TLanguageBox box) const { return LanguageBox(box)->currentIndex(); }

void TMainForm::SetItemLines(model::TItemPage page, const std::vector<std::string>& lines)
{
    // Marks the selection changes that new lines cause as the model's own, so that the edit pane
    // does not follow them. The rollback restores the earlier value on every way out, which also
    // keeps nested calls right.
    const QScopedValueRollback<bool> selecting(FModelSelecting, true);
    // The enum's value is the index into the page arrays and the tab's position too, so all of
    // them must keep the same order.
    FPages[static_cast<int>(page)]->SetLines(ToQStringList(lines));
}

void TMainForm::SetItemToolTips(model::TItemPage page, const std::vector<std::string>& toolTips)
{
    FPages[static_cast<int>(page)]->SetToolTips(ToQStringList(toolTips));
}

void TMainForm::SetPageCaption(model::TItemPage page, const std::string& caption)
{
    PageControl->setTabText(static_cast<int>(page), QString::fromStdString(caption));
    PageControl->setTabToolTip(static_cast<int>(page), PageControl->tabText(static_cast<int>(page)));
}

// The rows come in the selection model's order, which Qt does not sort; a caller that needs them
// in list order has to sort them.
std::vector<int> TMainForm::SelectedItems(model::TItemPage page) const
{
    std::vector<int> rows;
    const QItemSelectionModel* selection = ItemLists[static_cast<int>(page)]->selectionModel();
    if (selection == nullptr)
        return rows;
    for (const QModelIndex& index : selection->selectedIndexes())
        rows.push_back(index.row());
    return rows;
}

// Replaces the page's selection. Rows that the list does not have are dropped: {1, 7} on a list of
// five lines selects row 1 only, and an empty `rows` clears the selection.
void TMainForm::SetSelectedItems(model::TItemPage page, const std::vector<int>& rows)
{
    QListView* list = ItemLists[static_cast<int>(page)];
    QItemSelectionModel* selection = list->selectionModel();
    if (selection == nullptr)
        return;
    const QScopedValueRollback<bool> selecting(FModelSelecting, true);
    QItemSelection items;
    for (const int row : rows) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.isValid())
            items.select(index, index);
    }
    // One call with the collected ranges replaces the old selection in a single step, rather than
    // passing through a partial selection for each row.
    selection->select(items, QItemSelectionModel::ClearAndSelect);
    // The first valid row becomes the current one, which AfterEdit scrolls to; NoUpdate keeps this
    // move from changing the selection just made.
    if (!items.isEmpty())
        selection->setCurrentIndex(items.first().topLeft(), QItemSelectionModel::NoUpdate);
}

int TMainForm::TopItem(model::TItemPage page) const
{
    const QListView* list = ItemLists[static_cast<int>(page)];
    // An empty list has no item at that point and gives an invalid index with row -1, which max
    // turns into 0.
    return std::max(0, list->indexAt(QPoint(1, 1)).row());
}

void TMainForm::SetTopItem(model::TItemPage page, int row)
{
    QListView* list = ItemLists[static_cast<int>(page)];
    const int rows = list->model()->rowCount();
    // With no rows the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (rows == 0)
        return;
    // A row remembered from a longer list lands on the last line: row 12 of 10 rows becomes 9.
    list->scrollTo(list->model()->index(std::clamp(row, 0, rows - 1), 0), QAbstractItemView::PositionAtTop);
}

// Returns false if at least one path could not be watched; the others are watched all the same. An
// empty directory just ends the watching and counts as success.
bool TMainForm::WatchFiles(const std::string& directory, const std::vector<std::string>& files)
{
    // Everything anew: a file renamed over or deleted is no longer watched under its name.
    const QStringList watched = FileWatcher->files() + FileWatcher->directories();
    // Qt prints a warning when removePaths gets an empty list.
    if (!watched.isEmpty())
        FileWatcher->removePaths(watched);
    if (directory.empty())
        return true;
    bool watching = FileWatcher->addPath(WindowPath(directory));
    // addPath stands left of && so that it still runs for the remaining files after one has
    // failed.
    for (const std::string& file : files)
        watching = FileWatcher->addPath(WindowPath(file)) && watching;
    return watching;
}

// Starting a QTimer that is already running begins its wait anew, so repeated calls put the
// timeout off until they pause.
void TMainForm::StartFollowTimer(int milliseconds) { FollowTimer.start(milliseconds); }

void TMainForm::StopFollowTimer() { FollowTimer.stop(); }

void TMainForm::SetCopyEnabled(model::TItemPage page, bool copySelected, bool copyAll)
{
    CopyItemMenuItems[static_cast<int>(page)]->setEnabled(copySelected);
    CopyAllMenuItems[static_cast<int>(page)]->setEnabled(copyAll);
}

void TMainForm::SetClipboardText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void TMainForm::SetStatusText(const std::string& text)
{
    StatusLabel->setText(QString::fromStdString(text));
    StatusLabel->setToolTip(StatusLabel->text());
}

void TMainForm::StartRescanTimer(int milliseconds) { RescanTimer.start(milliseconds); }

void TMainForm::StopRescanTimer() { RescanTimer.stop(); }

void TMainForm::ShowWarning(const std::string& text) { ShowWarningBox(this, QString::fromStdString(text)); }

void TMainForm::ShowError(const std::string& text) { ShowErrorBox(this, QString::fromStdString(text)); }

// Override cursors form a stack, so each true needs its own false. A pair that runs under the
// program's starting wait cursor takes off only what it put on.
void TMainForm::SetBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool TMainForm::BrowseForDirectory(const std::string& prompt, std::string& directory)
{
    QString chosen = WindowPath(directory);
    // The qualifier picks the free function; the bare name would find this member instead.
    // `directory` gives the starting folder and is overwritten only when one is chosen.
    if (!qt::BrowseForDirectory(QString::fromStdString(prompt), chosen, this))
        return false;
    directory = CorePath(chosen);
    return true;
}

void TMainForm::ShowAbout(const model::TAboutTexts& texts)
{
    ShowInfoForm(QString::fromStdString(texts.Caption), QString::fromStdString(texts.Program),
                 QString::fromStdString(texts.Version), QString::fromStdString(texts.Copyright), IconImage->IconData());
}

// Goes through closeEvent like any other closing, so the model can still refuse it there.
void TMainForm::Close() { close(); }

void TMainForm::ShowPage(model::TItemPage page) { PageControl->setCurrentIndex(static_cast<int>(page)); }

// Every way of closing asks the model first: the pane may hold translations typed and not saved.
void TMainForm::closeEvent(QCloseEvent* event) { event->setAccepted(FModel->CanClose()); }

}  // namespace quorvale::qt
