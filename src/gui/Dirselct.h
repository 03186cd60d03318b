// The folder picker: a modal dialog with a prompt above a tree of the whole file system, folders only, and
// a status line that shows the path of the selected folder.
#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

namespace quorvale::gui {

// `text` without its last character when that is the path separator ("/"; "\" on Windows); any other text,
// and the empty text, unchanged. At most one character goes.
QString RemoveTrailingBackslash(const QString& text);

class TDirectoryDialog : public QDialog {
    Q_OBJECT
public:
    // `initialDirectory` is selected and scrolled into view when it names an existing folder.
    TDirectoryDialog(const QString& title, const QString& initialDirectory, QWidget* parent = nullptr);

    // The path of the selected folder, in the system's notation; empty when none is selected.
    QString SelectedPath() const;
    // Selects the folder at `path` (absolute) and scrolls it into view; false when there is no such folder.
    bool SelectPath(const QString& path);

    QLabel* PromptLabel;
    QLabel* StatusLabel;
    QTreeView* FolderTree;
    QDialogButtonBox* Buttons;

private:
    void SelectionChanged();

    QFileSystemModel* FModel;
};

// Shows the picker modally with `title` as its prompt and `directory` (without its trailing separator)
// selected. On OK returns true with `directory` set to the chosen folder's path; on Cancel, Escape or the
// close box returns false and leaves `directory` untouched.
bool BrowseForDirectory(const QString& title, QString& directory, QWidget* owner = nullptr);

} // namespace quorvale::gui
