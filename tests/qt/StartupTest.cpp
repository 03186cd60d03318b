// A code page setting that cannot be used stops the program at start with the error report. Its own
// process: the code page is settled once per process, so the setting must be in place before anything
// reads it.
#include "GuiTest.h"

#include "qt/ApplicationShell.h"

#include <QTest>

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void badCodePageIsReportedAtStart()
    {
        quorvale::test::TModalWatcher watcher;
        QVERIFY(!quorvale::qt::CheckStartup());
        QCOMPARE(watcher.Seen.size(), 1);
        QCOMPARE(watcher.Seen[0].Title, QStringLiteral("Quorvale"));
        QCOMPARE(watcher.Seen[0].Icon, QMessageBox::Critical);
        QVERIFY2(watcher.Seen[0].Text.contains(QStringLiteral("QUORVALE_CODEPAGE")), qPrintable(watcher.Seen[0].Text));
    }
};

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUORVALE_CODEPAGE", "latin");
    QApplication app(argc, argv);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StartupTest.moc"
