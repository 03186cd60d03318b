// The window's edit pane, driven from the keyboard as a translator drives it: it opens under the pages with
// the item selected, shows an outdated item's change and the suggestions with their differences marked,
// takes a suggestion on Ctrl+1, checks the translation as it is typed, and every control is reached by Tab
// and by its access key, with a name for screen readers.
#include "GuiTest.h"
#include "TestFiles.h"
#ifdef QUORVALE_HAVE_LIBGIT2
#include "TestRepository.h"
#endif

#include "qt/EditPane.h"
#include "qt/MainWindow.h"

#include "model/FormTable.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

using namespace quorvale::qt;
using quorvale::test::LngBytes;
using quorvale::test::LngLines;
using quorvale::test::ReadAll;
using quorvale::test::TempDir;
using quorvale::test::TModalWatcher;
using quorvale::test::WriteLng;

namespace {

// English and German where "Close" (1-1-2) is missing but translated at 1-2-1, whose English is the same.
void WriteMissingClose(const TempDir& dir)
{
    WriteLng(dir.File("en.lng"), "English", 0x0409,
             {"0001-0001-0001-0:Open", "0001-0001-0002-0:Close", "0001-0002-0001-0:Close"});
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0001-0:Öffnen", "0001-0002-0001-0:Schließen"});
}

std::unique_ptr<TMainForm> ShowActiveForm(const QString& directory)
{
    auto form = std::make_unique<TMainForm>(TStartup{directory, {}});
    form->show();
    QApplication::setActiveWindow(form.get());
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}

// Selects the line at `row` of the page in front with the keyboard: Tab to the list selects its first.
void SelectLine(QListView* list, int row)
{
    list->setFocus(Qt::TabFocusReason);
    for (int k = 0; k < row; ++k)
        QTest::keyClick(list, Qt::Key_Down);
}

// The window on WriteMissingClose's pair with the pane open on the missing "Close"; none where it did not
// open.
std::unique_ptr<TMainForm> ShowPaneOnMissingClose(const TempDir& dir)
{
    WriteMissingClose(dir);
    auto form = ShowActiveForm(QString::fromStdString(dir.Text()));
    if (!form)
        return nullptr;
    SelectLine(form->MissingItemsListBox, 0);
    if (!QTest::qWaitFor([&] { return form->EditPane->isVisible(); }))
        return nullptr;
    return form;
}

// A text as it is shown, its struck-through runs as [-...-] and its underlined ones as {+...+}.
QString MarkedText(const QTextDocument& document)
{
    QString marked;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            const QString text = fragment.fragment().text();
            marked += format.fontStrikeOut()   ? QStringLiteral("[-") + text + QStringLiteral("-]")
                      : format.fontUnderline() ? QStringLiteral("{+") + text + QStringLiteral("+}")
                                               : text;
        }
    return marked;
}

QString MarkedText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return MarkedText(document);
}

QStringList RowTexts(const QListWidget* list, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->data(role).toString());
    return texts;
}

}  // namespace

class EditPaneTest : public QObject {
    Q_OBJECT
private slots:
    void init() { qputenv("LC_ALL", "de_DE.UTF-8"); }

    // Hidden until an item is selected, so the pages keep the window's layout; open on a missing item with
    // its English and its checks, and away again on the Unnecessary Items, which it does not edit.
    void opensWithTheItemSelectedAndGoesOnAPageItDoesNotEdit()
    {
        TempDir dir;
        WriteMissingClose(dir);
        TModalWatcher watcher;
        const auto form = ShowActiveForm(QString::fromStdString(dir.Text()));
        QVERIFY(form);
        TEditPaneView* pane = form->EditPane;
        QVERIFY(pane->isHidden());
        QCOMPARE(form->PageControl->height(), form->PageSplitter->height());
        const int pagesBefore = form->PageControl->height(), windowBefore = form->height();

        SelectLine(form->MissingItemsListBox, 0);
        QTRY_VERIFY(pane->isVisible());
        QCOMPARE(pane->EnglishText->text(), QStringLiteral("Close"));
        QVERIFY(pane->WasText->isHidden());
        QVERIFY(pane->ChangesText->isHidden());
        QCOMPARE(pane->TranslationEdit->text(), QString());
        QVERIFY(pane->FindingsText->text().contains(QStringLiteral("[blank]")));
        // The window grows to make room for the pane under the pages, which keep their height (the screen has
        // room for both).
        QTRY_VERIFY(form->height() > windowBefore);
        QTRY_VERIFY(form->PageControl->height() >= pagesBefore);
        QVERIFY(pane->geometry().top() > form->PageControl->geometry().bottom());

        form->PageControl->setCurrentIndex(1);
        QTRY_VERIFY(pane->isHidden());
        QTRY_COMPARE(form->PageControl->height(), form->PageSplitter->height());
        form->PageControl->setCurrentIndex(0);
        QTRY_VERIFY(pane->isVisible());
        QCOMPARE(pane->EnglishText->text(), QStringLiteral("Close"));
        QVERIFY(watcher.Seen.isEmpty());
    }

    // While the pane shows, the window cannot be made so low that its controls overlap; gone, the window's
    // designed minimum holds again.
    void theWindowKeepsRoomForThePaneWhileItShows()
    {
        TempDir dir;
        TModalWatcher watcher;
        const auto form = ShowPaneOnMissingClose(dir);
        QVERIFY(form);
        const TEditPaneView* pane = form->EditPane;
        form->resize(form->width(), 100);
        QTRY_VERIFY(form->height() >= form->layout()->minimumSize().height());
        const QList<QWidget*> rows = {pane->EnglishText, pane->TranslationEdit, pane->FindingsText,
                                      pane->SuggestionsList, pane->SecondLanguageBox};
        for (qsizetype k = 1; k < rows.size(); ++k)
            QVERIFY2(rows[k - 1]->geometry().bottom() < rows[k]->geometry().top(), qPrintable(rows[k]->objectName()));
        QVERIFY(pane->geometry().top() > form->PageControl->geometry().bottom());

        form->PageControl->setCurrentIndex(1);
        QTRY_VERIFY(pane->isHidden());
        QVERIFY(form->minimumHeight() <= 250);
    }

    // A long English scrolls within its few lines: it loses no end and leaves the other controls their room.
    void aLongEnglishScrollsInItsLines()
    {
        TempDir dir;
        QString english;
        for (int k = 0; k < 40; ++k)
            english += QStringLiteral("The quick brown fox jumps over the lazy dog number %1. ").arg(k);
        WriteLng(dir.File("en.lng"), "English", 0x0409, {"0001-0001-0001-0:" + english.trimmed().toStdString()});
        WriteLng(dir.File("de.lng"), "Deutsch", 0x0407);
        TModalWatcher watcher;
        const auto form = ShowActiveForm(QString::fromStdString(dir.Text()));
        QVERIFY(form);
        const TEditPaneView* pane = form->EditPane;
        SelectLine(form->MissingItemsListBox, 0);
        QTRY_VERIFY(pane->isVisible());
        QCOMPARE(pane->EnglishText->text(), english.trimmed());
        const int line = pane->EnglishText->fontMetrics().lineSpacing();
        QTRY_VERIFY(pane->EnglishText->verticalScrollBar()->maximum() > 0);
        QVERIFY(pane->EnglishText->height() <= line * (TPaneText::kMostLines + 1));
        QVERIFY(pane->EnglishText->geometry().bottom() < pane->TranslationEdit->geometry().top());
        QVERIFY(pane->SuggestionsList->height() >= pane->SuggestionsList->minimumSizeHint().height());
    }

    // A translation longer than a line edit takes by default (32767 characters) is shown whole, and a save
    // after a key typed writes all of it.
    void aVeryLongTranslationIsShownAndSavedWhole()
    {
        TempDir dir;
        const std::string tail(40000, 'x');
        WriteLng(dir.File("en.lng"), "English", 0x0409, {"0001-0001-0001-0:&Open"});
        WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0001-0:Öffnen " + tail});
        TModalWatcher watcher;
        const auto form = ShowActiveForm(QString::fromStdString(dir.Text()));
        QVERIFY(form);
        TEditPaneView* pane = form->EditPane;
        form->PageControl->setCurrentIndex(2);
        SelectLine(form->SuspiciousItemsListBox, 0);
        QTRY_VERIFY(pane->isVisible());
        QCOMPARE(pane->TranslationEdit->text().size(), qsizetype(7 + tail.size()));

        pane->TranslationEdit->setFocus();
        QTest::keyClick(pane->TranslationEdit, Qt::Key_Home);
        QTest::keyClick(pane->TranslationEdit, Qt::Key_Ampersand);
        QTest::keyClick(pane->TranslationEdit, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(ReadAll(dir.File("de.lng")),
                 LngBytes(LngLines("Deutsch", 0x0407, {"0001-0001-0001-0:&Öffnen " + tail})));
        QVERIFY(watcher.Seen.isEmpty());
    }

    // A paste of several lines comes in as one line, each break a space, as on Win32.
    void aPasteOfSeveralLinesBecomesOneLine()
    {
        TempDir dir;
        TModalWatcher watcher;
        const auto form = ShowPaneOnMissingClose(dir);
        QVERIFY(form);
        TEditPaneView* pane = form->EditPane;
        pane->TranslationEdit->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("Datei\r\nöffnen\n"));
        QTest::keyClick(pane->TranslationEdit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pane->TranslationEdit->text(), QStringLiteral("Datei öffnen "));
        QCOMPARE(pane->TranslationEdit->cursorPosition(), 13);
        QVERIFY(pane->SaveButton->isEnabled());
        QTRY_COMPARE(pane->FindingsText->text(), QString::fromLatin1(quorvale::model::kNoFindings));
    }

    // The suggestion of the same English, best first, goes in on Ctrl+1; the findings follow the typing
    // once it pauses.
    void ctrlOneTakesTheSuggestionAndTheChecksFollowTheTyping()
    {
        TempDir dir;
        TModalWatcher watcher;
        const auto form = ShowPaneOnMissingClose(dir);
        QVERIFY(form);
        TEditPaneView* pane = form->EditPane;
        QTRY_COMPARE(RowTexts(pane->SuggestionsList),
                     QStringList{QStringLiteral("Ctrl+1  100%  Schließen  (same English, 0001-0002-0001)")});

        pane->TranslationEdit->setFocus();
        QTest::keyClick(pane->TranslationEdit, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(pane->TranslationEdit->text(), QStringLiteral("Schließen"));
        QCOMPARE(pane->FindingsText->text(), QString::fromLatin1(quorvale::model::kNoFindings));

        // The text typed away: found blank once typing pauses, not at each key.
        QTest::keyClick(pane->TranslationEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(pane->TranslationEdit, Qt::Key_Backspace);
        QCOMPARE(pane->TranslationEdit->text(), QString());
        QVERIFY(pane->CheckTimer.isActive());
        QCOMPARE(pane->FindingsText->text(), QString::fromLatin1(quorvale::model::kNoFindings));
        QTRY_VERIFY(pane->FindingsText->text().contains(QStringLiteral("[blank]")));

        QVERIFY(watcher.Seen.isEmpty());
    }

    // Tab goes from the page's list through the pane top to bottom, each label's access key leads to its
    // control, and no key of the pane is one of the window's; every control has a name for screen readers.
    void everyControlIsReachedFromTheKeyboardAndNamed()
    {
        TempDir dir;
        TModalWatcher watcher;
        const auto form = ShowPaneOnMissingClose(dir);
        QVERIFY(form);
        TEditPaneView* pane = form->EditPane;

        // Tab: the list, then the pane's controls that show (no Was and Changes for a missing item), then
        // round to the directory.
        const QList<QWidget*> expected = {pane->EnglishText,     pane->TranslationEdit,   pane->FindingsText,
                                          pane->SuggestionsList, pane->SecondLanguageBox, form->DirectoryEdit};
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next->objectName());
        }

        struct TKey {
            QLabel* Label;
            QWidget* Control;
        };
        const QList<TKey> keys = {{pane->EnglishLabel, pane->EnglishText},
                                  {pane->TranslationLabel, pane->TranslationEdit},
                                  {pane->FindingsLabel, pane->FindingsText},
                                  {pane->SuggestionsLabel, pane->SuggestionsList},
                                  {pane->SecondLanguageLabel, pane->SecondLanguageBox}};
        for (const TKey& key : keys) {
            const char letter = quorvale::model::AccessKey(key.Label->text().toStdString());
            QVERIFY2(letter != 0, qPrintable(key.Label->text()));
            form->DirectoryEdit->setFocus();
            QTest::keyClick(form.get(), static_cast<Qt::Key>(Qt::Key_A + (letter - 'A')), Qt::AltModifier);
            QVERIFY2(key.Control->hasFocus(), qPrintable(key.Label->text()));
            // Named as its label reads, without the access key's mark and the colon.
            QString name = QString::fromStdString(quorvale::model::WithoutAccessKeys(key.Label->text().toStdString()));
            name.chop(1);
            QCOMPARE(key.Control->accessibleName(), name);
        }
        // An Alt+letter that is no access key types nothing into the translation.
        pane->TranslationEdit->setFocus();
        QTest::keyClick(pane->TranslationEdit, Qt::Key_X, Qt::AltModifier);
        QCOMPARE(pane->TranslationEdit->text(), QString());
        // The window's own keys still lead where they did.
        QTest::keyClick(form.get(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(form->ComboBox2->hasFocus());
        QTest::keyClick(form.get(), Qt::Key_D, Qt::AltModifier);
        QVERIFY(form->DirectoryEdit->hasFocus());
        QCOMPARE(pane->SaveButton->text(), QStringLiteral("&Save"));
        QCOMPARE(pane->SaveButton->accessibleName(), QStringLiteral("Save"));
        QVERIFY(!pane->WasText->accessibleName().isEmpty());
        QVERIFY(!pane->ChangesText->accessibleName().isEmpty());
        QVERIFY(watcher.Seen.isEmpty());
    }

    // An outdated item: the English then and now, the change marked word by word (struck through and
    // underlined, and said in words to a screen reader), and the earlier translation among the suggestions
    // with the words of its English that differ marked.
    void outdatedItemShowsItsChangeAndASuggestion()
    {
#ifdef QUORVALE_HAVE_LIBGIT2
        using quorvale::test::LngBytes;
        using quorvale::test::LngLines;
        quorvale::test::TRepository repo;
        const auto english = [](const std::string& first) {
            return LngBytes(
                LngLines("English", 0x0409, {"0001-0000-0001-0:" + first, "0001-0000-0002-0:Close the window"}));
        };
        const std::string german = LngBytes(LngLines(
            "Deutsch", 0x0407,
            {"0001-0000-0001-0:Die Datei in einem neuen Fenster öffnen", "0001-0000-0002-0:Das Fenster schließen"}));
        repo.Next({{"english.lng", english("Open the file in a new window")}, { "german.lng", german }}, "Translate");
        repo.WriteWorkTree({{"english.lng", english("Open the folder in a new window")}, { "german.lng", german }});

        TModalWatcher watcher;
        const auto form = ShowActiveForm(QString::fromStdString((repo.Dir.Path() / "lang").string()));
        QVERIFY(form);
        QTRY_COMPARE(form->PageControl->tabText(3), QStringLiteral("Outdated Items (1)"));
        form->PageControl->setCurrentIndex(3);
        SelectLine(form->OutdatedItemsListBox, 0);
        TEditPaneView* pane = form->EditPane;
        QTRY_VERIFY(pane->isVisible());
        QCOMPARE(pane->EnglishText->text(), QStringLiteral("Open the folder in a new window"));
        QVERIFY(pane->WasText->isVisible());
        QCOMPARE(pane->WasText->text(), QStringLiteral("Open the file in a new window"));
        QVERIFY(pane->ChangesText->isVisible());
        QCOMPARE(pane->ChangesText->accessibleDescription(),
                 QStringLiteral("Open the [removed: file][added: folder] in a new window"));
        QCOMPARE(MarkedText(*pane->ChangesText->document()),
                 QStringLiteral("Open the [-file-] {+folder+} in a new window"));
        QCOMPARE(pane->TranslationEdit->text(), QStringLiteral("Die Datei in einem neuen Fenster öffnen"));

        // The suggestions once the memory is built: the earlier translation, its English marked.
        QTRY_VERIFY(RowTexts(pane->SuggestionsList).join(QLatin1Char('\n')).contains(QStringLiteral("Datei")));
        const QStringList lines = RowTexts(pane->SuggestionsList);
        const QStringList rich = RowTexts(pane->SuggestionsList, kRichTextRole);
        const qsizetype earlier = lines.indexOf(QRegularExpression(QStringLiteral(".*earlier translation.*")));
        QVERIFY2(earlier >= 0, qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(lines[earlier].startsWith(QStringLiteral("Ctrl+%1  ").arg(earlier + 1)));
        QVERIFY2(MarkedText(rich[earlier])
                     .endsWith(QStringLiteral("(earlier translation of this entry: Open the [-folder-] {+file+} in a "
                                              "new window, 0001-0000-0001)")),
                 qPrintable(MarkedText(rich[earlier])));
        QVERIFY(watcher.Seen.isEmpty());
#else
        QSKIP("built without libgit2: no history");
#endif
    }
};

QUORVALE_GUI_TEST(EditPaneTest);

#include "EditPaneTest.moc"
