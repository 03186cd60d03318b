// The main window driven as a user drives it: the scan at each change of the directory text, the preferred
// selections, picks, Refresh, the copy menu, the resize rule, the error report and the warnings.
#include "GuiTest.h"
#include "OutdatedCountGate.h"
#include "TestFiles.h"

#include "qt/AboutBox.h"
#include "qt/EditPane.h"
#include "qt/FolderPicker.h"
#include "qt/IconImage.h"
#include "qt/MainWindow.h"

#include "model/FormTable.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <filesystem>

using namespace quorvale::qt;
using quorvale::test::TempDir;
using quorvale::test::TModalWatcher;
using quorvale::test::WriteEnglishAndGerman;
using quorvale::test::WriteLng;

namespace {

// The trailing slash matters in comparisons: the field shows this text exactly, while dir.Text()
// alone names the same directory by a different string.
QString DirText(const TempDir& dir) { return QString::fromStdString(dir.Text()) + QLatin1Char('/'); }

// English has entries 1-1-1 and 1-1-2 and 2-1-1; German has 1-1-2 and 3-1-1.
const QStringList kEnglishMissingInGerman = {"0001-0001-0001-0:Open", "0002-0001-0001-0:Help"};
const QStringList kGermanUnnecessary = {"0003-0001-0001-0:Extra"};
// These placeholder lines stand for a comparison that ran and found nothing. A list without any
// line means that nothing was compared, so the tests keep the two cases apart.
const QStringList kNoMissing = {"No missing items found."};
const QStringList kNoUnnecessary = {"No unnecessary items found."};

// Reads the texts in index order, so that an expected list also fixes the order of the languages.
QStringList Entries(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// Showing the window runs the first scan and comparison before show returns. A caller must
// therefore write its files, set LC_ALL and create its TModalWatcher before this call; a message
// box opened by the scan would otherwise find no watcher.
std::unique_ptr<TMainForm> ShowForm(const QString& programDirectory, const QStringList& arguments = {})
{
    auto form = std::make_unique<TMainForm>(TStartup{programDirectory, arguments});
    form->show();
    return form;
}

// A control's place in the window's client area (the pages sit in the splitter that holds the edit pane).
QRect PlaceInForm(const QWidget* control)
{
    // geometry() is relative to the direct parent, which for the pages is not the window, so the
    // origin is mapped up to the window first.
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

// Opens the copy menu as a right click on the missing list does, and reports whether Copy is enabled.
bool CopyEnabledOnPopup(TMainForm& form)
{
    // A scroll area receives mouse and context menu events through its viewport, so the event goes
    // there and not to the list itself.
    QWidget* viewport = form.MissingItemsListBox->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), viewport->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(viewport, &event);
    // The menu must still be open when sendEvent returns; a menu that ran its own loop would block
    // here. Both states are read before hiding it, and it is hidden before the throw so that a
    // failure leaves no popup behind.
    const bool shown = form.MissingListPopupMenu->isVisible();
    const bool enabled = form.CopyMissingMenuItem->isEnabled();
    form.MissingListPopupMenu->hide();
    if (!shown)
        throw std::runtime_error("the copy menu did not open");
    return enabled;
}

}  // namespace

// Drives a real TMainForm over language files written to temporary directories, and reads the
// result from its public widgets and item lists. A test typically prepares files and locale, shows
// the form, acts by key, click or setter, and compares lists, tab captions, status text and
// message boxes. Scans started by show, Refresh or a user's pick are finished when the call
// returns and are checked directly. Those started by typing wait for a timer, so they are checked
// with the QTRY macros, which run the event loop until the condition holds.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Qt Test calls init before each test function and each data row, so a test that sets
        // another locale does not pass it on to the next one. A test that needs another language
        // sets it before it constructs its form.
        qputenv("LC_ALL", "de_DE.UTF-8");  // the user's language: German (0x0407)
    }

    void createdWithItsDesign()
    {
        TempDir dir;
        // The form is constructed but not shown, so no scan has run: the languages are already
        // decided while Available() is still null.
        TMainForm form(TStartup{DirText(dir), {}});
        QCOMPARE(form.windowTitle(), QStringLiteral("Quorvale"));
        QCOMPARE(form.height(), 350);
        // A lower bound and not an equality, because the window opens wider than the design when
        // the four tab captions need more room.
        QVERIFY(form.width() >= 435);
        QCOMPARE(form.RefLangID(), uint16_t{0x0409});
        QCOMPARE(form.CmpLangID(), uint16_t{0x0407});
        QCOMPARE(form.Available(), nullptr);
        QCOMPARE(form.Label1->text(), QStringLiteral("&Directory:"));
        QCOMPARE(form.Label2->text(), QStringLiteral("&Reference language:"));
        QCOMPARE(form.Label3->text(), QStringLiteral("C&omparison language:"));
        QCOMPARE(form.Label1->buddy(), form.DirectoryEdit);
        QCOMPARE(form.Label2->buddy(), form.ComboBox1);
        QCOMPARE(form.Label3->buddy(), form.ComboBox2);
        QCOMPARE(form.RefreshButton->text(), QStringLiteral("Re&fresh"));
        QCOMPARE(form.AboutButton->text(), QStringLiteral("&About..."));
        QCOMPARE(form.PageControl->count(), 4);
        QCOMPARE(form.PageControl->tabText(0), QStringLiteral("Missing Items"));
        QCOMPARE(form.PageControl->tabText(1), QStringLiteral("Unnecessary Items"));
        QCOMPARE(form.PageControl->tabText(2), QStringLiteral("Suspicious Items"));
        QCOMPARE(form.PageControl->tabText(3), QStringLiteral("Outdated Items"));
        QCOMPARE(form.ChooseBaselineMenuItem->text(), QStringLiteral("Choose &Baseline..."));
        QCOMPARE(form.PageControl->currentIndex(), 0);
        QCOMPARE(form.CloseButton->text(), QStringLiteral("Close"));
        QCOMPARE(form.CopyMissingMenuItem->text(), QStringLiteral("&Copy Item"));
        QCOMPARE(form.font().pointSize(), 8);
        QVERIFY(form.IconImage->isHidden());
        QVERIFY(!form.IconImage->IconData().isEmpty());
        QCOMPARE(form.IconImage->IconData(), ProgramIconData());  // the program's own icon
        for (int page = 0; page < 4; ++page) {
            QCOMPARE(form.ItemLists[page]->contextMenuPolicy(), Qt::CustomContextMenu);
            QCOMPARE(form.ItemLists[page]->textElideMode(), Qt::ElideNone);
            QCOMPARE(form.CopyAllMenuItems[page]->text(), QStringLiteral("Copy &All"));
            QCOMPARE(form.CopyItemMenuItems[page]->shortcut(), QKeySequence(QKeySequence::Copy));
            // The menu's items with their access keys, as the window's table lists them, then the edit items
            // (Undo with its key after a tab).
            QStringList items, table;
            // An action that separates items carries no text to compare, so both lists write it as
            // "-". This keeps the position of the separators under test along with the captions.
            for (const QAction* action : form.ItemListPopupMenus[page]->actions())
                items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            for (const quorvale::model::TPageMenuItem item : quorvale::model::PageMenuItems(page))
                table.append(item == quorvale::model::TPageMenuItem::Separator
                                 ? QStringLiteral("-")
                                 : QString::fromLatin1(quorvale::model::PageMenuCaption(item)));
            // The edit items follow the page's own items behind a separator that the model's table
            // does not contain, so it is added by hand.
            table.append(QStringLiteral("-"));
            // In a menu, the part of an action's text after a tab is drawn in the shortcut column.
            // The expected caption of Undo therefore includes "\tCtrl+Z", while the other edit
            // items are their plain captions.
            for (const quorvale::model::TEditMenuItem item : quorvale::model::PageEditMenuItems(page))
                table.append(QString::fromLatin1(quorvale::model::EditMenuCaption(item)) +
                             (item == quorvale::model::TEditMenuItem::Undo ? QStringLiteral("\tCtrl+Z") : QString()));
            QCOMPARE(items, table);
            // No edit has been made yet, so there is nothing to undo on any page.
            QVERIFY(!form.UndoMenuItems[page]->isEnabled());
        }
        QCOMPARE(form.RemoveItemMenuItem->shortcut(), QKeySequence(QKeySequence::Delete));
        QVERIFY(form.ItemListPopupMenus[1]->actions().contains(form.RemoveItemMenuItem));
        QVERIFY(form.ItemListPopupMenus[1]->actions().contains(form.RemoveAllMenuItem));
        for (QComboBox* box : {form.ComboBox1, form.ComboBox2})
            QCOMPARE(box->maxVisibleItems(), 20);
    }

    // At the designed size: no label cut or under its field, the fields side by side with their labels,
    // the buttons in a column on the right in the designed order, the pages and the status line below.
    void laidOutAtTheDesignedSize()
    {
        TempDir dir;
        const auto form = ShowForm(DirText(dir));
        // If the layout needed more than 435 pixels, the designed width could not be reached and
        // the window would be forced wider.
        QVERIFY(form->layout()->minimumSize().width() <= 435);
        // The size hint is the width the whole caption needs, so a narrower label would be cutting
        // its text.
        for (QLabel* label : {form->Label1, form->Label2, form->Label3})
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        // The label must end left of the field, and its vertical centre must lie within the
        // field's height. Comparing centres allows the two to differ in height.
        const auto sideBySide = [](QWidget* label, QWidget* field) {
            return label->geometry().right() < field->geometry().left() &&
                   label->geometry().center().y() >= field->geometry().top() &&
                   label->geometry().center().y() <= field->geometry().bottom();
        };
        QVERIFY(sideBySide(form->Label1, form->DirectoryEdit));
        QVERIFY(sideBySide(form->Label2, form->ComboBox1));
        QVERIFY(sideBySide(form->Label3, form->ComboBox2));
        // QRect::right() is the last pixel inside the rectangle, left + width - 1. The +1 thus
        // means that the button touches the field without a gap or an overlap.
        QCOMPARE(form->SelDirButton->geometry().left(), form->DirectoryEdit->geometry().right() + 1);
        QCOMPARE(form->ComboBox1->geometry().right(), form->SelDirButton->geometry().right());
        QCOMPARE(form->ComboBox2->geometry().right(), form->SelDirButton->geometry().right());
        QVERIFY(form->CloseButton->y() < form->RefreshButton->y());
        QVERIFY(form->RefreshButton->y() < form->AboutButton->y());
        QVERIFY(form->CloseButton->geometry().left() > form->SelDirButton->geometry().right());
        QCOMPARE(form->CloseButton->width(), form->AboutButton->width());
        QVERIFY(form->CloseButton->width() >= 75);
        // The pages are nested deeper than the other controls, so their place is mapped to the
        // window before it is compared with the combo box and the status line.
        QVERIFY(PlaceInForm(form->PageControl).y() > form->ComboBox2->geometry().bottom());
        QVERIFY(form->StatusLabel->y() > PlaceInForm(form->PageControl).bottom());
    }

    // Tab goes top to bottom, pressed as a user presses it: the fields, the buttons from the top one down,
    // the tabs, then the list of the page shown, which selects its first line (so the edit pane opens with
    // it), the pane's controls, and round again; Shift+Tab goes back.
    void tabOrderRunsTopToBottomAndReachesTheList()
    {
        TempDir dir;
        WriteEnglishAndGerman(dir);
        const auto form = ShowForm(DirText(dir));
        // Keyboard focus belongs to the active window. Without activating it and waiting for that,
        // hasFocus() would stay false and Tab would have no starting point.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->DirectoryEdit->setFocus();
        QTRY_VERIFY(form->DirectoryEdit->hasFocus());
        const TEditPaneView* pane = form->EditPane;
        // The directory field stands at both ends of the list: the first entry is the starting
        // point, and the last one proves that the chain closes. The 15 entries give 14 presses of
        // Tab.
        const QList<QWidget*> expected = {form->DirectoryEdit,   form->SelDirButton,      form->ComboBox1,
                                          form->ComboBox2,       form->CloseButton,       form->RefreshButton,
                                          form->AboutButton,     form->PageControl,       form->MissingItemsListBox,
                                          pane->EnglishText,     pane->TranslationEdit,   pane->FindingsText,
                                          pane->SuggestionsList, pane->SecondLanguageBox, form->DirectoryEdit};
        // The widget that has the focus is the tab bar, a child of the QTabWidget, so it is
        // translated to the PageControl named in the expected order. Any other widget is returned
        // as it is, null included.
        const auto focused = [] {
            QWidget* at = QApplication::focusWidget();
            // The tabs take the focus in their bar.
            return at != nullptr && at->parentWidget() != nullptr &&
                           qobject_cast<QTabWidget*>(at->parentWidget()) != nullptr
                       ? at->parentWidget()
                       : at;
        };
        for (qsizetype i = 1; i < expected.size(); ++i) {
            // The key goes to whatever has the focus at that moment, as a real key would, so a
            // wrong stop shows at once and also shifts the steps after it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(focused() ? focused()->objectName() : QString(), expected[i]->objectName());
            // Reaching the list must select exactly one line. The pane's controls, which come next
            // in the order, depend on this because the selection is what opens the pane.
            if (expected[i] == form->MissingItemsListBox)
                QCOMPARE(form->MissingItemsListBox->selectionModel()->selectedIndexes().size(), 1);
        }
        // The loop ended on the directory field, so one step back has to wrap round to the last
        // control of the pane.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(focused()->objectName(), pane->SecondLanguageBox->objectName());

        // On the list, the keys select a line and Ctrl+C copies it.
        QTest::keyClick(form->MissingItemsListBox, Qt::Key_End);
        // End moves to the last line and Home back to the first, so the line copied below was
        // selected by keys and not just by the arrival of the focus.
        QTest::keyClick(form->MissingItemsListBox, Qt::Key_Home);
        // Clearing the clipboard first makes sure that text left by an earlier copy cannot satisfy
        // the comparison.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(form->MissingItemsListBox, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), kEnglishMissingInGerman.first());
    }

    // Every access key leads to its own control: no two share a letter, and Refresh's does not fall on the
    // reference language's.
    void accessKeysDoNotClash()
    {
        TempDir dir;
        WriteEnglishAndGerman(dir);
        const auto form = ShowForm(DirText(dir));
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->DirectoryEdit->setFocus();
        QTRY_VERIFY(form->DirectoryEdit->hasFocus());
        // The letters come from the captions: Alt+R from "&Reference language:", Alt+O from
        // "C&omparison language:" and Alt+D from "&Directory:". A label passes its access key on
        // to its buddy, so the focus lands in the field and not on the label.
        QTest::keyClick(form.get(), Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(form->ComboBox1->hasFocus());
        QTest::keyClick(form.get(), Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(form->ComboBox2->hasFocus());
        QTest::keyClick(form.get(), Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(form->DirectoryEdit->hasFocus());
        // Alt+F presses Refresh, which selects the preferred languages again.
        form->ComboBox2->setCurrentIndex(1);
        // Index 1 was set by the program, which moved the selection away from German. The return
        // to 0 is therefore the visible proof that the button was pressed.
        QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(form->ComboBox2->currentIndex(), 0);
    }

    // An Alt+letter that is no access key types nothing into the directory field, and the scan stays.
    void altWithALetterThatIsNoAccessKeyTypesNothing()
    {
        TempDir dir;
        WriteEnglishAndGerman(dir);
        const auto form = ShowForm(DirText(dir));
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->DirectoryEdit->setFocus();
        QTRY_VERIFY(form->DirectoryEdit->hasFocus());
        const QString text = form->DirectoryEdit->text();
        // None of these letters is marked in a caption of the fields or the buttons, which use D,
        // R, O, F and A.
        for (const Qt::Key key : {Qt::Key_C, Qt::Key_X, Qt::Key_Z})
            QTest::keyClick(form->DirectoryEdit, key, Qt::AltModifier);
        QCOMPARE(form->DirectoryEdit->text(), text);
        // An idle timer shows that no text change reached the window, even one that was undone at
        // once.
        QVERIFY(!form->RescanTimer.isActive());
        QCOMPARE(form->MissingItems(), kEnglishMissingInGerman);
        // Plain letters still type.
        QTest::keyClick(form->DirectoryEdit, Qt::Key_C);
        QCOMPARE(form->DirectoryEdit->text(), text + QLatin1Char('c'));
    }

    // F5 refreshes from wherever the focus is; Shift+F10 and the menu key open a list's popup menu.
    void f5RefreshesAndTheMenuKeysOpenThePopupMenu()
    {
        TempDir dir;
        WriteEnglishAndGerman(dir);
        const auto form = ShowForm(DirText(dir));
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Moves the comparison side away from the preferred German, so that F5 has something to
        // restore. The focus is then put on the other combo box to show that the key works from
        // there.
        form->ComboBox2->setCurrentIndex(1);
        form->ComboBox1->setFocus();
        QTRY_VERIFY(form->ComboBox1->hasFocus());
        QTest::keyClick(form->ComboBox1, Qt::Key_F5);
        QCOMPARE(form->ComboBox2->currentIndex(), 0);

        QListView* list = form->MissingItemsListBox;
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        // A key with its modifiers, since one way to open the menu is a single key and the other
        // needs Shift.
        struct TWay {
            Qt::Key Key;
            Qt::KeyboardModifiers Modifiers;
        };
        for (const TWay way : {TWay{Qt::Key_Menu, Qt::NoModifier}, TWay{Qt::Key_F10, Qt::ShiftModifier}}) {
            QTest::keyClick(list, way.Key, way.Modifiers);
            QTRY_VERIFY(form->MissingListPopupMenu->isVisible());
            // The popup has to be closed between the rounds; otherwise the second one would find
            // it already visible and prove nothing.
            form->MissingListPopupMenu->hide();
        }
        // Escape still closes the window.
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(!form->isVisible());
    }

    void showScansTheProgramDirectoryThenTheArgument()
    {
        TempDir program;
        TempDir argument;
        WriteEnglishAndGerman(argument);
        TModalWatcher watcher;
        // The first entry of TStartup is the program's directory, the second its arguments. Only
        // the first argument is used as a directory; the second one is passed to show that it has
        // no effect.
        TMainForm form(TStartup{DirText(program), {QString::fromStdString(argument.Text()), "ignored"}});
        // The spy must be connected before show, because both text changes happen inside that
        // call.
        QSignalSpy changes(form.DirectoryEdit, &QLineEdit::textChanged);
        form.show();
        QCOMPARE(changes.count(), 2);
        // The program directory is scanned first although it holds no language files, and this
        // opens no message. The argument then replaces it, with the text exactly as given and no
        // slash added.
        QCOMPARE(changes.at(0).at(0).toString(), DirText(program));
        QCOMPARE(changes.at(1).at(0).toString(), QString::fromStdString(argument.Text()));
        QCOMPARE(Entries(form.ComboBox1), QStringList({"Deutsch (0x0407, de.lng)", "English (0x0409, en.lng)"}));
        QCOMPARE(Entries(form.ComboBox2), Entries(form.ComboBox1));
        QCOMPARE(form.ComboBox1->currentIndex(), 1);  // English, the reference
        QCOMPARE(form.ComboBox2->currentIndex(), 0);  // German, the user's language
        QCOMPARE(form.MissingItems(), kEnglishMissingInGerman);
        QCOMPARE(form.UnnecessaryItems(), kGermanUnnecessary);
        QVERIFY(watcher.Seen.isEmpty());
        // A null override cursor means that each busy cursor set during the two scans was taken
        // off again.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void anArgumentEqualToTheProgramDirectoryScansOnce()
    {
        TempDir program;
        WriteEnglishAndGerman(program);
        TMainForm form(TStartup{DirText(program), {DirText(program)}});
        // QLineEdit emits textChanged only when the text differs. Setting the same directory a
        // second time is therefore silent, and no second scan follows.
        QSignalSpy changes(form.DirectoryEdit, &QLineEdit::textChanged);
        form.show();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(form.MissingItems(), kEnglishMissingInGerman);
    }

    void preferredSelections_data()
    {
        QTest::addColumn<QString>("locale");
        // The ids are decimal here and hexadecimal in the entries: 1033 is 0x0409, 1031 is 0x0407
        // and 3082 is 0x0C0A.
        QTest::addColumn<QStringList>("languages");  // name:id, one file each
        QTest::addColumn<QString>("reference");      // the text selected in ComboBox1, empty for none
        QTest::addColumn<QString>("comparison");
        QTest::newRow("exact") << "de_DE" << QStringList{"English:1033", "Deutsch:1031"}
                               << "English (0x0409, English.lng)"
                               << "Deutsch (0x0407, Deutsch.lng)";
        // Austrian German is 0x0C07 and the file holds 0x0407. The low ten bits, which name the
        // primary language, are 0x07 in both, so the German file is chosen without an exact match.
        QTest::newRow("same primary language")
            << "de_AT" << QStringList{"English:1033", "Deutsch:1031"} << "English (0x0409, English.lng)"
            << "Deutsch (0x0407, Deutsch.lng)";
        QTest::newRow("English when the user's is missing")
            << "fr_FR" << QStringList{"English:1033", "Deutsch:1031"} << "English (0x0409, English.lng)"
            << "English (0x0409, English.lng)";
        // The reference side looks for English alone. Without it the box stays unselected, even
        // though the comparison side finds its language.
        QTest::newRow("no English: no reference") << "de_DE" << QStringList{"Deutsch:1031", "Espanol:3082"} << ""
                                                  << "Deutsch (0x0407, Deutsch.lng)";
        // Spanish is neither the user's language nor English, so both sides end without a
        // selection although a language is listed.
        QTest::newRow("nothing fits") << "fr_FR" << QStringList{"Espanol:3082"} << ""
                                      << "";
    }
    void preferredSelections()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, languages);
        QFETCH(QString, reference);
        QFETCH(QString, comparison);
        // The locale has to be in place before the form is constructed further down, since it
        // decides the comparison language.
        qputenv("LC_ALL", (locale + ".UTF-8").toLatin1());
        TempDir dir;
        // Each "name:id" becomes one file. All of them share the key 0001-0001-0001-0, so where
        // both sides are selected the keys match and the list holds the placeholder line.
        for (const QString& language : languages) {
            const QStringList parts = language.split(':');
            WriteLng(dir.File(parts[0].toStdString() + ".lng"), parts[0].toStdString(), parts[1].toUInt(),
                     {"0001-0001-0001-0:" + parts[0].toStdString()});
        }
        TModalWatcher watcher;
        const auto form = ShowForm(DirText(dir));
        QCOMPARE(form->ComboBox1->currentText(), reference);
        QCOMPARE(form->ComboBox2->currentText(), comparison);
        // The whole entry, which the closed list may cut, is its tooltip.
        QCOMPARE(form->ComboBox1->toolTip(), reference);
        QCOMPARE(form->ComboBox2->toolTip(), comparison);
        if (reference.isEmpty() || comparison.isEmpty()) {
            // A side without a selection: nothing compared, no placeholder, no message.
            QVERIFY(form->MissingItems().isEmpty());
            QVERIFY(form->UnnecessaryItems().isEmpty());
        } else {
            // With equal keys on both sides nothing is missing, so what makes the list non-empty
            // is the placeholder. It proves that a comparison ran.
            QVERIFY(!form->MissingItems().isEmpty());
        }
        QVERIFY(watcher.Seen.isEmpty());
    }

    void theSameLanguageOnBothSidesShowsThePlaceholders()
    {
        qputenv("LC_ALL", "en_US.UTF-8");
        TempDir dir;
        WriteEnglishAndGerman(dir);
        const auto form = ShowForm(DirText(dir));
        // With an English user the two preferences meet in the same file, at index 1 after
        // Deutsch. A file compared with itself gives both placeholders and no message.
        QCOMPARE(form->ComboBox1->currentIndex(), 1);
        QCOMPARE(form->ComboBox2->currentIndex(), 1);
        QCOMPARE(form->MissingItems(), kNoMissing);
        QCOMPARE(form->UnnecessaryItems(), kNoUnnecessary);
    }

    // The scan waits for a pause in typing: keys typed in a row scan once, at the end.
    void typingRescansWhenTypingPauses()
    {
        TempDir start;
        TempDir target;
        WriteEnglishAndGerman(target);
        TModalWatcher watcher;
        const auto form = ShowForm(DirText(start));
        // The starting directory is empty, so the boxes have no entries before the typing begins.
        // Any entry seen later comes from the typed path.
        form->DirectoryEdit->clear();
        QCOMPARE(form->ComboBox1->count(), 0);
        const QString path = QString::fromStdString(target.Text());
        QTest::keyClicks(form->DirectoryEdit, path);
        QCOMPARE(form->DirectoryEdit->text(), path);
        // The timer is still running after the last key, and the boxes are still empty, so no
        // prefix of the path has been scanned on the way.
        QVERIFY(form->RescanTimer.isActive());
        QCOMPARE(form->RescanTimer.interval(), 300);
        QCOMPARE(form->ComboBox1->count(), 0);
        // Runs the event loop until the 300 ms have passed and the scan has filled the boxes.
        QTRY_COMPARE(form->ComboBox1->count(), 2);
        QCOMPARE(form->MissingItems(), kEnglishMissingInGerman);
        // The status line names the two files compared, the reference before the arrow and the
        // comparison after it.
        QCOMPARE(form->StatusLabel->text(), QStringLiteral("en.lng \u2192 de.lng"));
        // Deleting the last character leaves a name of no directory: everything empties, silently.
        QTest::keyClick(form->DirectoryEdit, Qt::Key_Backspace);
        QTRY_COMPARE(form->ComboBox1->count(), 0);
        QCOMPARE(form->ComboBox2->count(), 0);
        QVERIFY(form->MissingItems().isEmpty());
        QVERIFY(form->UnnecessaryItems().isEmpty());
        // The status line carries the shortened path, and it is the only report: an unfinished
        // path is normal while typing, so a box here would interrupt the user.
        QCOMPARE(form->StatusLabel->text(), QStringLiteral("No such directory: ") + path.chopped(1));
        QVERIFY(watcher.Seen.isEmpty());
    }

    // A pause on a directory whose file fails to load opens no box: the typing goes on, key for key.
    void noKeystrokeLostWithAnErrorOnTheWay()
    {
        TempDir broken;
        WriteLng(broken.File("en.lng"), "English", 0x0409, {"0001-0001-0001-0:Open"});
        WriteLng(broken.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0001-7:Offnen"});
        std::filesystem::create_directory(broken.File("lang"));
        WriteLng(broken.File("lang/en.lng"), "English", 0x0409, {"0001-0001-0001-0:Open"});
        // The pair in the subdirectory is sound and shares no key, so it gives one missing and one
        // unnecessary item once the path is complete.
        WriteLng(broken.File("lang/de.lng"), "Deutsch", 0x0407, {"0002-0001-0001-0:Extra"});
        TModalWatcher watcher;
        const auto form = ShowForm(QStringLiteral("/nowhere/"));
        form->DirectoryEdit->clear();
        QTest::keyClicks(form->DirectoryEdit, QString::fromStdString(broken.Text()));
        // Waits for the pause on the broken directory to be reported in the status line. A box
        // would take the focus here, and the keys typed next would go to it instead of the field.
        QTRY_VERIFY(form->StatusLabel->text().startsWith(QStringLiteral("Not compared: de.lng, line 5: ")));
        QTest::keyClicks(form->DirectoryEdit, QStringLiteral("/lang"));
        QCOMPARE(form->DirectoryEdit->text(), QString::fromStdString(broken.Text()) + QStringLiteral("/lang"));
        QTRY_COMPARE(form->MissingItems(), QStringList{"0001-0001-0001-0:Open"});
        QVERIFY(watcher.Seen.isEmpty());
        // The captions carry the number of items, taken from the comparison that ran after the
        // last pause.
        QCOMPARE(form->PageControl->tabText(0), QStringLiteral("Missing Items (1)"));
        QCOMPARE(form->PageControl->tabText(1), QStringLiteral("Unnecessary Items (1)"));
    }

    void userPicksCompareAndRefreshRestoresThePreferred()
    {
        TempDir dir;
        WriteEnglishAndGerman(dir);
        // French has just the first of the three English keys, so its result differs from both the
        // German and the English one. This shows which file was really compared.
        WriteLng(dir.File("fr.lng"), "Francais", 0x040C, {"0001-0001-0001-0:Ouvrir"});
        const auto form = ShowForm(DirText(dir));
        // Entries: Deutsch, English, Francais.
        QCOMPARE(form->ComboBox2->currentIndex(), 0);
        // The program's own selection compares nothing.
        form->ComboBox2->setCurrentIndex(2);
        // The box now shows French while the list still holds the German result: setCurrentIndex
        // changes the selection without starting a comparison, and only a user's pick starts one.
        QCOMPARE(form->MissingItems(), kEnglishMissingInGerman);
        // A pick with the keyboard compares at once.
        form->ComboBox2->setCurrentIndex(0);
        QTest::keyClick(form->ComboBox2, Qt::Key_Down);
        // Index 1 is English, so the file is now compared with itself and both lists show their
        // placeholders.
        QCOMPARE(form->ComboBox2->currentIndex(), 1);
        QCOMPARE(form->MissingItems(), kNoMissing);
        QCOMPARE(form->UnnecessaryItems(), kNoUnnecessary);
        QTest::keyClick(form->ComboBox2, Qt::Key_Down);
        // French lacks the two other English keys. The texts shown are those of the reference
        // file, here "Close" and "Help".
        QCOMPARE(form->MissingItems(), QStringList({"0001-0001-0002-0:Close", "0002-0001-0001-0:Help"}));
        // The reference side too.
        QTest::keyClick(form->ComboBox1, Qt::Key_Up);
        QCOMPARE(form->ComboBox1->currentIndex(), 0);
        // German is now the reference against French. The key 0001-0001-0001-0 is in both, so the
        // other two German entries are missing, shown with their German texts.
        QCOMPARE(form->MissingItems(), QStringList({"0001-0001-0002-0:Schliessen", "0003-0001-0001-0:Extra"}));

        QTest::mouseClick(form->RefreshButton, Qt::LeftButton);
        QCOMPARE(form->ComboBox1->currentIndex(), 1);
        QCOMPARE(form->ComboBox2->currentIndex(), 0);
        // Refresh brings back both preferred selections and compares them, so the user's picks on
        // either side do not survive it.
        QCOMPARE(form->MissingItems(), kEnglishMissingInGerman);
    }

    void refreshReadsTheDirectoryAgain()
    {
        TempDir dir;
        WriteEnglishAndGerman(dir);
        const auto form = ShowForm(DirText(dir));
        // The new German file has all three English keys and no longer the extra one, so both
        // lists must turn into placeholders. The old result would remain if Refresh used data read
        // earlier.
        WriteLng(dir.File("de.lng"), "Deutsch", 0x0407,
                 {"0001-0001-0001-0:Offnen", "0001-0001-0002-0:Schliessen", "0002-0001-0001-0:Hilfe"});
        // A file without entries of its own still counts as a language, which brings the list to
        // three.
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
        // Making a row current also selects it in this view, which is what enables Copy the next
        // time the menu opens.
        form->MissingItemsListBox->setCurrentIndex(form->MissingItemsListBox->model()->index(1, 0));
        QVERIFY(CopyEnabledOnPopup(*form));
        QGuiApplication::clipboard()->clear();
        // The action is triggered without opening the menu again, so it must take the selection as
        // it is now.
        form->CopyMissingMenuItem->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0002-0001-0001-0:Help"));

        // A placeholder line is copied like any other.
        qputenv("LC_ALL", "en_US.UTF-8");
        // This second window is built after the locale has changed to English. Both its sides
        // select the same file, and row 0 of its list is the placeholder.
        TMainForm same(TStartup{DirText(dir), {}});
        same.show();
        same.MissingItemsListBox->setCurrentIndex(same.MissingItemsListBox->model()->index(0, 0));
        QVERIFY(CopyEnabledOnPopup(same));
        same.CopyMissingMenuItem->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("No missing items found."));
    }

    void copyMenuDisabledOnAnEmptyList()
    {
        TempDir dir;
        // French is the user's language and there is no English file either, so neither box gets a
        // selection and the list has no line, not even a placeholder.
        WriteLng(dir.File("es.lng"), "Espanol", 0x0C0A);  // neither preferred language: no comparison
        qputenv("LC_ALL", "fr_FR.UTF-8");
        const auto form = ShowForm(DirText(dir));
        QVERIFY(form->MissingItems().isEmpty());
        QVERIFY(!CopyEnabledOnPopup(*form));
    }

    void resizeMargins_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("m8");
        QTest::addColumn<int>("m16");
        QTest::newRow("96") << 96 << 8 << 16;
        QTest::newRow("120") << 120 << 10 << 20;
        QTest::newRow("144") << 144 << 12 << 24;
        // The margins are scaled by dpi / 96 in whole numbers. At 100 DPI, 8 * 100 / 96 is 8.33
        // and 16 * 100 / 96 is 16.67, which gives 8 and 16; rounding would give 17 for the second.
        QTest::newRow("100 truncates") << 100 << 8 << 16;
    }
    void resizeMargins()
    {
        QFETCH(int, dpi);
        QFETCH(int, m8);
        QFETCH(int, m16);
        TempDir dir;
        const auto form = ShowForm(DirText(dir));
        // Sets the DPI that the margins are computed from, so that all rows can be tested on one
        // screen.
        form->SetScreenDpi(dpi);
        const int editWidth = form->DirectoryEdit->width();
        const int comboWidth = form->ComboBox1->width();
        const int width = form->width() + 165;
        form->resize(width, 420);
        // The right edge of the buttons' column must keep the margin m8 from the window's edge.
        // The check waits because the layout may follow the resize later; the checks after it rely
        // on that having happened.
        QTRY_COMPARE(form->CloseButton->geometry().right() + 1, width - m8);
        QCOMPARE(form->CloseButton->y(), m8);
        QCOMPARE(form->RefreshButton->x(), form->CloseButton->x());
        QCOMPARE(form->AboutButton->x(), form->CloseButton->x());
        QCOMPARE(PlaceInForm(form->PageControl).x(), m8);
        // The pages keep m8 on both sides, so their width is the window's less m16.
        QCOMPARE(form->PageControl->width(), width - m16);
        QCOMPARE(form->StatusLabel->geometry().bottom() + 1, 420 - m8);
        // The fields take the new width, up to the buttons' column.
        QVERIFY(form->DirectoryEdit->width() > editWidth + 100);
        // The window grew by 165 pixels. The limit of 100 leaves some slack for margins that
        // change with the DPI, but still fails if the gain went elsewhere.
        QVERIFY(form->ComboBox1->width() > comboWidth + 100);
        QCOMPARE(form->ComboBox2->geometry().right(), form->SelDirButton->geometry().right());
    }

    void shownLayoutKeepsMarginsOfEightAt96()
    {
        TempDir dir;
        const auto form = ShowForm(DirText(dir));
        // Fixes the DPI, so that the margin of 8 is expected whatever screen the test runs on.
        form->SetScreenDpi(96);
        form->resize(500, 300);
        QTRY_COMPARE(form->CloseButton->geometry().right() + 1, 500 - 8);
        QCOMPARE(form->StatusLabel->geometry().bottom() + 1, 300 - 8);
        // The upper limits keep the window small enough to shrink: a control that raised the
        // minimum size past them would be noticed here.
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
        // The broken directory is the program's own and the sound one is the argument, so the
        // failure comes first and the second scan has to run in spite of it.
        TMainForm form(TStartup{DirText(program), {QString::fromStdString(argument.Text())}});
        form.show();
        QCOMPARE(watcher.Seen.size(), 1);
        QCOMPARE(watcher.Seen[0].Title, QStringLiteral("Quorvale"));
        QCOMPARE(watcher.Seen[0].Icon, QMessageBox::Critical);
        // The loader's message keeps its own "!" and gets no added full stop. The second line
        // names the file and the line.
        QCOMPARE(watcher.Seen[0].Text, QStringLiteral("Invalid property type in line 5!\nde.lng, line 5"));
        // The busy cursor has to be gone before the error box opens, unlike the warnings about an
        // empty file, which appear during the comparison.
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
        // The file disappears after the scan, so the box still offers French and the failure comes
        // only when the pick tries to load it.
        std::filesystem::remove(dir.File("fr.lng"));
        QTest::keyClick(form->ComboBox2, Qt::Key_End);  // Francais, whose file is gone
        QCOMPARE(watcher.Seen.size(), 1);
        QCOMPARE(watcher.Seen[0].Icon, QMessageBox::Critical);
        const QString text = watcher.Seen[0].Text;
        QVERIFY2(text.startsWith(QStringLiteral("Cannot open file \"")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("fr.lng")), qPrintable(text));
        // The report's "." after the reason, then the file on a second line.
        QVERIFY2(text.endsWith(QStringLiteral(".\nfr.lng")), qPrintable(text));
        QVERIFY2(form->StatusLabel->text().startsWith(QStringLiteral("Not compared: fr.lng: Cannot open file")),
                 qPrintable(form->StatusLabel->text()));
        // A failed load empties both lists, without placeholders. The earlier German result must
        // not stay beside a selection it does not belong to.
        QVERIFY(form->MissingItems().isEmpty());
        QVERIFY(form->UnnecessaryItems().isEmpty());
        QCOMPARE(form->ComboBox1->count(), 3);  // the catalogue as the last scan left it
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QTest::mouseClick(form->RefreshButton, Qt::LeftButton);
        // Refresh reads the directory again, drops the missing language and returns to the
        // preferred pair, without opening a second box.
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
        // The files were complete during the first scan, so a warning seen later can come only
        // from the change made below.
        QVERIFY(watcher.Seen.isEmpty());
        // The file loses every line from line 4 on after the scan.
        const std::string file = dir.File(reference ? "en.lng" : "de.lng");
        // What remains is the signature line, the language name and its id. The file still loads
        // as a language but has no entries, so this is a warning and not the error of a file that
        // cannot be read.
        quorvale::test::WriteBytes(
            file, quorvale::test::LngBytes({"Localization[V1.0]",
                                            reference ? "0000-0000-0000-0:English" : "0000-0000-0000-0:Deutsch",
                                            reference ? "0000-0000-0001-1:0x0409" : "0000-0000-0001-1:0x0407"}));
        // Moves to English without comparing, because the key has to change the index to count as
        // a pick. Going up from 1 to 0 then loads both files again.
        form->ComboBox2->setCurrentIndex(1);
        QTest::keyClick(form->ComboBox2, Qt::Key_Up);  // pick German again: a user's pick compares
        QCOMPARE(watcher.Seen.size(), 1);
        QCOMPARE(watcher.Seen[0].Text, warning);
        QCOMPARE(watcher.Seen[0].Title, QStringLiteral("Quorvale"));
        QCOMPARE(watcher.Seen[0].Icon, QMessageBox::Warning);
        QVERIFY(watcher.Seen[0].BusyCursor);  // the box shows inside the comparison
        // Both lists show placeholders even though the other file still has entries: an empty side
        // is reported by the warning and not by listing the whole other file.
        QCOMPARE(form->MissingItems(), kNoMissing);
        QCOMPARE(form->UnnecessaryItems(), kNoUnnecessary);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void escapeAndTheCloseButtonClose()
    {
        TempDir dir;
        const auto form = ShowForm(DirText(dir));
        QTest::keyClick(form->DirectoryEdit, Qt::Key_Escape);
        QVERIFY(!form->isVisible());
        // The same window is shown again, so closing it by Escape must not have destroyed it.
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
        // The dialog runs inside the click below, so the choice has to be made from this callback.
        // It refers to the variables above, which are declared first and so outlive the watcher.
        TModalWatcher watcher([&](QWidget* window) {
            auto* dialog = qobject_cast<TDirectoryDialog*>(window);
            // The comma expression closes an unexpected window and gives the return statement the
            // type void, as the lambda needs. The dialog is then not used through a null pointer.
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
        // Checked without waiting: a chosen directory is complete, so it is scanned at once and
        // not after the typing pause.
        QCOMPARE(form->MissingItems(), kEnglishMissingInGerman);
    }

    void folderPickerCancelChangesNothing()
    {
        TempDir dir;
        WriteEnglishAndGerman(dir);
        TModalWatcher watcher;  // rejects whatever opens
        const auto form = ShowForm(DirText(dir));
        // Connected after the window is shown, so the count holds just the changes made by the
        // dialog and not the one from the start.
        QSignalSpy changes(form->DirectoryEdit, &QLineEdit::textChanged);
        QTest::mouseClick(form->SelDirButton, Qt::LeftButton);
        QCOMPARE(watcher.Seen.size(), 1);
        // The class name proves that the folder dialog was the window rejected, and not a message
        // box.
        QCOMPARE(watcher.Seen[0].ClassName, QStringLiteral("quorvale::qt::TDirectoryDialog"));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(form->DirectoryEdit->text(), DirText(dir));
    }

    // The popup of a drop-down list is as wide as its longest entry and shows 20 entries at most.
    void languagePopupFitsItsEntries()
    {
        TempDir dir;
        // One of the 30 names is 60 letters wide and the others are short. The popup must follow
        // the longest entry wherever it stands, here the eighth written.
        const std::string longName(60, 'W');
        for (int i = 0; i < 30; ++i)
            WriteLng(dir.File("l" + std::to_string(i) + ".lng"), i == 7 ? longName : "Lang" + std::to_string(i),
                     0x0401 + static_cast<unsigned>(i));
        const auto form = ShowForm(DirText(dir));
        QCOMPARE(form->ComboBox1->count(), 30);
        QString longest;
        for (int i = 0; i < form->ComboBox1->count(); ++i)
            if (form->ComboBox1->itemText(i).size() > longest.size())
                longest = form->ComboBox1->itemText(i);
        // The popup's width is checked only while it is open, as that is when it takes its size
        // from the entries.
        form->ComboBox1->showPopup();
        QAbstractItemView* view = form->ComboBox1->view();
        QTRY_VERIFY(view->isVisible());
        QVERIFY(view->viewport()->width() >= view->fontMetrics().horizontalAdvance(longest));
        QVERIFY(form->ComboBox1->width() < view->fontMetrics().horizontalAdvance(longest));  // the field did not grow
        const int rowHeight = view->sizeHintForRow(0);
        // The limit of 20 rows is checked with one row to spare for spacing. With 30 entries the
        // remaining ones must be reachable by the scroll bar, checked next.
        QVERIFY(view->viewport()->height() <= 21 * rowHeight);
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
        form->ComboBox1->hidePopup();
    }

    // The wheel over a closed drop-down list turns it only while the list has the focus.
    void wheelTurnsOnlyAFocusedList()
    {
        TempDir dir;
        WriteEnglishAndGerman(dir);
        const auto form = ShowForm(DirText(dir));
        QApplication::setActiveWindow(form.get());
        form->DirectoryEdit->setFocus();
        const int before = form->ComboBox2->currentIndex();
        // An angle of -120 is one notch of a usual wheel, turned down. The event is sent straight
        // to the combo box, so the focus is the one difference between the two calls.
        const auto wheel = [&] {
            const QPointF at(5, 5);
            QWheelEvent event(at, form->ComboBox2->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(form->ComboBox2, &event);
        };
        wheel();
        QCOMPARE(form->ComboBox2->currentIndex(), before);
        QCOMPARE(form->MissingItems(), kEnglishMissingInGerman);
        form->ComboBox2->setFocus();
        QTRY_VERIFY(form->ComboBox2->hasFocus());
        wheel();
        // One notch down goes from Deutsch to English, the same file as the reference. This is why
        // the list turns into the placeholder.
        QVERIFY(form->ComboBox2->currentIndex() != before);
        QCOMPARE(form->MissingItems(), kNoMissing);  // the pick compared
    }

    // A line wider than its page is shown whole: no "...", a horizontal scroll bar, the line as tooltip.
    void longLinesAreShownWhole()
    {
        TempDir dir;
        const std::string longText(400, 'x');
        WriteLng(dir.File("en.lng"), "English", 0x0409, {"0001-0001-0001-0:short", "0001-0001-0002-0:" + longText});
        // The German file shares no key with the English one, so both English lines are missing
        // and the long one stands in row 1.
        WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0009-0001-0001-0:kurz"});
        const auto form = ShowForm(DirText(dir));
        const QString line = QStringLiteral("0001-0001-0002-0:") + QString::fromStdString(longText);
        // value() gives an empty string when there is no such row, so a short list fails the
        // comparison instead of breaking off the program.
        QCOMPARE(form->MissingItems().value(1), line);
        QListView* list = form->MissingItemsListBox;
        const QModelIndex index = list->model()->index(1, 0);
        QCOMPARE(index.data(Qt::ToolTipRole).toString(), line);
        // The range of the scroll bar is set when the view lays out its rows, which may be after
        // show, so the check waits for it.
        QTRY_VERIFY(list->horizontalScrollBar()->maximum() > 0);
        // Every row is as wide as the widest line, the first (short) one too.
        QVERIFY(list->visualRect(list->model()->index(0, 0)).width() >= list->fontMetrics().horizontalAdvance(line));
    }

    // The Suspicious Items show the check and its reason before the entry, so that a long translation
    // cannot push them out of view, and the English text on hover.
    void suspiciousItemsShowTheReasonFirstAndTheReferenceOnHover()
    {
        TempDir dir;
        const std::string longText(300, 'y');
        WriteLng(dir.File("en.lng"), "English", 0x0409, {"0001-0001-0001-0:&Open", "0001-0001-0002-0:%d files"});
        // The two entries are made to fail one check each: "&Open" has an access key that the
        // translation lacks, and "%d" has become "%s".
        WriteLng(dir.File("de.lng"), "Deutsch", 0x0407,
                 {"0001-0001-0001-0:Offnen " + longText, "0001-0001-0002-0:%s Dateien"});
        const auto form = ShowForm(DirText(dir));
        const QStringList lines = form->SuspiciousItems();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(QStringLiteral("[accelerator] ")), qPrintable(lines[0]));
        // The entry comes last in the line, after the reason and two spaces, and keeps all of its
        // 300 added letters.
        QVERIFY2(lines[0].endsWith(QString::fromStdString("  0001-0001-0001-0:Offnen " + longText)),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(QStringLiteral("[placeholder] ")), qPrintable(lines[1]));
        const QAbstractItemModel* model = form->SuspiciousItemsListBox->model();
        // The tooltip is the reference text alone, without its key, because the translation is
        // already in the line.
        QCOMPARE(model->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("&Open"));
        QCOMPARE(model->index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("%d files"));
        // The other pages keep the whole line as tooltip.
        QCOMPARE(form->MissingItemsListBox->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
                 form->MissingItems().value(0));
    }

    // At the designed size the four pages' tabs, with their counts, all show whole inside the bar: no
    // scroll buttons, no tab behind them.
    // At the size it opens with, the window shows all four captions whole, with counts of four digits and
    // while the Outdated Items are counted; a narrower window shortens them, each tab still in view.
    void allFourCaptionsShowWholeAtTheDefaultSize()
    {
        TempDir dir;
        std::vector<std::string> english, german;
        // A key is 17 characters long, for example "0001-0001-0001-0:", so 32 bytes hold it with
        // its terminator.
        char key[32];
        for (int i = 1; i <= 1200; ++i) {
            // The English keys have 0001 in the second group and the German ones 0002. No key
            // matches, which gives 1200 missing and 1200 unnecessary items, the four-digit counts
            // the captions need.
            std::snprintf(key, sizeof key, "%04d-0001-0001-0:", i);
            english.push_back(std::string(key) + "Text");
            std::snprintf(key, sizeof key, "%04d-0002-0001-0:", i);
            german.push_back(std::string(key) + "Text");
        }
        WriteLng(dir.File("en.lng"), "English", 0x0409, english);
        WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, german);
        // The first caption that the tabs do not show whole; none when all are.
        const auto cut = [](const TMainForm& form) {
            const QTabBar* bar = form.PageControl->tabBar();
            for (int tab = 0; tab < 4; ++tab) {
                const QString caption = form.PageControl->tabText(tab);
                // A caption counts as cut when its tab is narrower than the text, or when the tab
                // reaches outside the bar.
                if (bar->tabRect(tab).width() < bar->fontMetrics().horizontalAdvance(caption) ||
                    !bar->rect().contains(bar->tabRect(tab)))
                    return caption;
            }
            return QString();
        };
        // Declared outside the block, because the window has to outlive the gate: the counting
        // caption is checked while the gate stands, and the final one after it is gone.
        std::unique_ptr<TMainForm> form;
        {
            quorvale::test::TOutdatedCountGate gate;
            form = ShowForm(DirText(dir));
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            // Makes sure that the count has started and is held, so that "counting..." is a stable
            // caption here and not a matter of timing.
            QVERIFY(gate.WaitUntilHeld());
            QCOMPARE(form->height(), 350);
            QVERIFY(form->width() > 435);  // four pages do not fit the design's width
            QVERIFY(form->frameGeometry().width() <= form->screen()->availableGeometry().width());
            QCOMPARE(form->PageControl->tabText(0), QStringLiteral("Missing Items (1200)"));
            QCOMPARE(form->PageControl->tabText(1), QStringLiteral("Unnecessary Items (1200)"));
            QCOMPARE(form->PageControl->tabText(3), QStringLiteral("Outdated Items (counting...)"));
            QVERIFY2(cut(*form).isEmpty(), qPrintable(cut(*form)));
        }
        // Leaving the block released the count. The window first has to finish it and then update
        // the caption, so both are waited for before the widths are measured again.
        QTRY_VERIFY(!form->OutdatedCounting());
        QTRY_VERIFY(!form->PageControl->tabText(3).contains(QStringLiteral("counting")));
        QVERIFY2(cut(*form).isEmpty(), qPrintable(cut(*form)));

        // Narrower: every tab stays in view, its caption shortened in the middle, whole on hover.
        form->resize(440, 350);
        const QTabBar* bar = form->PageControl->tabBar();
        QTRY_VERIFY(bar->geometry().right() <= form->PageControl->geometry().width());
        for (int tab = 0; tab < 4; ++tab) {
            const QRect rect = bar->tabRect(tab);
            QVERIFY2(bar->rect().contains(rect), qPrintable(form->PageControl->tabText(tab)));
            // The centre of a tab has to hit that same tab, so no neighbour lies over it when the
            // space is short.
            QVERIFY2(bar->tabAt(rect.center()) == tab, qPrintable(form->PageControl->tabText(tab)));
            QCOMPARE(bar->tabToolTip(tab), form->PageControl->tabText(tab));  // the whole caption on hover
        }
        // A QTabBar scrolls with two tool buttons that are its children. If one were visible, the
        // tabs would have overflowed instead of being shortened.
        for (const QToolButton* button : bar->findChildren<QToolButton*>())
            QVERIFY(!button->isVisible());
        // A status text longer than the line ends in an ellipsis where the line ends, whole in its tooltip.
        const QString longPath = DirText(dir) + QString(120, QLatin1Char('n')) + QLatin1Char('/');
        // The added name of 120 letters does not exist as a directory, so the status message is
        // certain to be longer than the line.
        form->DirectoryEdit->setText(longPath);
        QTRY_VERIFY(form->StatusLabel->text().startsWith(QStringLiteral("No such directory: ")));
        // text() keeps the whole message, and ShownText() is what is drawn. The two have to be
        // compared separately, since shortening must not lose the text that the tooltip shows.
        const QString shown = form->StatusLabel->ShownText();
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY(form->StatusLabel->fontMetrics().horizontalAdvance(shown) <= form->StatusLabel->contentsRect().width());
        QCOMPARE(form->StatusLabel->toolTip(), form->StatusLabel->text());
        QVERIFY(form->StatusLabel->height() >= form->StatusLabel->fontMetrics().height());
        // Going back to the valid directory proves that the failed one left the window able to
        // scan and count again.
        form->DirectoryEdit->setText(DirText(dir));
        QTRY_COMPARE(form->PageControl->tabText(0), QStringLiteral("Missing Items (1200)"));
    }

    // Several selected lines copy as lines, top to bottom, by the menu and by Ctrl+C; Copy All takes every line.
    void copySelectedLinesAndAll()
    {
        TempDir dir;
        WriteEnglishAndGerman(dir);
        const auto form = ShowForm(DirText(dir));
        QListView* list = form->MissingItemsListBox;
        // Row 1 is selected before row 0 on purpose: the copied text must follow the order of the
        // list and not the order of selection. Select adds to the selection, where setCurrentIndex
        // would replace it.
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);
        list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
        QVERIFY(CopyEnabledOnPopup(*form));
        QGuiApplication::clipboard()->clear();
        form->CopyMissingMenuItem->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0001-0001-0001-0:Open\n0002-0001-0001-0:Help"));

        // Ctrl+C on the unnecessary list, which has its own menu now.
        QListView* other = form->UnnecessaryItemsListBox;
        // The second page has to be in front before its list can take the focus, which the
        // shortcut needs.
        form->PageControl->setCurrentIndex(1);
        QApplication::setActiveWindow(form.get());
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        other->selectionModel()->select(other->model()->index(0, 0), QItemSelectionModel::Select);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(other, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0003-0001-0001-0:Extra"));

        QGuiApplication::clipboard()->clear();
        // The menu item belongs to the first page, while the second one is in front. It must copy
        // all lines of its own list, whatever page is shown.
        form->CopyAllMenuItems[0]->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0001-0001-0001-0:Open\n0002-0001-0001-0:Help"));
    }

    // The program's start: the window is on screen under the busy cursor before the first scan, which
    // then runs once it has painted.
    void showThenScanPaintsFirst()
    {
        TempDir dir;
        WriteEnglishAndGerman(dir);
        TMainForm form(TStartup{DirText(dir), {}});
        // Connected before the start, so that the signal cannot be missed.
        QSignalSpy started(&form, &TMainForm::Started);
        form.ShowThenScan();
        QVERIFY(form.isVisible());
        // ShowThenScan returns with the window visible and nothing read, unlike show(), which has
        // scanned by the time it returns. The event loop has to run before the scan can start.
        QCOMPARE(form.ComboBox1->count(), 0);  // not scanned yet
        // Runs the event loop for up to five seconds until the signal arrives. The result must be
        // complete by then, so the checks after it do not wait.
        QVERIFY(started.wait(5000));
        QCOMPARE(form.MissingItems(), kEnglishMissingInGerman);
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("en.lng \u2192 de.lng"));
        QCOMPARE(form.PageControl->tabText(0), QStringLiteral("Missing Items (2)"));
    }

    void aboutButtonShowsTheAboutBox()
    {
        TempDir dir;
        QStringList texts;
        bool iconShown = false;
        // The About box runs inside the click below, so its texts are copied here while it exists.
        // Any other window is closed so that the test cannot hang on it, and the comparison of the
        // texts then fails.
        TModalWatcher watcher([&](QWidget* window) {
            if (auto* info = qobject_cast<TInfoForm*>(window)) {
                texts = {info->windowTitle(), info->ProgramLabel->text(), info->VersionLabel->text(),
                         info->CopyrightLabel->text()};
                iconShown = !info->IconImage->pixmap().isNull();
                QTest::mouseClick(info->OKButton, Qt::LeftButton);
            } else {
                window->close();
            }
        });
        const auto form = ShowForm(DirText(dir));
        QTest::mouseClick(form->AboutButton, Qt::LeftButton);
        QCOMPARE(texts, QStringList({"About Quorvale", "Quorvale", "Version 1.1", kCopyrightLine}));
        QVERIFY(iconShown);
        QVERIFY(!watcher.Seen.isEmpty() && !watcher.Seen[0].Forced);
    }
};

QUORVALE_GUI_TEST(MainWindowTest);

#include "MainWindowTest.moc"
