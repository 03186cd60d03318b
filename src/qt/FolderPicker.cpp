#include "qt/FolderPicker.h"

#include "qt/ApplicationShell.h"

#include <QCollator>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace quorvale::qt {

namespace {

// The folders the tree shows: every folder but "." and "..", hidden ones left out.
constexpr QDir::Filters kFolderFilter = QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot;

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The run of digits, or of other characters, that starts at `from`.
QStringView Run(QStringView text, qsizetype from)
{
    const bool digits = IsDigit(text[from]);
    qsizetype end = from + 1;
    while (end < text.size() && IsDigit(text[end]) == digits)
        ++end;
    return text.mid(from, end - from);
}

// Two runs of digits by their value.
int CompareNumbers(QStringView a, QStringView b)
{
    while (a.size() > 1 && a[0] == QLatin1Char('0'))
        a = a.mid(1);
    while (b.size() > 1 && b[0] == QLatin1Char('0'))
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

}  // namespace

// As a file manager orders names: runs of digits by their value, everything else by the collator (which
// ignores case). The collator's own numeric mode is not used: the C locale does not offer it.
int NaturalCompare(QStringView left, QStringView right, const QCollator& collator)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        const QStringView a = Run(left, i);
        const QStringView b = Run(right, j);
        i += a.size();
        j += b.size();
        const int order = IsDigit(a[0]) && IsDigit(b[0]) ? CompareNumbers(a, b) : collator.compare(a, b);
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    return static_cast<int>(i < left.size()) - static_cast<int>(j < right.size());
}

QString RemoveTrailingBackslash(const QString& text)
{
    if (!text.isEmpty() && text.back() == QDir::separator())
        return text.left(text.size() - 1);
    return text;
}

TFolderModel::TFolderModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    // The whole file system from its root, folders only.
    FSource = new QFileSystemModel(this);
    FSource->setFilter(kFolderFilter);
    FSource->setReadOnly(true);
    FSource->setRootPath(QDir::rootPath());
    setSourceModel(FSource);
    // Rows that arrive later are put in their sorted place at once.
    setDynamicSortFilter(true);
    sort(0, Qt::AscendingOrder);
    // A folder created while the picker is open gets its arrow as soon as the model shows its first child.
    connect(FSource, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& folder, int, int) {
        if (folder.isValid())
            FHasSubfolders.insert(FSource->filePath(folder), true);
    });
}

QString TFolderModel::FilePath(const QModelIndex& index) const { return FSource->filePath(mapToSource(index)); }

QModelIndex TFolderModel::Index(const QString& path) const { return mapFromSource(FSource->index(path)); }

bool TFolderModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return true;
    const QModelIndex source = mapToSource(parent);
    if (!FSource->isDir(source))
        return false;
    if (FSource->rowCount(source) > 0)
        return true;
    // Not read yet (or read and empty): look for a first subfolder without reading the whole folder.
    const QString path = FSource->filePath(source);
    const auto known = FHasSubfolders.constFind(path);
    if (known != FHasSubfolders.cend())
        return *known;
    QDirIterator subfolders(path, kFolderFilter & ~QDir::Drives);
    const bool has = subfolders.hasNext();
    FHasSubfolders.insert(path, has);
    return has;
}

bool TFolderModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    static const QCollator collator = [] {
        QCollator made;
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    const QString a = FSource->fileName(left);
    const QString b = FSource->fileName(right);
    const int order = NaturalCompare(a, b, collator);
    return order != 0 ? order < 0 : a < b;
}

TDirectoryDialog::TDirectoryDialog(const QString& title, const QString& initialDirectory, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Browse For Folder"));
    resize(360, 420);

    PromptLabel = new QLabel(title, this);
    PromptLabel->setObjectName(QStringLiteral("PromptLabel"));
    PromptLabel->setWordWrap(true);
    PromptLabel->setTextFormat(Qt::PlainText);

    PathEdit = new QLineEdit(this);
    PathEdit->setObjectName(QStringLiteral("PathEdit"));
    connect(PathEdit, &QLineEdit::textEdited, this, &TDirectoryDialog::PathEdited);

    Folders = new TFolderModel(this);

    FolderTree = new QTreeView(this);
    FolderTree->setObjectName(QStringLiteral("FolderTree"));
    FolderTree->setModel(Folders);
    FolderTree->setHeaderHidden(true);
    for (int column = 1; column < Folders->columnCount(); ++column)
        FolderTree->hideColumn(column);
    FolderTree->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(FolderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TDirectoryDialog::SelectionChanged);

    // While folders arrive and are sorted in, the selection is brought back into view (once per burst).
    FScrollTimer.setSingleShot(true);
    FScrollTimer.setInterval(0);
    connect(&FScrollTimer, &QTimer::timeout, this, &TDirectoryDialog::KeepSelectionInView);
    const auto scrollSoon = [this] {
        if (FKeepInView)
            FScrollTimer.start();
    };
    connect(Folders, &QAbstractItemModel::rowsInserted, this, scrollSoon);
    connect(Folders, &QAbstractItemModel::layoutChanged, this, scrollSoon);
    connect(Folders->FileSystem(), &QFileSystemModel::directoryLoaded, this, scrollSoon);
    // The user taking the tree in hand ends that.
    FolderTree->installEventFilter(this);
    FolderTree->viewport()->installEventFilter(this);
    FolderTree->verticalScrollBar()->installEventFilter(this);

    // OK stays enabled whatever is selected; Enter in the path field confirms the typed path.
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PromptLabel);
    layout->addWidget(PathEdit);
    layout->addWidget(FolderTree, 1);
    layout->addWidget(Buttons);

    SelectPath(initialDirectory);
    FolderTree->setFocus();
}

QString TDirectoryDialog::SelectedPath() const
{
    const QModelIndex current = FolderTree->currentIndex();
    return current.isValid() ? QDir::toNativeSeparators(Folders->FilePath(current)) : QString();
}

QString TDirectoryDialog::ChosenPath() const { return PathEdit->text(); }

bool TDirectoryDialog::SelectPath(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isAbsolute() || !info.isDir())
        return false;
    const QModelIndex index = Folders->Index(QDir::cleanPath(info.absoluteFilePath()));
    if (!index.isValid())
        return false;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        FolderTree->expand(parent);
    FolderTree->setCurrentIndex(index);
    FKeepInView = true;
    KeepSelectionInView();
    return true;
}

void TDirectoryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only now has the tree its real height.
    if (FKeepInView)
        FScrollTimer.start();
}

bool TDirectoryDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel: FKeepInView = false; break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void TDirectoryDialog::KeepSelectionInView()
{
    const QModelIndex current = FolderTree->currentIndex();
    if (current.isValid())
        FolderTree->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void TDirectoryDialog::SelectionChanged()
{
    if (!FFollowingTypedPath)
        PathEdit->setText(SelectedPath());
}

void TDirectoryDialog::PathEdited(const QString& text)
{
    // A typed path that names a folder moves the selection there; the text stays as typed.
    FFollowingTypedPath = true;
    SelectPath(text);
    FFollowingTypedPath = false;
}

bool BrowseForDirectory(const QString& title, QString& directory, QWidget* owner)
{
    TDirectoryDialog dialog(title, RemoveTrailingBackslash(directory), owner);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    directory = dialog.ChosenPath();
    return true;
}

}  // namespace quorvale::qt
