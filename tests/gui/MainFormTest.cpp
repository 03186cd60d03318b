// The main window driven as a user drives it: the scan at each change of the directory text, the preferred
// selections, picks, Refresh, the copy menu, the resize rule, the error report and the warnings.
#include "GuiTest.h"
#include "TestFiles.h"

#include "Dirselct.h"
#include "IconUtils.h"
#include "Info.h"
#include "Main.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <filesystem>

using namespace quorvale::gui;
using quorvale::test::TempDir;
using quorvale::test::TModalWatcher;
using quorvale::test::WriteLng;

namespace {

// Drives a real TMainForm over temporary directories of small language files and checks its combo
// boxes, item lists and message boxes. Showing the form triggers the first scan, so a test writes
// its files before that, or changes them later and presses Refresh. A scan fills both combo boxes,
// selects the preferred languages and compares them; after that a key press in a combo box
// compares again, while setting the index from code does not. Tests that expect a modal window
// create a TModalWatcher first, because the call that opens the window returns only once it is
// closed. The user's language comes from LC_ALL, which has to be set before the form is built.
QString DirText(const TempDir& dir)
{
    // The separator makes this the form of a program directory; arguments and picked folders are
    // mostly given without one.
    return QString::fromStdString(dir.Text()) + QLatin1Char('/');
}

// English has entries 1-1-1 and 1-1-2 and 2-1-1; German has 1-1-2 and 3-1-1.
void WriteEnglishAndGerman(const TempDir& dir)
{
    // Items are matched by their number and not by their text: Close and Schliessen share
    // 0001-0001-0002 and so count as the same item. English is written first, yet the combo boxes
    // list Deutsch at index 0 and English at index 1.
    WriteLng(dir.File("en.lng"), "English", 0x0409,
             {"0001-0001-0001-0:Open", "0001-0001-0002-0:Close", "0002-0001-0001-0:Help"});
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0002-0:Schliessen", "0003-0001-0001-0:Extra"});
}

// English as the reference holds 1-1-1, 1-1-2 and 2-1-1. German has only 1-1-2 of these, so the
// other two are missing, and its own 3-1-1 is unnecessary. The lines carry the text of the file
// that has the item.
const QStringList kEnglishMissingInGerman = {"0001-0001-0001-0:Open", "0002-0001-0001-0:Help"};
const QStringList kGermanUnnecessary = {"0003-0001-0001-0:Extra"};
// A placeholder line means that a comparison ran and found nothing. A list with no lines at all
// means that there is no result, because a side had no selection or a load failed. The tests
// depend on this difference.
const QStringList kNoMissing = {"No missing items found."};
const QStringList kNoUnnecessary = {"No unnecessary items found."};

// Returns the texts in display order, so comparing two results also checks the sorting.
QStringList Entries(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// The form comes back already shown, with its first scan done. A spy attached afterwards misses
// the text changes made by show(), so tests that count those build the form themselves.
std::unique_ptr<TMainForm> ShowForm(const QString& programDirectory, const QStringList& arguments = {})
{
    auto form = std::make_unique<TMainForm>(TStartup{programDirectory, arguments});
    form->show();
    return form;
}

// Opens the copy menu as a right click on the missing list does, and reports whether Copy is enabled.
bool CopyEnabledOnPopup(TMainForm& form)
{
    // A list view is a scroll area and gets its mouse and context menu events through its
    // viewport, so the event is sent there and not to the list box.
    QWidget* viewport = form.MissingItemsListBox->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), viewport->mapToGlobal(QPoint(4, 4)));
    // sendEvent delivers the event before it returns, so the menu's state can be read on the next
    // lines without running an event loop.
    QApplication::sendEvent(viewport, &event);
    const bool shown = form.MissingListPopupMenu->isVisible();
    const bool enabled = form.CopyMissingMenuItem->isEnabled();
    // Hidden before the result is returned, so that no open popup takes the input of later steps.
    form.MissingListPopupMenu->hide();
    // QVERIFY cannot be used here: on failure it returns without a value, and this function
    // returns bool.
    if (!shown)
        throw std::runtime_error("the copy menu did not open");
    return enabled;
}

} // namespace

// The class has no data members. Each test builds its own directories and form, so the environment
// and the clipboard are the main things that carry over from one test to the next.
class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Runs before each test function and each data row, so a locale set by one test does not
        // reach the next. LC_ALL takes precedence over LANG and the other LC_ variables, which
        // keeps the machine's own settings out.
        qputenv("LC_ALL", "de_DE.UTF-8");  // the user's language: German (0x0407)
    }

    void createdWithItsDesign()
    {
        TempDir dir;
        // Built but never shown: no scan has run, so Available() is still null and the geometry is
        // that of the design.
        TMainForm form(TStartup{DirText(dir), {}});
        QCOMPARE(form.windowTitle(), QStringLiteral("Quorvale"));
        QCOMPARE(form.size(), QSize(435, 350));
        QCOMPARE(form.RefLangID(), uint16_t{0x0409});
        QCOMPARE(form.CmpLangID(), uint16_t{0x0407});
        QCOMPARE(form.Available(), nullptr);
        QCOMPARE(form.DirectoryEdit->geometry(), QRect(64, 8, 250, 21));
        // The button starts where the edit ends, 64 + 250 = 314, and ends at 314 + 23 = 337, the
        // right edge of both combo boxes (128 + 209).
        QCOMPARE(form.SelDirButton->geometry(), QRect(314, 8, 23, 21));
        QCOMPARE(form.ComboBox1->geometry(), QRect(128, 40, 209, 21));
        QCOMPARE(form.ComboBox2->geometry(), QRect(128, 64, 209, 21));
        QCOMPARE(form.Label1->text(), QStringLiteral("Directory:"));
        QCOMPARE(form.Label2->text(), QStringLiteral("Reference language:"));
        QCOMPARE(form.Label3->text(), QStringLiteral("Comparision language:"));
        QCOMPARE(form.Label3->pos(), QPoint(8, 67));
        QCOMPARE(form.PageControl->tabText(0), QStringLiteral("Missing Items"));
        QCOMPARE(form.PageControl->tabText(1), QStringLiteral("Unnecessary Items"));
        QCOMPARE(form.PageControl->currentIndex(), 0);
        QCOMPARE(form.CloseButton->text(), QStringLiteral("Close"));
        QCOMPARE(form.CopyMissingMenuItem->text(), QStringLiteral("&Copy Item"));
        QCOMPARE(form.font().pointSize(), 8);
        QVERIFY(form.IconImage->isHidden());
        // The length is passed because the literal begins with a zero byte; without it the text
        // would end there and the check would compare with nothing.
        QVERIFY(form.IconImage->IconData().startsWith(QByteArray("\0\0\1\0\2\0", 6)));
        QCOMPARE(form.UnnecessaryItemsListBox->contextMenuPolicy(), Qt::NoContextMenu);
    }

    void showScansTheProgramDirectoryThenTheArgument()
    {
        TempDir program;
        TempDir argument;
        WriteEnglishAndGerman(argument);
        TModalWatcher watcher;
        TMainForm form(TStartup{DirText(program), {QString::fromStdString(argument.Text()), "ignored"}});
        // Attached before show(), since both text changes happen inside that call.
        QSignalSpy changes(form.DirectoryEdit, &QLineEdit::textChanged);
        form.show();
        // One change for the program directory and one for the first argument. A third would mean
        // that "ignored" had been used as well.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes.at(0).at(0).toString(), DirText(program));
        QCOMPARE(changes.at(1).at(0).toString(), QString::fromStdString(argument.Text()));
        QCOMPARE(Entries(form.ComboBox1), QStringList({"Deutsch (0x0407, de.lng)", "English (0x0409, en.lng)"}));
        QCOMPARE(Entries(form.ComboBox2), Entries(form.ComboBox1));
        QCOMPARE(form.ComboBox1->currentIndex(), 1);  // English, the reference
        QCOMPARE(form.ComboBox2->currentIndex(), 0);  // German, the user's language
        QCOMPARE(form.MissingItems(), kEnglishMissingInGerman);
        QCOMPARE(form.UnnecessaryItems(), kGermanUnnecessary);
        // The program directory holds no language files, and scanning it must not raise a message.
        QVERIFY(watcher.Seen.isEmpty());
        // No override cursor may be left, so each busy cursor set during the two scans has been
        // restored.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void anArgumentEqualToTheProgramDirectoryScansOnce()
    {
        TempDir program;
        WriteEnglishAndGerman(program);
        TMainForm form(TStartup{DirText(program), {DirText(program)}});
        QSignalSpy changes(form.DirectoryEdit, &QLineEdit::textChanged);
        form.show();
        // textChanged is emitted only when the text really differs. Setting the same directory
        // again is therefore silent and causes no second scan.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(form.MissingItems(), kEnglishMissingInGerman);
    }

    void preferredSelections_data()
    {
        QTest::addColumn<QString>("locale");
        // The ids are decimal here because toUInt() below reads base 10: 1033 is 0x0409, 1031 is
        // 0x0407 and 3082 is 0x0C0A.
        QTest::addColumn<QStringList>("languages");  // name:id, one file each
        QTest::addColumn<QString>("reference");      // the text selected in ComboBox1, empty for none
        QTest::addColumn<QString>("comparison");
        QTest::newRow("exact") << "de_DE" << QStringList{"English:1033", "Deutsch:1031"}
                               << "English (0x0409, English.lng)" << "Deutsch (0x0407, Deutsch.lng)";
        // Austrian German is 0x0C07, for which there is no file. Its low ten bits, the primary
        // language, are 7 as in 0x0407, so Deutsch is chosen.
        QTest::newRow("same primary language") << "de_AT" << QStringList{"English:1033", "Deutsch:1031"}
                                               << "English (0x0409, English.lng)" << "Deutsch (0x0407, Deutsch.lng)";
        // No entry is French, so the comparison side falls back to English and both sides show the
        // same file.
        QTest::newRow("English when the user's is missing") << "fr_FR" << QStringList{"English:1033", "Deutsch:1031"}
                                                            << "English (0x0409, English.lng)"
                                                            << "English (0x0409, English.lng)";
        // The reference side has no such fallback: without English it stays unselected, even
        // though German is there for the comparison side.
        QTest::newRow("no English: no reference") << "de_DE" << QStringList{"Deutsch:1031", "Espanol:3082"} << ""
                                                  << "Deutsch (0x0407, Deutsch.lng)";
        QTest::newRow("nothing fits") << "fr_FR" << QStringList{"Espanol:3082"} << "" << "";
    }
    void preferredSelections()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, languages);
        QFETCH(QString, reference);
        QFETCH(QString, comparison);
        // Replaces the value from init() and has to come before ShowForm, which builds the form.
        qputenv("LC_ALL", (locale + ".UTF-8").toLatin1());
        TempDir dir;
        for (const QString& language : languages) {
            const QStringList parts = language.split(':');
            // Each file holds the same single item number, so a comparison finds no difference and
            // shows the placeholders. That is why a list with lines is proof enough below that a
            // comparison ran.
            WriteLng(dir.File(parts[0].toStdString() + ".lng"), parts[0].toStdString(), parts[1].toUInt(),
                     {"0001-0001-0001-0:" + parts[0].toStdString()});
        }
        TModalWatcher watcher;
        const auto form = ShowForm(DirText(dir));
        QCOMPARE(form->ComboBox1->currentText(), reference);
        QCOMPARE(form->ComboBox2->currentText(), comparison);
        if (reference.isEmpty() || comparison.isEmpty()) {
            // A side without a selection: nothing compared, no placeholder, no message.
            QVERIFY(form->MissingItems().isEmpty());
            QVERIFY(form->UnnecessaryItems().isEmpty());
        } else {
            QVERIFY(!form->MissingItems().isEmpty());
        }
        QVERIFY(watcher.Seen.isEmpty());
    }

    void theSameLanguageOnBothSidesShowsThePlaceholders()
    {
        // The user's language is now 0x0409, the same as the reference, so both sides select
        // English at index 1.
        qputenv("LC_ALL", "en_US.UTF-8");
        TempDir dir;
        WriteEnglishAndGerman(dir);
        const auto form = ShowForm(DirText(dir));
        QCOMPARE(form->ComboBox1->currentIndex(), 1);
        QCOMPARE(form->ComboBox2->currentIndex(), 1);
        QCOMPARE(form->MissingItems(), kNoMissing);
        QCOMPARE(form->UnnecessaryItems(), kNoUnnecessary);
    }

    void typingRescansAtEveryKeystroke()
    {
        TempDir start;
        TempDir target;
        WriteEnglishAndGerman(target);
        TModalWatcher watcher;
        const auto form = ShowForm(DirText(start));
        // Starts from an empty edit, so the keys below build the path from its first character.
        form->DirectoryEdit->clear();
        const QString path = QString::fromStdString(target.Text());
        for (qsizetype i = 0; i < path.size(); ++i) {
            QTest::keyClicks(form->DirectoryEdit, path.mid(i, 1));
            // Each shorter prefix has to give empty lists. Some of them name real directories,
            // such as the parent of the temporary one, so the test relies on those holding no
            // language files.
            if (i + 1 < path.size()) {
                QCOMPARE(form->ComboBox1->count(), 0);
                QVERIFY(form->MissingItems().isEmpty());
            }
        }
        QCOMPARE(form->DirectoryEdit->text(), path);
        QCOMPARE(form->ComboBox1->count(), 2);
        QCOMPARE(form->MissingItems(), kEnglishMissingInGerman);
        // Deleting the last character leaves a name of no directory: everything empties, silently.
        QTest::keyClick(form->DirectoryEdit, Qt::Key_Backspace);
        QCOMPARE(form->ComboBox1->count(), 0);
        QCOMPARE(form->ComboBox2->count(), 0);
        QVERIFY(form->MissingItems().isEmpty());
        QVERIFY(form->UnnecessaryItems().isEmpty());
        // The half-typed paths along the way must not open a box either, or typing a path would be
        // interrupted.
        QVERIFY(watcher.Seen.isEmpty());
    }

    void userPicksCompareAndRefreshRestoresThePreferred()
    {
        TempDir dir;
        WriteEnglishAndGerman(dir);
        // Francais holds only 1-1-1, so its results differ from those of German and show which
        // entry was compared.
        WriteLng(dir.File("fr.lng"), "Francais", 0x040C, {"0001-0001-0001-0:Ouvrir"});
        const auto form = ShowForm(DirText(dir));
        // Entries: Deutsch, English, Francais.
        QCOMPARE(form->ComboBox2->currentIndex(), 0);
        // The program's own selection compares nothing.
        form->ComboBox2->setCurrentIndex(2);
        // Still the result for German. A comparison with Francais would list 0001-0001-0002 and
        // 0002-0001-0001 instead.
        QCOMPARE(form->MissingItems(), kEnglishMissingInGerman);
        // A pick with the keyboard compares at once.
        form->ComboBox2->setCurrentIndex(0);
        QTest::keyClick(form->ComboBox2, Qt::Key_Down);
        QCOMPARE(form->ComboBox2->currentIndex(), 1);
        // Down moved from Deutsch to English, so English is now compared with itself.
        QCOMPARE(form->MissingItems(), kNoMissing);
        QCOMPARE(form->UnnecessaryItems(), kNoUnnecessary);
        QTest::keyClick(form->ComboBox2, Qt::Key_Down);
        // The next Down reaches Francais, which has 1-1-1 but lacks the other two English items.
        QCOMPARE(form->MissingItems(), QStringList({"0001-0001-0002-0:Close", "0002-0001-0001-0:Help"}));
        // The reference side too.
        QTest::keyClick(form->ComboBox1, Qt::Key_Up);
        QCOMPARE(form->ComboBox1->currentIndex(), 0);
        // The reference is now Deutsch against Francais. They share no item, so both German items
        // are missing.
        QCOMPARE(form->MissingItems(), QStringList({"0001-0001-0002-0:Schliessen", "0003-0001-0001-0:Extra"}));

        // Refresh selects the preferred languages anew and so drops both picks: English at index
        // 1, Deutsch at index 0.
        QTest::mouseClick(form->RefreshButton, Qt::LeftButton);
        QCOMPARE(form->ComboBox1->currentIndex(), 1);
        QCOMPARE(form->ComboBox2->currentIndex(), 0);
        QCOMPARE(form->MissingItems(), kEnglishMissingInGerman);
    }

    void refreshReadsTheDirectoryAgain()
    {
        TempDir dir;
        WriteEnglishAndGerman(dir);
        const auto form = ShowForm(DirText(dir));
        // German now has the same three item numbers as English and no longer 3-1-1, so both lists
        // must change to their placeholders.
        WriteLng(dir.File("de.lng"), "Deutsch", 0x0407,
                 {"0001-0001-0001-0:Offnen", "0001-0001-0002-0:Schliessen", "0002-0001-0001-0:Hilfe"});
        // A new file as well: the count of 3 shows that the directory was listed again, and the
        // lists show that the contents were read again.
        WriteLng(dir.File("it.lng"), "Italiano", 0x0410);
        QTest::mouseClick(form->RefreshButton, Qt::LeftButton);
        QCOMPARE(form->ComboBox1->count(), 3);
        QCOMPARE(form->MissingItems(), kNoMissing);
        QCOMPARE(form->UnnecessaryItems(), kNoUnnecessary);
    }

    void copyMenuFollowsTheSelection()
    {
        TempDir dir;
        WriteEnglishAndGerman(dir);
        const auto form = ShowForm(DirText(dir));
        QVERIFY(!CopyEnabledOnPopup(*form));  // lines, none selected
        // Row 1 is the second missing item, the Help line expected on the clipboard below.
        form->MissingItemsListBox->setCurrentIndex(form->MissingItemsListBox->model()->index(1, 0));
        QVERIFY(CopyEnabledOnPopup(*form));
        // Emptied first, so the text found afterwards can come only from the Copy action.
        QGuiApplication::clipboard()->clear();
        form->CopyMissingMenuItem->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0002-0001-0001-0:Help"));

        // A placeholder line is copied like any other.
        qputenv("LC_ALL", "en_US.UTF-8");
        // With English on both sides this second form shows the placeholder. The first form stays
        // open and keeps its own list.
        TMainForm same(TStartup{DirText(dir), {}});
        same.show();
        same.MissingItemsListBox->setCurrentIndex(same.MissingItemsListBox->model()->index(0, 0));
        QVERIFY(CopyEnabledOnPopup(same));
        same.CopyMissingMenuItem->trigger();
        // The clipboard held the Help line until now, so this also shows that the second copy
        // replaced it.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("No missing items found."));
    }

    void copyMenuDisabledOnAnEmptyList()
    {
        TempDir dir;
        WriteLng(dir.File("es.lng"), "Espanol", 0x0C0A);  // neither preferred language: no comparison
        qputenv("LC_ALL", "fr_FR.UTF-8");
        const auto form = ShowForm(DirText(dir));
        QVERIFY(form->MissingItems().isEmpty());
        // The menu still has to open on an empty list, with Copy disabled; the helper throws if it
        // does not open.
        QVERIFY(!CopyEnabledOnPopup(*form));
    }

    void resizeMargins_data()
    {
        QTest::addColumn<int>("dpi");
        // The margins are 8 and 16 scaled by dpi / 96 in whole numbers, multiplied first: 8 * 120
        // / 96 = 10, while dividing first would leave 8. At 100 dpi 16 * 100 / 96 is 16.67 and
        // gives 16, where rounding would give 17.
        QTest::addColumn<int>("m8");
        QTest::addColumn<int>("m16");
        QTest::newRow("96") << 96 << 8 << 16;
        QTest::newRow("120") << 120 << 10 << 20;
        QTest::newRow("144") << 144 << 12 << 24;
        QTest::newRow("100 truncates") << 100 << 8 << 16;
    }
    void resizeMargins()
    {
        QFETCH(int, dpi);
        QFETCH(int, m8);
        QFETCH(int, m16);
        TempDir dir;
        const auto form = ShowForm(DirText(dir));
        // Set before the resize, because the new margins are checked on the layout that the resize
        // produces.
        form->SetScreenDpi(dpi);
        // Taken before the resize: the edit and the combo box must keep their place and width
        // however wide the window gets.
        const QRect edit = form->DirectoryEdit->geometry();
        const QRect combo = form->ComboBox1->geometry();
        form->resize(600, 420);
        // At 120 dpi the left edge is 600 - 75 - 10 = 515. Only the margin is scaled; the button's
        // size and top are not.
        QCOMPARE(form->CloseButton->geometry(), QRect(600 - 75 - m8, 8, 75, 23));
        QCOMPARE(form->RefreshButton->geometry(), QRect(600 - 75 - m8, 36, 75, 23));
        QCOMPARE(form->AboutButton->geometry(), QRect(600 - 75 - m8, 64, 75, 23));
        // The left and top stay at 8 and 96. At 120 dpi the width is 600 - 20 = 580 and the height
        // 420 - 96 - 10 = 314.
        QCOMPARE(form->PageControl->geometry(), QRect(8, 96, 600 - m16, 420 - 96 - m8));
        QCOMPARE(form->DirectoryEdit->geometry(), edit);
        QCOMPARE(form->ComboBox1->geometry(), combo);
    }

    void shownLayoutKeepsMarginsOfEightAt96()
    {
        TempDir dir;
        const auto form = ShowForm(DirText(dir));
        form->SetScreenDpi(96);
        form->resize(500, 300);
        // QRect::right() is left + width - 1, so 1 is added to get the real edge. The same holds
        // for bottom() below.
        QCOMPARE(form->CloseButton->geometry().right() + 1, 500 - 8);
        QCOMPARE(form->PageControl->geometry().bottom() + 1, 300 - 8);
        // The upper bounds lie below the 500 by 300 used above. A larger minimum size would have
        // clamped that resize and upset the margins.
        QVERIFY(form->minimumWidth() > 0 && form->minimumWidth() <= 440);
        QVERIFY(form->minimumHeight() > 0 && form->minimumHeight() <= 250);
    }

    void malformedFileIsReportedAndTheShowGoesOn()
    {
        TempDir program;
        WriteLng(program.File("en.lng"), "English", 0x0409, {"0001-0001-0001-0:Open"});
        WriteLng(program.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0001-7:Offnen"});
        TempDir argument;
        WriteEnglishAndGerman(argument);
        TModalWatcher watcher;
        TMainForm form(TStartup{DirText(program), {QString::fromStdString(argument.Text())}});
        // The error box opens inside this call, so show() returns only after the watcher has
        // closed the box and the argument has been applied.
        form.show();
        QCOMPARE(watcher.Seen.size(), 1);
        QCOMPARE(watcher.Seen[0].Title, QStringLiteral("Quorvale"));
        QCOMPARE(watcher.Seen[0].Icon, QMessageBox::Critical);
        QCOMPARE(watcher.Seen[0].Text, QStringLiteral("Invalid property type in line 5!"));
        // The busy cursor is already gone when the error is reported, unlike the empty file
        // warnings, which appear while it is still on.
        QVERIFY(!watcher.Seen[0].BusyCursor);
        // The argument was still applied and compared.
        QCOMPARE(form.MissingItems(), kEnglishMissingInGerman);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void failedLoadLeavesTheListsEmptyAndTheWindowUsable()
    {
        TempDir dir;
        WriteEnglishAndGerman(dir);
        WriteLng(dir.File("fr.lng"), "Francais", 0x040C, {"0001-0001-0001-0:Ouvrir"});
        TModalWatcher watcher;
        const auto form = ShowForm(DirText(dir));
        // Removed after the scan, so the combo boxes still offer an entry whose file can no longer
        // be opened.
        std::filesystem::remove(dir.File("fr.lng"));
        QTest::keyClick(form->ComboBox2, Qt::Key_End);  // Francais, whose file is gone
        QCOMPARE(watcher.Seen.size(), 1);
        QCOMPARE(watcher.Seen[0].Icon, QMessageBox::Critical);
        const QString text = watcher.Seen[0].Text;
        QVERIFY2(text.startsWith(QStringLiteral("Cannot open file \"")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("fr.lng")), qPrintable(text));
        QVERIFY2(text.endsWith(QLatin1Char('.')), qPrintable(text));  // the report's "." after the reason
        // The earlier result for German is gone and no placeholder takes its place, since no
        // comparison was completed.
        QVERIFY(form->MissingItems().isEmpty());
        QVERIFY(form->UnnecessaryItems().isEmpty());
        QCOMPARE(form->ComboBox1->count(), 3);  // the catalogue as the last scan left it
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QTest::mouseClick(form->RefreshButton, Qt::LeftButton);
        // The new scan no longer finds fr.lng, so two entries remain and the preferred pair is
        // compared again.
        QCOMPARE(form->ComboBox1->count(), 2);
        QCOMPARE(form->MissingItems(), kEnglishMissingInGerman);
        QCOMPARE(watcher.Seen.size(), 1);
    }

    void emptiedFileWarns_data()
    {
        QTest::addColumn<bool>("reference");
        QTest::addColumn<QString>("warning");
        QTest::newRow("comparison") << false << "Comparison language file is empty!";
        QTest::newRow("reference") << true << "Reference language file is empty!";
    }
    void emptiedFileWarns()
    {
        QFETCH(bool, reference);
        QFETCH(QString, warning);
        TempDir dir;
        WriteEnglishAndGerman(dir);
        TModalWatcher watcher;
        const auto form = ShowForm(DirText(dir));
        // No box has appeared so far, so the one checked below belongs to the emptied file.
        QVERIFY(watcher.Seen.isEmpty());
        // The file loses every line from line 4 on after the scan.
        const std::string file = dir.File(reference ? "en.lng" : "de.lng");
        // What remains still names the language and its id but has no items. No scan follows, so
        // the entry stays in the combo boxes.
        quorvale::test::WriteBytes(file, quorvale::test::LngBytes(
            {"Localization[V1.0]", reference ? "0000-0000-0000-0:English" : "0000-0000-0000-0:Deutsch",
             reference ? "0000-0000-0001-1:0x0409" : "0000-0000-0001-1:0x0407"}));
        // Setting the index from code compares nothing; it only moves to English so that the Up
        // key has a change to make.
        form->ComboBox2->setCurrentIndex(1);
        QTest::keyClick(form->ComboBox2, Qt::Key_Up);  // pick German again: a user's pick compares
        QCOMPARE(watcher.Seen.size(), 1);
        QCOMPARE(watcher.Seen[0].Text, warning);
        QCOMPARE(watcher.Seen[0].Title, QStringLiteral("Quorvale"));
        QCOMPARE(watcher.Seen[0].Icon, QMessageBox::Warning);
        QVERIFY(watcher.Seen[0].BusyCursor);  // the box shows inside the comparison
        QCOMPARE(form->MissingItems(), kNoMissing);
        // With the reference emptied, German still has two items, yet they are not listed as
        // unnecessary: both lists show their placeholders after the warning.
        QCOMPARE(form->UnnecessaryItems(), kNoUnnecessary);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void escapeAndTheCloseButtonClose()
    {
        TempDir dir;
        const auto form = ShowForm(DirText(dir));
        // Sent to the edit, where the user is likely to be typing, so the key has to pass through
        // it to close the window.
        QTest::keyClick(form->DirectoryEdit, Qt::Key_Escape);
        QVERIFY(!form->isVisible());
        // Closing only hides the form. It still belongs to the unique_ptr and can be shown again
        // for the second way out.
        form->show();
        QTest::mouseClick(form->CloseButton, Qt::LeftButton);
        QVERIFY(!form->isVisible());
    }

    void folderPickerResultBecomesTheDirectory()
    {
        TempDir start;
        TempDir chosen;
        WriteEnglishAndGerman(chosen);
        QString prompt;
        TModalWatcher watcher([&](QWidget* window) {
            auto* dialog = qobject_cast<TDirectoryDialog*>(window);
            // The comma expression drops the bool that close() returns, so that the lambda still
            // returns void.
            if (dialog == nullptr)
                return window->close(), void();
            prompt = dialog->PromptLabel->text();
            dialog->SelectPath(QString::fromStdString(chosen.Text()));
            dialog->accept();
        });
        const auto form = ShowForm(DirText(start));
        QTest::mouseClick(form->SelDirButton, Qt::LeftButton);
        QCOMPARE(prompt, QStringLiteral("Please select the directory containing the language files."));
        QCOMPARE(form->DirectoryEdit->text(), QString::fromStdString(chosen.Text()));
        // Putting the picked folder into the edit is a text change like any other, so it scans and
        // compares without Refresh.
        QCOMPARE(form->MissingItems(), kEnglishMissingInGerman);
    }

    void folderPickerCancelChangesNothing()
    {
        TempDir dir;
        WriteEnglishAndGerman(dir);
        TModalWatcher watcher;  // rejects whatever opens
        const auto form = ShowForm(DirText(dir));
        // Attached after the form is shown, so only changes caused by the picker would be counted.
        QSignalSpy changes(form->DirectoryEdit, &QLineEdit::textChanged);
        QTest::mouseClick(form->SelDirButton, Qt::LeftButton);
        QCOMPARE(watcher.Seen.size(), 1);
        QCOMPARE(watcher.Seen[0].ClassName, QStringLiteral("quorvale::gui::TDirectoryDialog"));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(form->DirectoryEdit->text(), DirText(dir));
    }

    void aboutButtonShowsTheAboutBox()
    {
        TempDir dir;
        QStringList texts;
        bool iconShown = false;
        // The texts are copied while the box is open, because the box can be examined only inside
        // the action. The variables are declared before the watcher and so outlive it.
        TModalWatcher watcher([&](QWidget* window) {
            if (auto* info = qobject_cast<TInfoForm*>(window)) {
                texts = {info->windowTitle(), info->ProgramLabel->text(), info->VersionLabel->text(),
                         info->CopyrightLabel->text()};
                iconShown = !info->IconImage->pixmap().isNull();
                QTest::mouseClick(info->OKButton, Qt::LeftButton);
            } else {
                // Any other modal window is closed at once, so the test fails on its comparisons
                // instead of waiting for the time limit.
                window->close();
            }
        });
        const auto form = ShowForm(DirText(dir));
        QTest::mouseClick(form->AboutButton, Qt::LeftButton);
        QCOMPARE(texts, QStringList({"About Quorvale", "Quorvale", "Version 1.1", kCopyrightLine}));
        QVERIFY(iconShown);
        // The window closed through its OK button and not through the watcher's time limit.
        QVERIFY(!watcher.Seen.isEmpty() && !watcher.Seen[0].Forced);
    }
};

// The lambda in the macro builds a new MainFormTest when the factory is called, so the class must
// stay default constructible.
QUORVALE_GUI_TEST(MainFormTest);

#include "MainFormTest.moc"
