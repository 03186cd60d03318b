// The About box: its texts, its layout, the carriage-return rule and the ways it closes.
#include "GuiTest.h"

#include "model/Application.h"
#include "model/FormTable.h"
#include "qt/AboutBox.h"
#include "qt/ApplicationShell.h"
#include "qt/IconImage.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace quorvale::qt;
using quorvale::test::TModalWatcher;

// Checks the About box on real widgets. Most tests build it with CreateInfoForm, which hands back
// the form to be inspected; the closing test uses ShowInfoForm, which has to be ended from within
// while it runs. Qt Test calls the private slots one by one, and a slot whose name ends in _data
// fills the table for its namesake, which then runs once per row. The tests share no fields, so
// each builds its own box and none depends on the order.
class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void programsOwnCall()
    {
        const auto form = CreateInfoForm("About Quorvale", "Quorvale", "Version 1.1", quorvale::model::kCopyrightLine,
                                         ProgramIconData());
        QCOMPARE(form->windowTitle(), QStringLiteral("About Quorvale"));
        QCOMPARE(form->ProgramLabel->text(), QStringLiteral("Quorvale"));
        QCOMPARE(form->VersionLabel->text(), QStringLiteral("Version 1.1"));
        QCOMPARE(form->size(), QSize(265, 149));
        // Equal minimum and maximum sizes are what keep the user from resizing the box.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QCOMPARE(form->ProgramLabel->font().family(), QStringLiteral("Arial"));
        // A font set in pixels reports a pixel size and one set in points a point size; the other
        // getter gives -1. So the program name keeps its 19 pixels at any DPI, while the 8 point
        // version text grows with it.
        QCOMPARE(form->ProgramLabel->font().pixelSize(), 19);
        QVERIFY(form->ProgramLabel->font().bold());
        QCOMPARE(form->VersionLabel->font().pointSize(), 8);
        QCOMPARE(form->IconImage->geometry(), QRect(8, 8, 32, 32));
        // The three labels share left edge 40 and width 217, so they end at 257 and leave a margin
        // of 8 in the 265 wide box.
        QCOMPARE(form->ProgramLabel->geometry(), QRect(40, 16, 217, 25));
        QCOMPARE(form->VersionLabel->geometry(), QRect(40, 48, 217, 19));
        QCOMPARE(form->CopyrightLabel->geometry(), QRect(40, 80, 217, 17));
        QCOMPARE(form->Bevel1->geometry(), QRect(0, 112, 265, 2));
        QCOMPARE(form->OKButton->geometry(), QRect(100, 120, 73, 23));
        QCOMPARE(form->OKButton->text(), QStringLiteral("&OK"));
        QVERIFY(form->OKButton->isDefault());
        QCOMPARE(form->IconImage->pixmap().size(), QSize(32, 32));
        QVERIFY(form->ProgramLabel->alignment() & Qt::AlignHCenter);
    }

    // The program's own lines fit their labels whole, in the font the box shows them in (this test also
    // runs at 144 DPI).
    void programsTextsFitTheirLabels()
    {
        const auto form =
            CreateInfoForm(quorvale::model::kAboutCaption, quorvale::model::kProgramName, quorvale::model::kVersionText,
                           quorvale::model::kCopyrightLine, ProgramIconData());
        // Showing the form polishes its widgets, so the fonts measured below are the ones really
        // drawn.
        form->show();
        for (QLabel* label : {form->ProgramLabel, form->VersionLabel, form->CopyrightLabel}) {
            const QFontMetrics metrics(label->font());
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(label->text()));
            QVERIFY2(metrics.height() <= label->contentsRect().height(), qPrintable(label->text()));
        }
    }

    // The design's places, where a line of the design font is no taller than the label (at 96 DPI); a
    // larger font grows the label down, its top unchanged.
    void copyrightLabelPlace_data()
    {
        QTest::addColumn<QString>("copyright");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("shown");
        const QFontMetrics metrics(DesignFont());
        // QFontMetrics::size breaks at line feeds, so the second measure covers two lines
        // including the spacing between them.
        const int oneLine = metrics.size(0, QStringLiteral("a")).height();
        const int twoLines = metrics.size(0, QStringLiteral("a\nb")).height();
        QTest::newRow("one line") << "Copyright" << QRect(40, 80, 217, std::max(17, oneLine)) << "Copyright";
        // A carriage return lifts the label by 8, from 80 to 72, and raises its least height from
        // 17 to 33. If two lines measure 30, the height stays 33; if they measure 48, it becomes
        // 48 and the top is still 72.
        QTest::newRow("CR LF") << "Line one\r\nLine two" << QRect(40, 72, 217, std::max(33, twoLines))
                               << "Line one\nLine two";
        QTest::newRow("CR alone") << "Line one\rLine two" << QRect(40, 72, 217, std::max(33, twoLines))
                                  << "Line one\nLine two";
        // A line feed alone breaks the line too, but does not move the label: it grows down to both lines.
        QTest::newRow("LF alone keeps the top")
            << "Line one\nLine two" << QRect(40, 80, 217, std::max(17, twoLines)) << "Line one\nLine two";
    }
    void copyrightLabelPlace()
    {
        QFETCH(QString, copyright);
        QFETCH(QRect, place);
        QFETCH(QString, shown);
        const auto form = CreateInfoForm("c", "p", "v", copyright, ProgramIconData());
        QCOMPARE(form->CopyrightLabel->geometry(), place);
        QCOMPARE(form->CopyrightLabel->text(), shown);
    }

    // A text wider than its label widens the labels and the box as far as the widest label; wider still, it
    // is cut, never wrapped.
    void longTextsGrowTheBoxAndNeverWrap()
    {
        const QString longVersion = QStringLiteral("Version 1.1, built from the branch of a much longer name");
        const auto grown = CreateInfoForm("c", "p", longVersion, "r", ProgramIconData());
        const int needed = QFontMetrics(grown->VersionLabel->font()).horizontalAdvance(longVersion);
        // Guards the test itself: a text that fitted into 217 would prove nothing about growing.
        QVERIFY(needed > 217);
        const int width = grown->VersionLabel->width();
        QVERIFY(width >= needed);
        // Two pixels of slack are allowed above the measured text, so the label must follow the
        // text and not jump to some larger width.
        QVERIFY(width <= needed + 2);
        for (QLabel* label : {grown->ProgramLabel, grown->VersionLabel, grown->CopyrightLabel}) {
            QVERIFY(!label->wordWrap());
            QCOMPARE(label->width(), width);
        }
        // The 48 pixels beside the labels, 40 on the left and 8 on the right, stay fixed; a label
        // of 300 gives a box of 348.
        QCOMPARE(grown->width(), 265 - 217 + width);
        // QRect::right() is left plus width minus 1, hence the extra 1 after the margin of 8.
        QCOMPARE(grown->VersionLabel->geometry().right(), grown->width() - 8 - 1);
        QVERIFY(grown->OKButton->geometry().right() < grown->width());

        const QString wide(200, QLatin1Char('W'));
        const auto cut = CreateInfoForm("c", wide, wide, wide, ProgramIconData());
        for (QLabel* label : {cut->ProgramLabel, cut->VersionLabel, cut->CopyrightLabel}) {
            QVERIFY(!label->wordWrap());
            QCOMPARE(label->width(), quorvale::model::kInfoWidestLabel);
        }
        QCOMPARE(cut->width(), 265 - 217 + quorvale::model::kInfoWidestLabel);
    }

    void noIconLeavesTheImageEmpty()
    {
        // Bytes that are no image must still give a form, only with a null pixmap.
        const auto form = CreateInfoForm("c", "p", "v", "r", QByteArray("not an icon"));
        QVERIFY(form->IconImage->pixmap().isNull());
    }

    void everyWayCloses_data()
    {
        // The numbers select the branches in everyWayCloses. Its last else takes 3 and any other
        // number, so a further way needs its own branch as well as a row.
        QTest::addColumn<int>("way");
        QTest::newRow("OK button") << 0;
        QTest::newRow("Enter") << 1;
        QTest::newRow("Escape") << 2;
        QTest::newRow("close box") << 3;
    }
    void everyWayCloses()
    {
        QFETCH(int, way);
        QString caption;
        // The watcher must exist before ShowInfoForm, which does not return until the box is
        // closed. The caption is copied out here, while the window is alive. A QVERIFY that fails
        // inside the lambda leaves only the lambda, not the test.
        TModalWatcher watcher([&caption, way](QWidget* window) {
            auto* form = qobject_cast<TInfoForm*>(window);
            QVERIFY(form != nullptr);
            caption = form->windowTitle();
            if (way == 0)
                QTest::mouseClick(form->OKButton, Qt::LeftButton);
            else if (way == 1)
                QTest::keyClick(form->OKButton, Qt::Key_Return);
            else if (way == 2)
                QTest::keyClick(form->OKButton, Qt::Key_Escape);
            else
                form->close();
        });
        ShowInfoForm("About Quorvale", "Quorvale", "Version 1.1", "r", ProgramIconData());
        QCOMPARE(caption, QStringLiteral("About Quorvale"));
        // Exactly one modal window may have appeared during the call.
        QCOMPARE(watcher.Seen.size(), 1);
        QVERIFY(!watcher.Seen[0].Forced);
    }
};

QUORVALE_GUI_TEST(AboutBoxTest);

#include "AboutBoxTest.moc"
