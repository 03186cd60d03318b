/*
 * Supplies a page's list view, the model behind it and its popup menu. MakeItemList builds the
 * view and hands back the model, which the caller fills with SetLines and then, if wanted,
 * SetToolTips. The view reads both back through data, where each row reports one shared size,
 * worked out once per SetLines. MakeItemListMenu turns the form's item tables into actions and
 * returns them unconnected, so the caller gives them their effect and opens the menu itself.
 */
#include "qt/ItemList.h"

#include "model/FormTable.h"

#include <QAction>
#include <QFontMetrics>
#include <QListView>
#include <QMenu>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace quorvale::qt {

TItemLinesModel::TItemLinesModel(QListView* view) : QAbstractListModel(view), FView(view) {}

void TItemLinesModel::SetLines(QStringList lines)
{
    beginResetModel();
    FLines = std::move(lines);
    // Tooltips match lines by row number, so the old ones would land on the wrong lines;
    // SetToolTips has to come after SetLines.
    FToolTips.clear();
    // Measured before the reset ends, because the view asks for the size hint again once it does.
    FRowSize = RowSize();
    endResetModel();
}

void TItemLinesModel::SetToolTips(QStringList toolTips)
{
    FToolTips = std::move(toolTips);
    // An empty list has no first or last index to report.
    if (!FLines.isEmpty())
        emit dataChanged(index(0), index(static_cast<int>(FLines.size()) - 1), {Qt::ToolTipRole});
}

int TItemLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FLines.size());
}

QVariant TItemLinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= FLines.size())
        return {};
    switch (role) {
    case Qt::DisplayRole: return FLines[index.row()];
    case Qt::ToolTipRole:
        // The tooltip list may be shorter than the lines: a row beyond its end, or with an empty
        // entry, shows its line.
        if (index.row() < FToolTips.size() && !FToolTips[index.row()].isEmpty())
            return FToolTips[index.row()];
        return FLines[index.row()];
    case Qt::SizeHintRole: return FRowSize;
    default: return {};
    }
}

// Measuring every line of a million would take a second: the widest line in pixels is among the longest in
// characters, so only those are measured.
QSize TItemLinesModel::RowSize() const
{
    constexpr qsizetype kMeasured = 64;
    std::vector<qsizetype> lengths;
    lengths.reserve(static_cast<size_t>(FLines.size()));
    for (const QString& line : FLines)
        lengths.push_back(line.size());
    // With 64 lines or fewer the threshold stays 0 and no line is too short to be measured.
    qsizetype threshold = 0;
    if (static_cast<qsizetype>(lengths.size()) > kMeasured) {
        // Puts the 64th greatest length at position 63 without a full sort. For 100 lines of 1 to
        // 100 characters that is 37, so the lines of 37 to 100 characters are measured.
        std::nth_element(lengths.begin(), lengths.begin() + (kMeasured - 1), lengths.end(), std::greater<>());
        threshold = lengths[kMeasured - 1];
    }
    const QFontMetrics metrics(FView->font());
    int widest = 0;
    qsizetype measured = 0;
    for (const QString& line : FLines) {
        if (line.size() < threshold || measured >= kMeasured * 2)
            continue;
        widest = std::max(widest, metrics.horizontalAdvance(line));
        ++measured;
    }
    // The item's own margins, as the view's style draws them.
    const int margin = 2 * (FView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FView) + 1) + 4;
    return QSize(widest + margin, metrics.height() + 4);
}

QListView* MakeItemList(QWidget* page, const char* name, TItemLinesModel*& model)
{
    auto* list = new QListView(page);
    list->setObjectName(QLatin1String(name));
    model = new TItemLinesModel(list);
    list->setModel(model);
    list->setUniformItemSizes(true);  // tens of thousands of lines fill at once; each row is as wide as the widest
    // Nothing is cut with an ellipsis; a line wider than the page is reached by scrolling.
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    return list;
}

TItemListMenu MakeItemListMenu(QListView* list, QWidget* owner, const QString& name, int page)
{
    // Actions the page's tables do not name stay null, so callers must test those that not every
    // page has.
    TItemListMenu made;
    made.Menu = new QMenu(owner);
    made.Menu->setObjectName(name);
    for (const model::TPageMenuItem item : model::PageMenuItems(page)) {
        if (item == model::TPageMenuItem::Separator) {
            made.Menu->addSeparator();
            continue;
        }
        QAction* action = made.Menu->addAction(QString::fromLatin1(model::PageMenuCaption(item)));
        switch (item) {
        case model::TPageMenuItem::Copy:
            made.Copy = action;
            action->setShortcut(QKeySequence::Copy);
            // The shortcut works only while a widget holding the action has the focus, hence
            // adding it to the list as well as the menu. Each page has its own copy action, and a
            // window-wide key would be ambiguous between them.
            action->setShortcutContext(Qt::WidgetShortcut);
            list->addAction(action);
            break;
        case model::TPageMenuItem::CopyAll: made.CopyAll = action; break;
        case model::TPageMenuItem::ChooseBaseline: made.ChooseBaseline = action; break;
        case model::TPageMenuItem::Export: made.Export = action; break;
        case model::TPageMenuItem::Import: made.Import = action; break;
        case model::TPageMenuItem::Separator: break;
        }
    }
    made.Menu->addSeparator();
    for (const model::TEditMenuItem item : model::PageEditMenuItems(page)) {
        QAction* action = made.Menu->addAction(QString::fromLatin1(model::EditMenuCaption(item)));
        switch (item) {
        case model::TEditMenuItem::Remove:
            made.Remove = action;
            action->setShortcut(QKeySequence::Delete);
            // Limited to the list, so that Delete in a text field still edits the text.
            action->setShortcutContext(Qt::WidgetShortcut);
            list->addAction(action);
            break;
        case model::TEditMenuItem::RemoveAll: made.RemoveAll = action; break;
        case model::TEditMenuItem::Undo: made.Undo = action; break;
        }
    }
    // With this policy a right click only emits customContextMenuRequested; the menu appears when
    // the caller answers that signal.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return made;
}

}  // namespace quorvale::qt
