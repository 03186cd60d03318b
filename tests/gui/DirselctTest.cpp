// The folder picker: the trailing separator, the initial selection, the status line and the ways out.
#include "GuiTest.h"
#include "TestFiles.h"

#include "Dirselct.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <filesystem>

using namespace quorvale::gui;
using quorvale::test::TempDir;
using quorvale::test::TModalWatcher;

namespace {

// Checks the folder picker at two levels: the dialog built directly, without being run, and
// BrowseForDirectory, whose modal dialog is answered by a TModalWatcher action. The cases that
// need folders make them in a temporary directory of their own. The direct cases compare the
// selected path with the status label after construction and after each selection. The modal cases
// check the directory string passed in: it takes the chosen folder after OK and keeps its old
// text, separator included, after any other exit.
const QString kPrompt = QStringLiteral("Please select the directory containing the language files.");

// Without sub the result is the directory itself, with no trailing separator; tests that need one
// append it.
QString Path(const TempDir& dir, const char* sub = nullptr)
{
    return QString::fromStdString(sub == nullptr ? dir.Text() : dir.File(sub));
}

} // namespace

// Qt Test runs the private slots one by one; a slot ending in _data supplies the rows for the slot
// of the same name without that ending.
class DirselctTest : public QObject {
    Q_OBJECT
private slots:
    void removeTrailingBackslash_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("program directory") << "/opt/tools/" << "/opt/tools";
        QTest::newRow("no separator") << "/opt/tools" << "/opt/tools";
        // The root is nothing but a separator, so stripping it leaves an empty string and not "/".
        QTest::newRow("root") << "/" << "";
        QTest::newRow("two separators lose one") << "/opt//" << "/opt/";
        QTest::newRow("empty") << "" << "";
    }
    void removeTrailingBackslash()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(RemoveTrailingBackslash(text), expected);
    }

    void initialFolderIsSelectedAndShownInTheStatusLine()
    {
        TempDir dir;
        std::filesystem::create_directory(dir.File("lang"));
        TDirectoryDialog dialog(kPrompt, Path(dir, "lang"), nullptr);
        QCOMPARE(dialog.PromptLabel->text(), kPrompt);
        QCOMPARE(dialog.SelectedPath(), Path(dir, "lang"));
        QCOMPARE(dialog.StatusLabel->text(), Path(dir, "lang"));
        // An expanded parent means the selected folder can be seen in the tree without the user
        // opening anything.
        QVERIFY(dialog.FolderTree->isExpanded(dialog.FolderTree->currentIndex().parent()));
        // The tree starts at the file system's root and lists folders only.
        auto* model = qobject_cast<QFileSystemModel*>(dialog.FolderTree->model());
        QVERIFY(model != nullptr);
        // Row 0 below the tree's root index is the file system root, so "/" is itself an entry and
        // can be picked, not just the folders under it.
        QCOMPARE(model->filePath(model->index(0, 0, dialog.FolderTree->rootIndex())), QDir::rootPath());
        QVERIFY(!(model->filter() & QDir::Files));
    }

    void missingInitialFolderSelectsNothing()
    {
        TempDir dir;
        TDirectoryDialog dialog(kPrompt, Path(dir, "nowhere"), nullptr);
        QCOMPARE(dialog.SelectedPath(), QString());
        QCOMPARE(dialog.StatusLabel->text(), QString());
        // OK stays enabled with nothing selected, so the dialog can be accepted with an empty
        // path.
        QVERIFY(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
    }

    void statusLineFollowsEverySelection()
    {
        TempDir dir;
        std::filesystem::create_directories(dir.File("a/inner"));
        std::filesystem::create_directory(dir.File("b"));
        TDirectoryDialog dialog(kPrompt, Path(dir, "a"), nullptr);
        // The dialog starts on "a", so this order makes each of the three steps a real change, and
        // "a/inner" lies below a folder that was not current just before.
        for (const char* sub : {"b", "a/inner", "a"}) {
            QVERIFY(dialog.SelectPath(Path(dir, sub)));
            QCOMPARE(dialog.StatusLabel->text(), Path(dir, sub));
            QVERIFY(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
        }
        // An invalid index clears the current item. The status line has to empty with it and not
        // keep showing "a".
        dialog.FolderTree->setCurrentIndex(QModelIndex());
        QCOMPARE(dialog.StatusLabel->text(), QString());
        QVERIFY(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
    }

    void okReturnsTheChosenFolder()
    {
        TempDir dir;
        std::filesystem::create_directory(dir.File("chosen"));
        QString initialSelection;
        TModalWatcher watcher([&](QWidget* window) {
            auto* dialog = qobject_cast<TDirectoryDialog*>(window);
            // QVERIFY returns only from the lambda. On a failure here the dialog stays open until
            // the watcher's five second limit closes it, and then the test goes on.
            QVERIFY(dialog != nullptr);
            // Read before SelectPath replaces it, since the starting selection can be seen only
            // while the dialog is open.
            initialSelection = dialog->SelectedPath();
            dialog->SelectPath(Path(dir, "chosen"));
            QTest::mouseClick(dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QString directory = Path(dir) + QLatin1Char('/');  // the trailing separator goes before selecting
        QVERIFY(BrowseForDirectory(kPrompt, directory));
        QCOMPARE(initialSelection, Path(dir));
        QCOMPARE(directory, Path(dir, "chosen"));
        // Forced stays false only if the OK click closed the dialog, not the time limit.
        QVERIFY(!watcher.Seen.isEmpty() && !watcher.Seen[0].Forced);
    }

    void everyOtherWayOutLeavesTheTextUntouched_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }
    void everyOtherWayOutLeavesTheTextUntouched()
    {
        QFETCH(int, way);
        TempDir dir;
        TModalWatcher watcher([way](QWidget* window) {
            auto* dialog = qobject_cast<TDirectoryDialog*>(window);
            QVERIFY(dialog != nullptr);
            if (way == 0)
                QTest::mouseClick(dialog->Buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            else if (way == 1)
                QTest::keyClick(dialog->FolderTree, Qt::Key_Escape);
            else
                dialog->close();
        });
        // The separator makes the check stricter: stripping it for the initial selection must not
        // show in the caller's string when the dialog is left without OK.
        const QString before = Path(dir) + QLatin1Char('/');
        QString directory = before;
        QVERIFY(!BrowseForDirectory(kPrompt, directory));
        QCOMPARE(directory, before);
        QCOMPARE(watcher.Seen.size(), 1);
        QVERIFY(!watcher.Seen[0].Forced);
    }
};

// The macro defines a static bool, so the class is registered during static initialisation, before
// main runs.
QUORVALE_GUI_TEST(DirselctTest);

#include "DirselctTest.moc"
