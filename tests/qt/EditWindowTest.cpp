// The window's edits of the comparison file from the keyboard: a translation typed into the pane and saved
// with Ctrl+Enter, the file's bytes after it and the item gone from its page, Ctrl+Z outside the field
// taking it back; the question before a text with an error, where Enter cancels; Delete on an unnecessary
// item, where Enter removes it; Escape with a text typed and not saved, which asks first; Ctrl+Z on another
// page, which brings the page of the step forward.
#include "GuiTest.h"
#include "TestFiles.h"

#include "qt/EditPane.h"
#include "qt/MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace quorvale::qt;
using quorvale::test::LngBytes;
using quorvale::test::LngLines;
using quorvale::test::ReadAll;
using quorvale::test::TempDir;
using quorvale::test::TModalWatcher;
using quorvale::test::WriteBytes;

namespace {

const std::string kEnglish = LngBytes(LngLines(
    "English", 0x0409, {"0001-0001-0001-0:Open", "0001-0001-0002-0:Close", "0001-0001-0003-0:%d files copied."}));
// Close and the copy note are missing, Extra unnecessary.
const std::string kGerman =
    LngBytes(LngLines("Deutsch", 0x0407, {"0001-0001-0001-0:Öffnen", "0003-0001-0001-0:Extra"}));

std::unique_ptr<TMainForm> ShowActiveForm(const TempDir& dir)
{
    WriteBytes(dir.File("en.lng"), kEnglish);
    WriteBytes(dir.File("de.lng"), kGerman);
    auto form = std::make_unique<TMainForm>(TStartup{QString::fromStdString(dir.Text()), {}});
    form->show();
    QApplication::setActiveWindow(form.get());
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}

// Tab to the Missing Items selects its first line, Close, and `text` is typed into the pane's translation.
bool TypeForFirstMissing(TMainForm& form, const QString& text)
{
    TEditPaneView* pane = form.EditPane;
    form.MissingItemsListBox->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([pane] { return pane->EnglishText->text() == QStringLiteral("Close"); }))
        return false;
    pane->TranslationEdit->setFocus();
    QTest::keyClicks(pane->TranslationEdit, text);
    return true;
}

// Presses Enter in a question box: its default button.
void PressEnter(QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); }

}  // namespace

class EditWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { qputenv("LC_ALL", "de_DE.UTF-8"); }

    void typedTranslationIsSavedFromTheKeyboardAndTakenBackWithCtrlZ()
    {
        TempDir dir;
        TModalWatcher watcher;
        const auto form = ShowActiveForm(dir);
        QVERIFY(form);
        TEditPaneView* pane = form->EditPane;
        // Tab to the list selects its first line; Alt+T leads to the translation.
        form->MissingItemsListBox->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(pane->EnglishText->text(), QStringLiteral("Close"));
        QVERIFY(!pane->SaveButton->isEnabled());
        QTest::keyClick(form.get(), Qt::Key_T, Qt::AltModifier);
        QVERIFY(pane->TranslationEdit->hasFocus());
        QTest::keyClicks(pane->TranslationEdit, QStringLiteral("Schließen  "));
        QVERIFY(pane->SaveButton->isEnabled());
        QTest::keyClick(pane->TranslationEdit, Qt::Key_Return, Qt::ControlModifier);

        // The entry in its place, every other byte as it was; the item gone, the next one in the pane, the
        // focus still in the translation field.
        QCOMPARE(
            ReadAll(dir.File("de.lng")),
            LngBytes(LngLines("Deutsch", 0x0407,
                              {"0001-0001-0001-0:Öffnen", "0001-0001-0002-0:Schließen", "0003-0001-0001-0:Extra"})));
        QCOMPARE(form->MissingItems(), QStringList{QStringLiteral("0001-0001-0003-0:%d files copied.")});
        QCOMPARE(form->MissingItemsListBox->selectionModel()->selectedIndexes().size(), 1);
        QCOMPARE(pane->EnglishText->text(), QStringLiteral("%d files copied."));
        QCOMPARE(pane->TranslationEdit->text(), QString());
        QVERIFY(pane->TranslationEdit->hasFocus());
        QVERIFY(form->StatusLabel->text().contains(QStringLiteral("saved")));
        QVERIFY(form->UndoMenuItems[0]->isEnabled());
        QVERIFY(form->UndoMenuItems[0]->text().contains(QStringLiteral("0001-0001-0002")));

        // Ctrl+Z in the field undoes the typing only; outside it, the save: the file is as it was.
        QTest::keyClicks(pane->TranslationEdit, QStringLiteral("%d"));
        QTest::keyClick(pane->TranslationEdit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pane->TranslationEdit->text(), QString());
        QVERIFY(ReadAll(dir.File("de.lng")) != kGerman);
        form->MissingItemsListBox->setFocus();
        QTest::keyClick(form->MissingItemsListBox, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ReadAll(dir.File("de.lng")), kGerman);
        QCOMPARE(form->MissingItems().size(), 2);
        QVERIFY(!form->UndoMenuItems[0]->isEnabled());
        QVERIFY(watcher.Seen.isEmpty());
    }

    // Another program writes the file while a translation is typed: the window follows the change with the
    // focus left in the field, so that the next keys and Ctrl+Enter go on with the translation.
    void aFileChangedBehindTheWindowLeavesTheFocusInTheTranslation()
    {
        TempDir dir;
        TModalWatcher watcher;
        const auto form = ShowActiveForm(dir);
        QVERIFY(form);
        TEditPaneView* pane = form->EditPane;
        QVERIFY(TypeForFirstMissing(*form, QStringLiteral("Schlie")));
        WriteBytes(dir.File("de.lng"), LngBytes(LngLines("Deutsch", 0x0407, {"0001-0001-0001-0:Öffnen"})));
        QTRY_COMPARE_WITH_TIMEOUT(form->PageControl->tabText(1), QStringLiteral("Unnecessary Items (0)"), 10000);

        QVERIFY(pane->TranslationEdit->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ßen"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(ReadAll(dir.File("de.lng")),
                 LngBytes(LngLines("Deutsch", 0x0407, {"0001-0001-0001-0:Öffnen", "0001-0001-0002-0:Schließen"})));
        QVERIFY(watcher.Seen.isEmpty());
    }

    // A text whose checks find an error asks first; Enter takes the default, Cancel, and nothing is written.
    void aTextWithAnErrorAsksAndEnterCancels()
    {
        TempDir dir;
        TModalWatcher watcher(PressEnter);
        const auto form = ShowActiveForm(dir);
        QVERIFY(form);
        TEditPaneView* pane = form->EditPane;
        form->MissingItemsListBox->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->MissingItemsListBox, Qt::Key_Down);
        QTRY_COMPARE(pane->EnglishText->text(), QStringLiteral("%d files copied."));
        pane->TranslationEdit->setFocus();
        QTest::keyClicks(pane->TranslationEdit, QStringLiteral("Dateien kopiert."));
        QTest::mouseClick(pane->SaveButton, Qt::LeftButton);
        QCOMPARE(watcher.Seen.size(), 1);
        QCOMPARE(watcher.Seen[0].Icon, QMessageBox::Question);
        QCOMPARE(watcher.Seen[0].Title, QStringLiteral("Quorvale"));
        QCOMPARE(ReadAll(dir.File("de.lng")), kGerman);
        QCOMPARE(form->MissingItems().size(), 2);
        QCOMPARE(pane->TranslationEdit->text(), QStringLiteral("Dateien kopiert."));
    }

    // Escape in the field with a text typed asks before the window closes; Enter keeps it open with the text.
    void escapeAsksWhileATranslationTypedIsNotSaved()
    {
        TempDir dir;
        TModalWatcher watcher(PressEnter);
        const auto form = ShowActiveForm(dir);
        QVERIFY(form);
        TEditPaneView* pane = form->EditPane;
        QVERIFY(TypeForFirstMissing(*form, QStringLiteral("Schließen")));
        QTest::keyClick(pane->TranslationEdit, Qt::Key_Escape);
        QCOMPARE(watcher.Seen.size(), 1);
        QVERIFY(watcher.Seen[0].Text.contains(QStringLiteral("not saved")));
        QVERIFY(form->isVisible());
        QCOMPARE(pane->TranslationEdit->text(), QStringLiteral("Schließen"));
        QCOMPARE(ReadAll(dir.File("de.lng")), kGerman);
        // Nothing typed, nothing asked: Escape closes.
        QTest::keyClick(pane->TranslationEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(pane->TranslationEdit, Qt::Key_Backspace);
        QTest::keyClick(pane->TranslationEdit, Qt::Key_Escape);
        QCOMPARE(watcher.Seen.size(), 1);
        QVERIFY(!form->isVisible());
    }

    // Ctrl+Z on another page brings the page of the save taken back to the front, with the entry in the pane.
    void undoOnAnotherPageBringsItsPageForward()
    {
        TempDir dir;
        TModalWatcher watcher;
        const auto form = ShowActiveForm(dir);
        QVERIFY(form);
        TEditPaneView* pane = form->EditPane;
        QVERIFY(TypeForFirstMissing(*form, QStringLiteral("Schließen")));
        QTest::keyClick(pane->TranslationEdit, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(form->MissingItems().size(), 1);
        form->PageControl->setCurrentIndex(1);
        form->UnnecessaryItemsListBox->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->UnnecessaryItemsListBox, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ReadAll(dir.File("de.lng")), kGerman);
        QCOMPARE(form->PageControl->currentIndex(), 0);
        QCOMPARE(pane->EnglishText->text(), QStringLiteral("Close"));
        QVERIFY(!pane->isHidden());
        QVERIFY(watcher.Seen.isEmpty());
    }

    // Delete on an unnecessary item asks, Enter removes it (the default there), and the page empties.
    void deleteRemovesAnUnnecessaryItem()
    {
        TempDir dir;
        TModalWatcher watcher(PressEnter);
        const auto form = ShowActiveForm(dir);
        QVERIFY(form);
        form->PageControl->setCurrentIndex(1);
        form->UnnecessaryItemsListBox->setFocus(Qt::TabFocusReason);
        QVERIFY(form->EditPane->isHidden());
        QTest::keyClick(form->UnnecessaryItemsListBox, Qt::Key_Delete);
        QCOMPARE(watcher.Seen.size(), 1);
        QVERIFY(watcher.Seen[0].Text.contains(QStringLiteral("0003-0001-0001")));
        QCOMPARE(ReadAll(dir.File("de.lng")), LngBytes(LngLines("Deutsch", 0x0407, {"0001-0001-0001-0:Öffnen"})));
        QCOMPARE(form->UnnecessaryItems(), QStringList{QStringLiteral("No unnecessary items found.")});
        QVERIFY(!form->RemoveAllMenuItem->isEnabled());
    }
};

QUORVALE_GUI_TEST(EditWindowTest);

#include "EditWindowTest.moc"
