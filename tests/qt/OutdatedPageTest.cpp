// The window's "Outdated Items" page: it fills from git history by itself, off the window's thread (a
// translation merged from a branch judged by the English it was made from), and the directory field takes
// every key meanwhile; a new directory cancels the count and the old one counts again.
#include "GuiTest.h"
#include "OutdatedCountGate.h"
#include "TestFiles.h"
#include "TestRepository.h"

#include "qt/MainWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

using namespace quorvale::qt;
using quorvale::test::TRepository;

namespace {

// A file of `count` entries whose first entry holds `first`.
std::string LngFile(const std::string& name, unsigned id, const std::string& first, int count, int version)
{
    std::vector<std::string> entries = {"0001-0000-0000-0:" + first};
    for (int k = 1; k < count; ++k)
        entries.push_back("0001-0000-" + std::to_string(10000 + k).substr(1) + "-0:" + name + " text " +
                          std::to_string(k) + (k == version ? " changed" : ""));
    return quorvale::test::LngBytes(quorvale::test::LngLines(name, id, entries));
}

class OutdatedPageTest : public QObject {
    Q_OBJECT
private slots:
    void pageFillsFromHistoryWhileTypingGoesOn()
    {
        // Forty commits of two files of 2,000 entries; the English of entry 0 changed after its translation.
        TRepository repo;
        for (int version = 1; version <= 40; ++version)
            repo.Next({{"english.lng", LngFile("English", 0x0409, "Open file", 2000, version)},
                       {"german.lng", LngFile("Deutsch", 0x0407, "Datei öffnen", 2000, version)}},
                      "Version " + std::to_string(version));
        repo.WriteWorkTree({{"english.lng", LngFile("English", 0x0409, "Open a file", 2000, 40)},
                            {"german.lng", LngFile("Deutsch", 0x0407, "Datei öffnen", 2000, 40)}});
        const QString lang = QString::fromStdString((repo.Dir.Path() / "lang").string());

        qputenv("LC_ALL", "de_DE.UTF-8");  // the user's language: German (0x0407)
        quorvale::test::TModalWatcher watcher;
        auto form = std::make_unique<TMainForm>(TStartup{lang, {}});
        form->show();
        QTRY_COMPARE(form->ComboBox1->count(), 2);
        QVERIFY(form->PageControl->tabText(3).startsWith(QStringLiteral("Outdated Items")));

        // Keys typed while the page may still be counting all arrive; the new text cancels the count, and
        // typing the old directory back counts it again.
        QTest::keyClicks(form->DirectoryEdit, QStringLiteral("/nothing"));
        QCOMPARE(form->DirectoryEdit->text(), lang + QStringLiteral("/nothing"));
        for (int k = 0; k < 8; ++k)
            QTest::keyClick(form->DirectoryEdit, Qt::Key_Backspace);
        QCOMPARE(form->DirectoryEdit->text(), lang);
        QTRY_VERIFY2(form->PageControl->tabText(3) == QStringLiteral("Outdated Items (1)"),
                     qPrintable(form->StatusLabel->text() + QStringLiteral(": ") +
                                form->OutdatedItems().join(QLatin1Char('\n'))));
        QVERIFY(!form->OutdatedCounting());
        QCOMPARE(form->OutdatedItems().size(), 1);  // the item alone: version 1, the root, ends no history
        QVERIFY(form->OutdatedItems()[0].startsWith(
            QStringLiteral("0001-0000-0000: Open a file | was: Open file | translation: Datei öffnen")));
        QVERIFY(form->StatusLabel->text().contains(QStringLiteral("Outdated Items: history of english.lng")));
        QVERIFY(watcher.Seen.isEmpty());
    }

    void typingIsTakenWhileTheCountIsHeld()
    {
        // The count is held at its start: every key typed meanwhile reaches the directory field, and the page
        // says that it is still counting. Once the count goes on, the page fills, here with a translation
        // made on a side branch from the old English and merged after the English changed.
        TRepository repo;
        const git_oid base = repo.Next({{"english.lng", LngFile("English", 0x0409, "Open file", 10, 0)},
                                        {"german.lng", LngFile("Deutsch", 0x0407, "Öffnen", 10, 0)}},
                                       "Start");
        const git_oid side = repo.Commit({{"english.lng", LngFile("English", 0x0409, "Open file", 10, 0)},
                                          {"german.lng", LngFile("Deutsch", 0x0407, "Datei öffnen", 10, 0)}},
                                         {base}, "Translate on a branch", nullptr);
        const git_oid main = repo.Next({{"english.lng", LngFile("English", 0x0409, "Open a file", 10, 0)},
                                        {"german.lng", LngFile("Deutsch", 0x0407, "Öffnen", 10, 0)}},
                                       "Reword");
        repo.FHead = repo.Commit({{"english.lng", LngFile("English", 0x0409, "Open a file", 10, 0)},
                                  {"german.lng", LngFile("Deutsch", 0x0407, "Datei öffnen", 10, 0)}},
                                 {main, side}, "Merge");
        repo.WriteWorkTree({{"english.lng", LngFile("English", 0x0409, "Open a file", 10, 0)},
                            {"german.lng", LngFile("Deutsch", 0x0407, "Datei öffnen", 10, 0)}});
        const QString lang = QString::fromStdString((repo.Dir.Path() / "lang").string());

        qputenv("LC_ALL", "de_DE.UTF-8");
        quorvale::test::TOutdatedCountGate gate;
        quorvale::test::TModalWatcher watcher;
        auto form = std::make_unique<TMainForm>(TStartup{lang, {}});
        form->show();
        QVERIFY(gate.WaitUntilHeld());
        QTest::keyClicks(form->DirectoryEdit, QStringLiteral("/x"));
        QTest::keyClick(form->DirectoryEdit, Qt::Key_Backspace);
        QTest::keyClick(form->DirectoryEdit, Qt::Key_Backspace);
        QCOMPARE(form->DirectoryEdit->text(), lang);
        QVERIFY(gate.Held() >= 1);
        QVERIFY(form->OutdatedCounting());
        QCOMPARE(form->PageControl->tabText(3), QStringLiteral("Outdated Items (counting...)"));

        gate.Release();
        QTRY_COMPARE(form->PageControl->tabText(3), QStringLiteral("Outdated Items (1)"));
        QVERIFY(form->OutdatedItems()[0].startsWith(
            QStringLiteral("0001-0000-0000: Open a file | was: Open file | translation: Datei öffnen")));
        QVERIFY(watcher.Seen.isEmpty());
    }
};

}  // namespace

QUORVALE_GUI_TEST(OutdatedPageTest);

#include "OutdatedPageTest.moc"
