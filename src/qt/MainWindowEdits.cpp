// The main window's part in the edits of the comparison file: the pane's Save, Undo, the removal of
// unnecessary items, the question they ask and the states of their menu items. What they write, and when,
// is the model's (EditActions.h).
#include "qt/ApplicationShell.h"
#include "qt/EditPane.h"
#include "qt/MainWindow.h"

#include "model/FormTable.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QShortcut>
#include <QTabWidget>

namespace quorvale::qt {

void TMainForm::ConnectEdits()
{
    connect(EditPane, &TEditPaneView::SaveRequested, this, [this] { Handle(&TMainForm::SaveTranslationClick); });
    for (int page = 0; page < model::kItemPageCount; ++page)
        connect(UndoMenuItems[page], &QAction::triggered, this, [this] { Handle(&TMainForm::UndoClick); });
    connect(RemoveItemMenuItem, &QAction::triggered, this, [this] { Handle(&TMainForm::RemoveItemClick); });
    connect(RemoveAllMenuItem, &QAction::triggered, this, [this] { Handle(&TMainForm::RemoveAllClick); });
    // Ctrl+Z: a field that takes typing keeps it for its own undo (it claims the key before the window
    // does, and where it did not, it is given it here).
    UndoKey = new QShortcut(QKeySequence::Undo, this);
    UndoKey->setContext(Qt::WindowShortcut);
    connect(UndoKey, &QShortcut::activated, this, [this] {
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            field != nullptr && !field->isReadOnly()) {
            field->undo();
            return;
        }
        Handle(&TMainForm::UndoClick);
    });
}

void TMainForm::SaveTranslationClick()
{
    const bool paneHadFocus = EditPane->isAncestorOf(QApplication::focusWidget());
    FModel->SaveTranslationClick();
    AfterEdit(paneHadFocus);
}

void TMainForm::UndoClick()
{
    const bool paneHadFocus = EditPane->isAncestorOf(QApplication::focusWidget());
    FModel->UndoClick();
    AfterEdit(paneHadFocus);
}

void TMainForm::RemoveItemClick()
{
    FModel->RemoveItemClick();
    AfterEdit(false);
}

void TMainForm::RemoveAllClick()
{
    FModel->RemoveAllClick();
    AfterEdit(false);
}

// The translator types the next translation at once: a pane that shows an item after the edit has the
// focus in its translation field again, wherever a question or the pages' refresh took it.
void TMainForm::AfterEdit(bool paneHadFocus)
{
    const int page = PageControl->currentIndex();
    if (page >= 0 && page < model::kItemPageCount) {
        QListView* list = ItemLists[page];
        const QModelIndex current = list->currentIndex();
        if (current.isValid() && list->selectionModel()->isSelected(current))
            list->scrollTo(current, QAbstractItemView::EnsureVisible);
    }
    if (paneHadFocus && EditPane->isVisible())
        EditPane->TranslationEdit->setFocus(Qt::OtherFocusReason);
}

bool TMainForm::Ask(const model::TQuestion& question)
{
    return AskQuestion(this, QStringLiteral("EditQuestion"), QString::fromStdString(question.Text),
                       QString::fromStdString(question.Action), question.ActionIsDefault);
}

// The same states on every page's menu; Undo's caption names what it takes back, with its key.
void TMainForm::SetEditMenuStates(const model::TEditMenuStates& states)
{
    const QString undo =
        QString::fromStdString(states.UndoCaption.empty() ? std::string(model::kUndoCaption) : states.UndoCaption) +
        QLatin1Char('\t') + QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText);
    for (QAction* item : UndoMenuItems) {
        item->setText(undo);
        item->setEnabled(states.Undo);
    }
    RemoveItemMenuItem->setEnabled(states.Remove);
    RemoveAllMenuItem->setEnabled(states.RemoveAll);
}

}  // namespace quorvale::qt
