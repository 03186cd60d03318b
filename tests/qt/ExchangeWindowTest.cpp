// Export for translation and import of translations from the window's page menus: the save and open
// dialogs, the summary shown before anything is written, and the pages after the import.
#include "GuiTest.h"
#include "TestFiles.h"

#include "model/FormTable.h"
#include "qt/MainWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace quorvale::qt;
using quorvale::test::ReadAll;
using quorvale::test::TempDir;
using quorvale::test::TModalWatcher;
using quorvale::test::WriteBytes;
using quorvale::test::WriteLng;

namespace {

// Answers the two file dialogs with `path` and the summary with the button `answer`.
TModalWatcher::TAction Answer(const std::string& path, const QString& answer)
{
    // Both arguments are captured by value, so the action can run after they are gone. A box with
    // no button of exactly this text stays open, and the watcher then rejects it and marks it
    // Forced.
    return [path, answer](QWidget* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            files->selectFile(QString::fromStdString(path));
            // done() is protected in QFileDialog but public in QDialog, hence the cast; the call
            // is virtual and still reaches the file dialog. It also goes past accept() and its
            // checks of the chosen name.
            static_cast<QDialog*>(files)->done(QDialog::Accepted);
        } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            for (QAbstractButton* button : box->buttons())
                if (button->text() == answer)
                    button->click();
        }
    };
}

}  // namespace

// Each slot fills a temporary folder, opens the main form on it and triggers an action of a page
// menu. The watcher has to exist before the trigger, because the dialogs are answered inside that
// call; once it returns, Seen holds them in order, for an import the open dialog at 0 and the
// message box at 1. Whatever the box says is then checked against the bytes of de.lng.
class ExchangeWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each slot, so the German locale is in the environment before a
    // form is built. No slot picks a language in the window.
    void init() { qputenv("LC_ALL", "de_DE.UTF-8"); }

    void pageMenusOfferExportAndImport()
    {
        TempDir dir;
        // Nothing has been written to the folder, so the menus are checked without a single .lng
        // file.
        TMainForm form(TStartup{QString::fromStdString(dir.Text()) + QLatin1Char('/'), {}});
        QCOMPARE(form.ExportMenuItems[0]->text(), QStringLiteral("&Export for Translation..."));
        QCOMPARE(form.ExportMenuItems[1], nullptr);  // nothing to translate among the unnecessary items
        QVERIFY(form.ExportMenuItems[2] != nullptr);
        QVERIFY(form.ExportMenuItems[3] != nullptr);  // the outdated items, from the page's source
        // Import is on all four pages, even on page 1, which has no export.
        for (int page = 0; page < 4; ++page)
            QCOMPARE(form.ImportMenuItems[page]->text(), QStringLiteral("&Import Translations..."));
    }

    void exportThenImportShowsTheSummaryFirst()
    {
        TempDir dir;
        WriteLng(dir.File("en.lng"), "English", 0x0409,
                 {"0001-0001-0001-0:Open", "0001-0001-0002-0:Close", "0002-0001-0001-0:Help"});
        // The literal is split before "en" because a hex escape takes every hex digit that
        // follows: \x9F and the e would be read as one number. German has only Close out of three
        // English entries, which leaves Open and Help as the two missing items.
        WriteLng(dir.File("de.lng"), "Deutsch", 0x0407,
                 {"; Men\xC3\xBC", "0001-0001-0002-0:Schlie\xC3\x9F"
                                   "en"});
        const std::string german = ReadAll(dir.File("de.lng"));
        TMainForm form(TStartup{QString::fromStdString(dir.Text()) + QLatin1Char('/'), {}});
        form.show();
        QCOMPARE(form.MissingItems().size(), 2);

        const std::string po = dir.File("de.po");
        {
            // Only the save dialog is expected, so no button is named; a Seen of size 1 shows that
            // no message box followed it.
            TModalWatcher watcher(Answer(po, QString()));
            form.ExportMenuItems[0]->trigger();
            QCOMPARE(watcher.Seen.size(), 1);
            QCOMPARE(watcher.Seen[0].Title, QStringLiteral("Export for Translation"));
        }
        std::string text = ReadAll(po);
        QVERIFY(text.find("msgctxt \"0001-0001-0001\"\nmsgid \"Open\"\nmsgstr \"\"") != std::string::npos);
        for (const char* english : {"Open", "Help"}) {
            // The pattern spans both lines, so it finds the empty msgstr that belongs to this
            // msgid and not another one. Without such an entry find() gives npos and replace()
            // throws std::out_of_range.
            const std::string empty = std::string("msgid \"") + english + "\"\nmsgstr \"\"";
            text.replace(text.find(empty), empty.size(),
                         std::string("msgid \"") + english + "\"\nmsgstr \"\xC3\x9C " + english + "\"");
        }
        WriteBytes(po, text);

        // Cancelled: the summary was shown with the file to be rewritten, Enter on Cancel; nothing written.
        {
            QString defaultButton;
            const TModalWatcher::TAction cancel = Answer(po, QStringLiteral("Cancel"));
            TModalWatcher watcher([&](QWidget* dialog) {
                // The default button has to be read before cancel() runs, since the click closes
                // the box. For the file dialog the cast gives null and nothing is recorded.
                if (auto* box = qobject_cast<QMessageBox*>(dialog); box && box->defaultButton())
                    defaultButton = box->defaultButton()->text();
                cancel(dialog);
            });
            form.ImportMenuItems[0]->trigger();
            QCOMPARE(watcher.Seen.size(), 2);
            QCOMPARE(watcher.Seen[1].Text,
                     QStringLiteral("de.lng: 2 added, 0 updated, 0 skipped (unfinished), 0 refused\n\n"
                                    "de.lng will be rewritten in place with these translations; every other line "
                                    "stays as it is."));
            // Not Forced means that the click on Cancel closed the box, not the watcher's
            // fallback.
            QVERIFY(!watcher.Seen[1].Forced);
            QCOMPARE(defaultButton, QStringLiteral("Cancel"));
        }
        QCOMPARE(ReadAll(dir.File("de.lng")), german);

        // Confirmed: written, and the pages show the file as it is now.
        {
            TModalWatcher watcher(Answer(po, QStringLiteral("Import")));
            // Started from page 1 this time, while the result is checked on the missing items: the
            // import does not depend on the page that asked for it.
            form.ImportMenuItems[1]->trigger();
            QCOMPARE(watcher.Seen.size(), 2);
        }
        // With nothing missing the list holds this one line, so its size would be 1 and not 0.
        QCOMPARE(form.MissingItems(), QStringList{QStringLiteral("No missing items found.")});
        QVERIFY(ReadAll(dir.File("de.lng")) != german);
        QCOMPARE(form.StatusLabel->text().contains(QStringLiteral("2 added")), true);
    }

    // The same job as the command line's: a colleague's translation since the export is a conflict that the
    // question lists before anything is written, and keeps; the rest is imported.
    void importShowsTheConflictsFirstAndKeepsTheColleaguesTranslation()
    {
        TempDir dir;
        WriteLng(dir.File("en.lng"), "English", 0x0409, {"0001-0001-0001-0:Open", "0002-0001-0001-0:Help"});
        WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {});
        TMainForm form(TStartup{QString::fromStdString(dir.Text()) + QLatin1Char('/'), {}});
        form.show();
        const std::string po = dir.File("de.po");
        {
            TModalWatcher watcher(Answer(po, QString()));
            form.ExportMenuItems[0]->trigger();
        }
        std::string text = ReadAll(po);
        for (const char* english : {"Open", "Help"}) {
            const std::string empty = std::string("msgid \"") + english + "\"\nmsgstr \"\"";
            text.replace(text.find(empty), empty.size(),
                         std::string("msgid \"") + english + "\"\nmsgstr \"Mein " + english + "\"");
        }
        WriteBytes(po, text);
        // Has to come after the export and before the import. The export saw Open untranslated and
        // de.lng now has "Auf", so Open becomes the conflict and only Help counts as added.
        WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0001-0:Auf"});  // the colleague's

        TModalWatcher watcher(Answer(po, QStringLiteral("Import")));
        form.ImportMenuItems[0]->trigger();
        QCOMPARE(watcher.Seen.size(), 2);
        const QString question = watcher.Seen[1].Text;
        // This check ends at "de.po:" and the next one begins at ": conflict", so the line number
        // in de.po between them is left open. The line in de.lng is fixed at 5.
        QVERIFY2(question.startsWith(QStringLiteral("de.lng: 1 added, 0 updated, 0 skipped (unfinished), 0 refused, "
                                                    "1 conflict\n\nde.po:")),
                 qPrintable(question));
        QVERIFY2(
            question.contains(QStringLiteral(": conflict: 0001-0001-0001 \"Open\": someone translated it in de.lng "
                                             "after the export; yours was not taken\n"
                                             "    now in de.lng:5: \"Auf\"\n"
                                             "    yours:           \"Mein Open\"\n")),
            qPrintable(question));
        QVERIFY2(question.endsWith(QString::fromLatin1(quorvale::model::kImportConflictsKept) +
                                   QStringLiteral("\n\nde.lng will be rewritten in place with these translations; "
                                                  "every other line stays as it is.")),
                 qPrintable(question));
        // The whole file is compared, so a stray change elsewhere fails too: "Auf" stays, "Mein
        // Help" is new.
        QCOMPARE(ReadAll(dir.File("de.lng")),
                 quorvale::test::LngBytes(quorvale::test::LngLines(
                     "Deutsch", 0x0407, {"0001-0001-0001-0:Auf", "0002-0001-0001-0:Mein Help"})));
    }

    // A file that the command line refuses is refused here with its line, and nothing is written.
    void aMalformedFileIsShownWithItsLineAndNothingIsWritten()
    {
        TempDir dir;
        WriteLng(dir.File("en.lng"), "English", 0x0409, {"0001-0001-0001-0:Open"});
        WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {});
        const std::string german = ReadAll(dir.File("de.lng"));
        const std::string po = dir.File("de.po");
        WriteBytes(po, "msgid \"\"\nmsgstr \"\"\n\"Language: de_DE\\n\"\n\nmsgctxt \"0001-0001-0001\"\nmsgid \"Open\"\n"
                       "msgstr \"Auf\\amachen\"\n");
        TMainForm form(TStartup{QString::fromStdString(dir.Text()) + QLatin1Char('/'), {}});
        form.show();
        TModalWatcher watcher(Answer(po, QString()));
        form.ImportMenuItems[0]->trigger();
        QCOMPARE(watcher.Seen.size(), 2);
        QCOMPARE(watcher.Seen[1].Icon, QMessageBox::Critical);
        QCOMPARE(watcher.Seen[1].Text, QStringLiteral("the translation of 0001-0001-0001 holds the control character "
                                                      "U+0007, which a .lng text cannot carry.\nde.po, line 7"));
        QCOMPARE(ReadAll(dir.File("de.lng")), german);
    }
};

// Registers the class during static initialization, before main looks it up by this name.
QUORVALE_GUI_TEST(ExchangeWindowTest);

#include "ExchangeWindowTest.moc"
