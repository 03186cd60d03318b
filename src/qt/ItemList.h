// A result page's list of lines, and its popup menu with the two ways of copying them.
#pragma once

#include <QAbstractListModel>
#include <QSize>
#include <QStringList>

class QAction;
class QListView;
class QMenu;
class QWidget;

namespace quorvale::qt {

// The lines of one page. Every row is as wide as the widest line, so that the list can keep its rows of one
// size (tens of thousands of lines fill at once) and still show each line whole, with a horizontal scroll
// bar where it is wider than the page; its tooltip is the one the model gave it, or else the whole line.
class TItemLinesModel : public QAbstractListModel {
public:
    explicit TItemLinesModel(QListView* view);

    void SetLines(QStringList lines);
    void SetToolTips(QStringList toolTips);
    const QStringList& Lines() const { return FLines; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QSize RowSize() const;

    QListView* FView;
    QStringList FLines;
    QStringList FToolTips;  // per line; none or empty: the line itself
    QSize FRowSize;
};

// The list of a page, named `name`, filling `page`, with its lines in `model` (owned by the list): several
// lines may be selected, none edited.
QListView* MakeItemList(QWidget* page, const char* name, TItemLinesModel*& model);

// The popup menu of the page at `page`, owned by `owner` and named `name`, with the items of the window's
// table (FormTable.h): "&Copy Item", which Ctrl+C on the list triggers without the menu, "Copy &All", and
// those of the page's other items that it has (none where it has not); then, behind a separator, the items
// that change the comparison file: on the Unnecessary Items page "&Remove Item", which Delete on the list
// triggers, and "Re&move all unnecessary items"; on every page "&Undo". The list opens it on a right click
// (customContextMenuRequested).
struct TItemListMenu {
    QMenu* Menu = nullptr;
    QAction* Copy = nullptr;
    QAction* CopyAll = nullptr;
    QAction* ChooseBaseline = nullptr;
    QAction* Export = nullptr;
    QAction* Import = nullptr;
    QAction* Remove = nullptr;
    QAction* RemoveAll = nullptr;
    QAction* Undo = nullptr;
};
TItemListMenu MakeItemListMenu(QListView* list, QWidget* owner, const QString& name, int page);

}  // namespace quorvale::qt
