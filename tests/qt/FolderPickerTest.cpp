// The folder picker: the trailing separator, the initial selection kept in view, the order of the folders and
// their expand arrows, the path field and the ways out.
#include "GuiTest.h"
#include "TestFiles.h"

#include "qt/FolderPicker.h"

#include <QCollator>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

using namespace quorvale::qt;
using quorvale::test::TempDir;
using quorvale::test::TModalWatcher;

namespace {

const QString kPrompt = QStringLiteral("Please select the directory containing the language files.");

// Without `sub` this is the temporary folder itself, with no separator at the end; tests that need
// one append it.
QString Path(const TempDir& dir, const char* sub = nullptr)
{
    return QString::fromStdString(sub == nullptr ? dir.Text() : dir.File(sub));
}

// The names of the rows under `parent`, top to bottom.
QStringList ChildNames(const TFolderModel& folders, const QModelIndex& parent)
{
    // The folder model is a proxy over the file system model. Rows are counted in the proxy, so
    // the names come in the order shown, but fileName() takes an index of the source model and
    // each one is mapped first.
    QStringList names;
    for (int row = 0; row < folders.rowCount(parent); ++row)
        names << folders.FileSystem()->fileName(folders.mapToSource(folders.index(row, 0, parent)));
    return names;
}

bool InView(const QTreeView& tree, const QModelIndex& index)
{
    // visualRect() is invalid for a row that is not laid out, such as one under a collapsed
    // parent. The viewport has to contain the whole rectangle, so a row cut off at the edge is not
    // in view.
    const QRect rect = tree.visualRect(index);
    return rect.isValid() && tree.viewport()->rect().contains(rect);
}

}  // namespace

// The first slots check the text functions with data rows. The others either build a
// TDirectoryDialog and look at its tree, path field and buttons, or call BrowseForDirectory and
// let a TModalWatcher act as the user inside that call. Folders are read while the event loop
// runs, so row counts are awaited with QTRY_COMPARE and indexes are looked up again by path
// instead of being kept.
class FolderPickerTest : public QObject {
    Q_OBJECT
private slots:
    void removeTrailingBackslash_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("program directory") << "/opt/tools/"
                                           << "/opt/tools";
        QTest::newRow("no separator") << "/opt/tools"
                                      << "/opt/tools";
        // The root is not special: "/" loses its only character and becomes empty.
        QTest::newRow("root") << "/"
                              << "";
        QTest::newRow("two separators lose one") << "/opt//"
                                                 << "/opt/";
        QTest::newRow("empty") << ""
                               << "";
    }
    void removeTrailingBackslash()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(RemoveTrailingBackslash(text), expected);
    }

    void naturalOrder_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("order");
        // Runs of digits compare as numbers: 9 is less than 10, although the character 9 sorts
        // after 1.
        QTest::newRow("numbers by value") << "d9"
                                          << "d10" << -1;
        QTest::newRow("case ignored") << "item2"
                                      << "Item10" << -1;
        QTest::newRow("letters") << "b"
                                 << "A" << 1;
        // Both numbers are 7, so the names count as equal and the order is 0.
        QTest::newRow("leading zeros") << "x007"
                                       << "x7" << 0;
        QTest::newRow("prefix first") << "abc"
                                      << "abc1" << -1;
        QTest::newRow("digits before letters") << "1a"
                                               << "a1" << -1;
        // The number is beyond the range of a signed 64-bit integer, about 9.2e18, and still has
        // to compare as greater than 9.
        QTest::newRow("long numbers") << "v12345678901234567890"
                                      << "v9" << 1;
        QTest::newRow("empty") << ""
                               << "a" << -1;
    }
    void naturalOrder()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, order);
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // The result is compared with exactly -1, 0 or 1, not just by sign, and swapping the sides
        // has to negate it, as a sort needs.
        QCOMPARE(NaturalCompare(left, right, collator), order);
        QCOMPARE(NaturalCompare(right, left, collator), -order);
    }

    void initialFolderIsSelectedAndShownInThePathField()
    {
        TempDir dir;
        std::filesystem::create_directory(dir.File("lang"));
        TDirectoryDialog dialog(kPrompt, Path(dir, "lang"), nullptr);
        QCOMPARE(dialog.PromptLabel->text(), kPrompt);
        QCOMPARE(dialog.SelectedPath(), Path(dir, "lang"));
        QCOMPARE(dialog.PathEdit->text(), Path(dir, "lang"));
        // The parent has to be expanded, or the selected row would be hidden.
        QVERIFY(dialog.FolderTree->isExpanded(dialog.FolderTree->currentIndex().parent()));
        // The tree starts at the file system's root and lists folders only.
        QCOMPARE(dialog.Folders->FilePath(dialog.Folders->index(0, 0, dialog.FolderTree->rootIndex())),
                 QDir::rootPath());
        QVERIFY(!(dialog.Folders->FileSystem()->filter() & QDir::Files));
    }

    // Among a few hundred folders, read one after the other while the dialog is already on screen, the
    // initial folder is in view once all have arrived.
    void initialFolderIsScrolledIntoView()
    {
        TempDir dir;
        // Three padded digits give d000 to d299, so d250 lies far below the first rows and is in
        // view only if the tree was scrolled.
        for (int i = 0; i < 300; ++i)
            std::filesystem::create_directory(
                dir.File(QStringLiteral("d%1").arg(i, 3, 10, QLatin1Char('0')).toStdString()));
        TDirectoryDialog dialog(kPrompt, Path(dir, "d250"), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Proxy rows move as folders arrive: each look goes through the path.
        const auto rows = [&] { return dialog.Folders->rowCount(dialog.Folders->Index(Path(dir))); };
        QTRY_COMPARE(rows(), 300);
        // Waited for separately, because the scrolling may follow the arrival of the last row.
        QTRY_VERIFY(InView(*dialog.FolderTree, dialog.FolderTree->currentIndex()));
        QCOMPARE(dialog.SelectedPath(), Path(dir, "d250"));
        // The user's own scrolling is not undone by folders that arrive later.
        dialog.FolderTree->verticalScrollBar()->setValue(0);
        // Setting the scroll bar is not user input; a wheel event is. One notch upwards (120) has
        // nothing to move at the top, so what this step adds is the event itself.
        QWheelEvent wheel(QPointF(5, 5), dialog.FolderTree->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(dialog.FolderTree->viewport(), &wheel);
        dialog.FolderTree->verticalScrollBar()->setValue(0);
        std::filesystem::create_directory(dir.File("d300"));
        QTRY_COMPARE(rows(), 301);
        // Gives a late scroll the time to happen; checked at once, the bar could still be at 0.
        // Bringing d250 back into view would move it away from there.
        QTest::qWait(50);
        QCOMPARE(dialog.FolderTree->verticalScrollBar()->value(), 0);
    }

    // The rows are in order at every moment the view could show them, not only after a later sort.
    void foldersAreSortedAsTheyArrive()
    {
        TempDir dir;
        QStringList expected;
        // Gives item1, Item2, item3 and so on to item120. Sorting by character would put item11
        // before item3, and sorting by case would part the odd from the even names, so only the
        // natural order matches.
        for (int i = 1; i <= 120; ++i)
            expected << QStringLiteral("%1%2").arg(i % 2 == 0 ? QStringLiteral("Item") : QStringLiteral("item")).arg(i);
        std::vector<QString> shuffled(expected.begin(), expected.end());
        // The fixed seed repeats the same shuffle on each run with the same standard library.
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
        for (const QString& name : shuffled)
            std::filesystem::create_directory(dir.File(name.toStdString()));

        TDirectoryDialog dialog(kPrompt, Path(dir), nullptr);
        const auto parent = [&] { return dialog.Folders->Index(Path(dir)); };
        QStringList unsorted;
        // Reduces the expected list to the names that have arrived and compares the order. With
        // only 2 and 10 present, Item2, Item10 passes and Item10, Item2 is recorded. It runs
        // inside a signal, where a failed QCOMPARE would leave only the lambda, so the bad list is
        // kept for the end.
        const auto check = [&] {
            const QStringList names = ChildNames(*dialog.Folders, parent());
            QStringList inOrder = expected;
            inOrder.removeIf([&](const QString& name) { return !names.contains(name); });
            if (names != inOrder)
                unsorted = names;
        };
        // Connected before the folder is expanded. Each check reads all rows, so those that came
        // earlier are covered too, and a wrong insertion is caught even if a later sort repairs
        // it.
        connect(dialog.Folders, &QAbstractItemModel::rowsInserted, this, check);
        connect(dialog.Folders, &QAbstractItemModel::layoutChanged, this, check);
        dialog.FolderTree->expand(parent());
        dialog.show();
        QTRY_COMPARE(dialog.Folders->rowCount(parent()), 120);
        QTest::qWait(50);
        QCOMPARE(unsorted, QStringList());
        QCOMPARE(ChildNames(*dialog.Folders, parent()), expected);
    }

    void expandArrowOnlyWhereSubfoldersExist_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("arrow");
        QTest::newRow("empty folder") << "empty" << false;
        QTest::newRow("only files") << "files" << false;
        // The folder holds only .git, which is hidden by its leading dot, so it gets no arrow.
        QTest::newRow("only a hidden folder") << "hidden" << false;
        QTest::newRow("a subfolder") << "branch" << true;
        QTest::newRow("a subfolder beside files") << "mixed" << true;
    }
    void expandArrowOnlyWhereSubfoldersExist()
    {
        QFETCH(QString, folder);
        QFETCH(bool, arrow);
        TempDir dir;
        for (const char* sub : {"empty", "files", "hidden/.git", "branch/inner", "mixed/inner"})
            std::filesystem::create_directories(dir.File(sub));
        // Each stream is a temporary, closed at the end of the statement, so the files are
        // complete before the dialog opens.
        for (const char* file : {"files/a.lng", "mixed/b.lng"})
            std::ofstream(dir.File(file)) << "x";
        TDirectoryDialog dialog(kPrompt, Path(dir), nullptr);
        dialog.show();
        const auto index = [&] { return dialog.Folders->Index(Path(dir, folder.toUtf8().constData())); };
        QVERIFY(index().isValid());
        QCOMPARE(dialog.Folders->hasChildren(index()), arrow);
        // The same answer once the folder has been read.
        dialog.FolderTree->expand(index());
        // A fixed wait, because the folders without subfolders have no arriving row to wait for.
        QTest::qWait(100);
        QCOMPARE(dialog.Folders->hasChildren(index()), arrow);
    }

    void missingInitialFolderSelectsNothing()
    {
        TempDir dir;
        TDirectoryDialog dialog(kPrompt, Path(dir, "nowhere"), nullptr);
        QCOMPARE(dialog.SelectedPath(), QString());
        QCOMPARE(dialog.PathEdit->text(), QString());
        // OK stays enabled with nothing selected and an empty path.
        QVERIFY(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
    }

    void pathFieldFollowsEverySelection()
    {
        TempDir dir;
        std::filesystem::create_directories(dir.File("a/inner"));
        std::filesystem::create_directory(dir.File("b"));
        TDirectoryDialog dialog(kPrompt, Path(dir, "a"), nullptr);
        // Goes to a sibling, then into another branch, then up to the parent of the current
        // folder.
        for (const char* sub : {"b", "a/inner", "a"}) {
            QVERIFY(dialog.SelectPath(Path(dir, sub)));
            QCOMPARE(dialog.PathEdit->text(), Path(dir, sub));
            QVERIFY(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
        }
        dialog.FolderTree->setCurrentIndex(QModelIndex());
        QCOMPARE(dialog.PathEdit->text(), QString());
        QVERIFY(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
    }

    // Typed key by key, the path moves the selection whenever it names a folder, keeps every typed key, and
    // Enter hands it back as typed.
    void typedPathSelectsAndIsHandedBack()
    {
        TempDir dir;
        std::filesystem::create_directories(dir.File("typed/inner"));
        std::filesystem::create_directory(dir.File("start"));
        const QString typed = Path(dir, "typed") + QLatin1Char('/');
        QString selectedWhileTyping;
        TModalWatcher watcher([&](QWidget* window) {
            auto* dialog = qobject_cast<TDirectoryDialog*>(window);
            QVERIFY(dialog != nullptr);
            dialog->PathEdit->clear();
            // On the way the text also names existing folders, such as the temporary folder
            // itself, and each one moves the selection. The field normally follows the selection,
            // so the next check makes sure that this did not overwrite the typing, down to the
            // final separator.
            QTest::keyClicks(dialog->PathEdit, typed);
            QCOMPARE(dialog->PathEdit->text(), typed);
            selectedWhileTyping = dialog->SelectedPath();
            QTest::keyClick(dialog->PathEdit, Qt::Key_Return);
        });
        QString directory = Path(dir, "start");
        QVERIFY(BrowseForDirectory(kPrompt, directory));
        QCOMPARE(selectedWhileTyping, Path(dir, "typed"));
        QCOMPARE(directory, typed);
        // Not Forced shows that Enter closed the dialog. A failed check inside the lambda would
        // only leave the lambda, and the watcher would then reject the dialog.
        QVERIFY(!watcher.Seen.isEmpty() && !watcher.Seen[0].Forced);
    }

    void okReturnsTheChosenFolder()
    {
        TempDir dir;
        std::filesystem::create_directory(dir.File("chosen"));
        QString initialSelection;
        TModalWatcher watcher([&](QWidget* window) {
            auto* dialog = qobject_cast<TDirectoryDialog*>(window);
            QVERIFY(dialog != nullptr);
            initialSelection = dialog->SelectedPath();
            dialog->SelectPath(Path(dir, "chosen"));
            QTest::mouseClick(dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QString directory = Path(dir) + QLatin1Char('/');  // the trailing separator goes before selecting
        QVERIFY(BrowseForDirectory(kPrompt, directory));
        // The dialog opened on the folder without the separator that `directory` carried.
        QCOMPARE(initialSelection, Path(dir));
        QCOMPARE(directory, Path(dir, "chosen"));
        QVERIFY(!watcher.Seen.isEmpty() && !watcher.Seen[0].Forced);
    }

    void everyOtherWayOutLeavesTheTextUntouched_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
        QTest::newRow("Cancel after a typed path") << 3;
    }
    void everyOtherWayOutLeavesTheTextUntouched()
    {
        QFETCH(int, way);
        TempDir dir;
        TModalWatcher watcher([way](QWidget* window) {
            auto* dialog = qobject_cast<TDirectoryDialog*>(window);
            QVERIFY(dialog != nullptr);
            // Changes the field first, so that Cancel has a typed text to discard.
            if (way == 3)
                QTest::keyClicks(dialog->PathEdit, QStringLiteral("/elsewhere"));
            // Escape is sent to the tree, not to the dialog, and has to pass up from there. Way 2
            // closes the window directly.
            if (way == 0 || way == 3)
                QTest::mouseClick(dialog->Buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            else if (way == 1)
                QTest::keyClick(dialog->FolderTree, Qt::Key_Escape);
            else
                dialog->close();
        });
        const QString before = Path(dir) + QLatin1Char('/');
        QString directory = before;
        QVERIFY(!BrowseForDirectory(kPrompt, directory));
        QCOMPARE(directory, before);
        QCOMPARE(watcher.Seen.size(), 1);
        // Needed because the watcher's own reject would also make BrowseForDirectory return false:
        // a way out that does not work would otherwise pass.
        QVERIFY(!watcher.Seen[0].Forced);
    }
};

// The macro turns the class name into the text that the command line has to give.
QUORVALE_GUI_TEST(FolderPickerTest);

#include "FolderPickerTest.moc"
