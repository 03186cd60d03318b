// The About box: its texts, its layout, the carriage-return rule and the ways it closes.
#include "GuiTest.h"

#include "model/Application.h"
#include "qt/IconUtils.h"
#include "qt/Info.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace quorvale::gui;
using quorvale::test::TModalWatcher;

// Builds the About box from literal texts and icon data, then reads its public widgets back to pin
// geometry, fonts and label texts. Most tests call CreateInfoForm, which returns the box without
// running it, so its layout can be checked with no event loop. The closing test goes through
// ShowInfoForm, which does not return until the box is closed, so a watcher set up beforehand has
// to act on it from inside. Data-driven slots get their rows from the slot of the same name ending
// in _data.
class InfoTest : public QObject {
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
        // Equal minimum and maximum sizes mean that the user cannot resize the box, so the fixed
        // rectangles below stay valid.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QCOMPARE(form->ProgramLabel->font().family(), QStringLiteral("Arial"));
        QCOMPARE(form->ProgramLabel->font().pixelSize(), 19);
        QVERIFY(form->ProgramLabel->font().bold());
        // The program name is sized in pixels and the version in points. A QFont answers -1 for
        // the unit it was not set in, so swapping the units fails here even if the text looks
        // alike at one DPI.
        QCOMPARE(form->VersionLabel->font().pointSize(), 8);
        QCOMPARE(form->IconImage->geometry(), QRect(8, 8, 32, 32));
        // The three labels end at 40 + 217 = 257, which leaves 8 pixels to the right edge of the
        // 265 wide box.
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
        form->show();
        for (QLabel* label : {form->ProgramLabel, form->VersionLabel, form->CopyrightLabel}) {
            const QFontMetrics metrics(label->font());
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(label->text()));
            QVERIFY2(metrics.height() <= label->contentsRect().height(), qPrintable(label->text()));
        }
    }

    // A carriage return in the text moves the label 8 pixels up and makes it 16 taller: its bottom
    // goes from 80 + 17 = 97 to 72 + 33 = 105, still above the bevel at 112. A line feed alone
    // leaves the rectangle as it is.
    void copyrightLabelPlace_data()
    {
        QTest::addColumn<QString>("copyright");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one line") << "Copyright" << QRect(40, 80, 217, 17) << "Copyright";
        QTest::newRow("CR LF") << "Line one\r\nLine two" << QRect(40, 72, 217, 33) << "Line one\nLine two";
        QTest::newRow("CR alone") << "Line one\rLine two" << QRect(40, 72, 217, 33) << "Line one\nLine two";
        QTest::newRow("LF alone keeps the place")
            << "Line one\nLine two" << QRect(40, 80, 217, 17) << "Line one\nLine two";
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

    void longTextsNeitherWrapNorGrow()
    {
        const QString wide(200, QLatin1Char('W'));
        const auto form = CreateInfoForm("c", wide, wide, wide, ProgramIconData());
        for (QLabel* label : {form->ProgramLabel, form->VersionLabel, form->CopyrightLabel}) {
            QVERIFY(!label->wordWrap());
            QCOMPARE(label->width(), 217);
        }
        QCOMPARE(form->size(), QSize(265, 149));
    }

    void noIconLeavesTheImageEmpty()
    {
        // Bytes that cannot be read as an icon must still give a box, just one without a picture.
        const auto form = CreateInfoForm("c", "p", "v", "r", QByteArray("not an icon"));
        QVERIFY(form->IconImage->pixmap().isNull());
    }

    void everyWayCloses_data()
    {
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
        // The watcher has to exist before ShowInfoForm, because that call blocks until this
        // callback closes the box. A failed QVERIFY in here leaves only the lambda, so the checks
        // after the call still run.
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
        QCOMPARE(watcher.Seen.size(), 1);
        QVERIFY(!watcher.Seen[0].Forced);
    }
};

QUORVALE_GUI_TEST(InfoTest);

#include "InfoTest.moc"
