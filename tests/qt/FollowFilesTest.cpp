// The window follows its files: a translation saved behind it, as an editor saves (a new file renamed over
// the old one), shows on the page without a click, with the selected line and the line at the top kept.
#include "GuiTest.h"
#include "TestFiles.h"

#include "qt/MainWindow.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QTest>

#include <cstdio>
#include <filesystem>

using namespace quorvale::qt;
using quorvale::test::TempDir;
using quorvale::test::TModalWatcher;
using quorvale::test::WriteLng;

namespace {

// The entry 0001-0001-NNNN-0, its text `text` and its number.
std::string Entry(int number, const char* text)
{
    char key[32];
    std::snprintf(key, sizeof key, "0001-0001-%04d-0:", number);
    return key + std::string(text) + std::to_string(number);
}

std::vector<std::string> Entries(int first, int last, const char* text)
{
    std::vector<std::string> entries;
    for (int number = first; number <= last; ++number)
        entries.push_back(Entry(number, text));
    return entries;
}

QString LineAt(const QListView* list, int row) { return list->model()->index(row, 0).data().toString(); }

}  // namespace

class FollowFilesTest : public QObject {
    Q_OBJECT
private slots:
    void aFileSavedBehindTheWindowUpdatesThePageAndKeepsTheSelection()
    {
        TModalWatcher boxes;
        TempDir dir;
        WriteLng(dir.File("en.lng"), "English", 0x0409, Entries(1, 200, "Text "));
        WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {});
        WriteLng(dir.File("fr.lng"), "Francais", 0x040C, {});
        TMainForm form(TStartup{QString::fromStdString(dir.Text()) + QLatin1Char('/'), {}});
        form.resize(500, 300);
        form.show();
        QTRY_COMPARE(form.ComboBox2->count(), 3);

        // The user picks French (not a preferred language), selects entry 120 and scrolls entry 100 to the top.
        const int french = form.ComboBox2->findText(QStringLiteral("Francais"), Qt::MatchStartsWith);
        QVERIFY(french >= 0);
        form.ComboBox2->setCurrentIndex(french);
        emit form.ComboBox2->activated(french);
        QCOMPARE(form.MissingItems().size(), 200);
        QListView* list = form.MissingItemsListBox;
        list->selectionModel()->select(list->model()->index(119, 0), QItemSelectionModel::ClearAndSelect);
        list->scrollTo(list->model()->index(99, 0), QAbstractItemView::PositionAtTop);
        QCOMPARE(LineAt(list, list->indexAt(QPoint(1, 1)).row()), QString::fromStdString(Entry(100, "Text ")));

        // French gets its first 30 entries, saved through a file renamed over the old one.
        WriteLng(dir.File("fr.lng.new"), "Francais", 0x040C, Entries(1, 30, "Texte "));
        std::filesystem::rename(dir.File("fr.lng.new"), dir.File("fr.lng"));
        QTRY_COMPARE_WITH_TIMEOUT(form.MissingItems().size(), 170, 10000);

        QCOMPARE(form.ComboBox2->currentText(), form.ComboBox2->itemText(french));
        const QModelIndexList selected = list->selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.front().data().toString(), QString::fromStdString(Entry(120, "Text ")));
        QCOMPARE(LineAt(list, list->indexAt(QPoint(1, 1)).row()), QString::fromStdString(Entry(100, "Text ")));
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("en.lng \u2192 fr.lng"));

        // The renamed file is watched again: a second save is followed too.
        WriteLng(dir.File("fr.lng.new"), "Francais", 0x040C, Entries(1, 40, "Texte "));
        std::filesystem::rename(dir.File("fr.lng.new"), dir.File("fr.lng"));
        QTRY_COMPARE_WITH_TIMEOUT(form.MissingItems().size(), 160, 10000);
        QCOMPARE(list->selectionModel()->selectedIndexes().front().data().toString(),
                 QString::fromStdString(Entry(120, "Text ")));
        QVERIFY(boxes.Seen.isEmpty());
    }
};

QUORVALE_GUI_TEST(FollowFilesTest);

#include "FollowFilesTest.moc"
