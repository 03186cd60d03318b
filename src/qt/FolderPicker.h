// The folder picker: a modal dialog with a prompt above a tree of the whole file system, folders only, and
// a path field that shows the path of the selected folder and takes a typed one.
#pragma once

#include <QDialog>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QString>
#include <QTimer>

class QCollator;
class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QTreeView;

namespace quorvale::qt {

// `text` without its last character when that is the path separator ("/"; "\" on Windows); any other text,
// and the empty text, unchanged. At most one character goes.
QString RemoveTrailingBackslash(const QString& text);

// The order of two folder names: below 0, 0 or above 0. Runs of digits compare by their value ("d9" before
// "d10"), the rest by `collator`.
int NaturalCompare(QStringView left, QStringView right, const QCollator& collator);

// The folders of the file system, sorted by name at every moment (also while a folder is still being read),
// and with an expand arrow only on a folder that holds at least one folder the tree would show.
class TFolderModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TFolderModel(QObject* parent = nullptr);

    QFileSystemModel* FileSystem() const { return FSource; }
    QString FilePath(const QModelIndex& index) const;
    // The row of the folder at `path` (made known to the file system model on the way); invalid when none.
    QModelIndex Index(const QString& path) const;

    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QFileSystemModel* FSource;
    // Whether a folder holds a subfolder, looked up once per folder.
    mutable QHash<QString, bool> FHasSubfolders;
};

class TDirectoryDialog : public QDialog {
    Q_OBJECT
public:
    // `initialDirectory` is selected and scrolled into view when it names an existing folder, and stays in
    // view while the folders around it are read, until the user moves in the tree.
    TDirectoryDialog(const QString& title, const QString& initialDirectory, QWidget* parent = nullptr);

    // The path of the selected folder, in the system's notation; empty when none is selected.
    QString SelectedPath() const;
    // The text the dialog hands back on OK: the path field, that is the selected folder's path or a path the
    // user typed after it.
    QString ChosenPath() const;
    // Selects the folder at `path` (absolute) and scrolls it into view; false when there is no such folder.
    bool SelectPath(const QString& path);

    QLabel* PromptLabel;
    QLineEdit* PathEdit;
    QTreeView* FolderTree;
    QDialogButtonBox* Buttons;
    TFolderModel* Folders;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectionChanged();
    void PathEdited(const QString& text);
    void KeepSelectionInView();

    // Set while a typed path moves the selection, so that the typed text is not replaced.
    bool FFollowingTypedPath = false;
    // True until the user scrolls, clicks or presses a key in the tree: the selection is brought back into
    // view each time folders arrive or are sorted.
    bool FKeepInView = false;
    QTimer FScrollTimer;
};

// Shows the picker modally with `title` as its prompt and `directory` (without its trailing separator)
// selected. On OK returns true with `directory` set to the chosen path; on Cancel, Escape or the close box
// returns false and leaves `directory` untouched.
bool BrowseForDirectory(const QString& title, QString& directory, QWidget* owner = nullptr);

}  // namespace quorvale::qt
