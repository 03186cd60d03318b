/*
 * Builds a folder picker around a file system model and runs it for callers that pass in a
 * starting path. The tree's current index is the one record of the choice: SelectPath sets it,
 * SelectedPath reads it, and its change signal refreshes the status line. The constructor selects
 * the starting folder last, once the model, view and signal are in place, so that first selection
 * already reaches the status line.
 */
#include "Dirselct.h"

#include "Quorvale.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace quorvale::gui {

QString RemoveTrailingBackslash(const QString& text)
{
    // QDir::separator() is the native one, so on Windows "C:\Work\" loses its last character while
    // "C:/Work/" is kept as it is.
    if (!text.isEmpty() && text.back() == QDir::separator())
        return text.left(text.size() - 1);
    return text;
}

TDirectoryDialog::TDirectoryDialog(const QString& title, const QString& initialDirectory, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Browse For Folder"));
    resize(320, 380);

    PromptLabel = new QLabel(title, this);
    PromptLabel->setObjectName(QStringLiteral("PromptLabel"));
    PromptLabel->setWordWrap(true);
    // Plain text keeps a prompt that contains "<" or "&" from being read as markup.
    PromptLabel->setTextFormat(Qt::PlainText);

    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setTextFormat(Qt::PlainText);

    // The whole file system from its root, folders only.
    FModel = new QFileSystemModel(this);
    FModel->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    FModel->setReadOnly(true);
    // The view is given no root index of its own, so the tree starts at the model's top level,
    // where Windows shows its drives.
    FModel->setRootPath(QDir::rootPath());

    FolderTree = new QTreeView(this);
    FolderTree->setObjectName(QStringLiteral("FolderTree"));
    FolderTree->setModel(FModel);
    FolderTree->setHeaderHidden(true);
    // Column 0 holds the folder name; the model's further columns would only take width here.
    for (int column = 1; column < FModel->columnCount(); ++column)
        FolderTree->hideColumn(column);
    FolderTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(FolderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TDirectoryDialog::SelectionChanged);

    // OK stays enabled whatever is selected.
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PromptLabel);
    layout->addWidget(StatusLabel);
    layout->addWidget(FolderTree, 1);
    layout->addWidget(Buttons);

    SelectPath(initialDirectory);
}

QString TDirectoryDialog::SelectedPath() const
{
    const QModelIndex current = FolderTree->currentIndex();
    return current.isValid() ? QDir::toNativeSeparators(FModel->filePath(current)) : QString();
}

bool TDirectoryDialog::SelectPath(const QString& path)
{
    const QFileInfo info(path);
    // QFileInfo would resolve a relative path against the current directory, so such a path is
    // refused before the folder test counts.
    if (path.isEmpty() || !info.isAbsolute() || !info.isDir())
        return false;
    const QModelIndex index = FModel->index(QDir::cleanPath(info.absoluteFilePath()));
    if (!index.isValid())
        return false;
    // Climbs from the folder to the top, opening each ancestor; the invalid parent of a top-level
    // item ends the loop.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        FolderTree->expand(parent);
    // This fires currentChanged, so the status line is updated before the call returns.
    FolderTree->setCurrentIndex(index);
    FolderTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    return true;
}

void TDirectoryDialog::SelectionChanged()
{
    StatusLabel->setText(SelectedPath());
}

bool BrowseForDirectory(const QString& title, QString& directory, QWidget* owner)
{
    TDirectoryDialog dialog(title, RemoveTrailingBackslash(directory), owner);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    directory = dialog.SelectedPath();
    return true;
}

} // namespace quorvale::gui
