// The icon images that the Qt window makes: the program's icon at every size in full colour, no icon from
// data out of bounds, and the chosen image decoded at the requested size (the choice itself is tested with
// the window's model).
#include "GuiTest.h"
#include "IcoFiles.h"

#include "model/IconChoice.h"
#include "qt/IconImage.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QtEndian>

#include <iterator>
#include <string>
#include <vector>

using namespace quorvale;
using namespace quorvale::qt;

namespace {

QByteArray FromBytes(const std::vector<uint8_t>& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// The test ICO data as Qt's bytes.
QByteArray MakeIco(const std::vector<test::TIcoEntry>& entries) { return FromBytes(test::MakeIco(entries)); }

std::span<const uint8_t> Bytes(const QByteArray& data)
{
    return {reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())};
}

QByteArray PngIcon(int size, QColor colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return MakeIco({{static_cast<uint8_t>(size), 32, png.toStdString()}});
}

}  // namespace

class IconImageTest : public QObject {
    Q_OBJECT
private slots:
    // The program's icon: an image of each of kProgramIconSizes in that order, each at 32 bits per pixel
    // with an alpha channel (a bitmap, or a PNG at 256 pixels) and as large as its entry says. On every
    // screen a size below 256 chooses its own image (the directory's width 0 stands for 256).
    void programIconHoldsEverySizeInFullColour()
    {
        const QByteArray ico = ProgramIconData();
        QCOMPARE(IconImageCount(Bytes(ico)), std::optional<uint16_t>(std::size(kProgramIconSizes)));
        for (size_t index = 0; index < std::size(kProgramIconSizes); ++index) {
            const int size = kProgramIconSizes[index];
            const auto entry = IconDirEntry(Bytes(ico), index);
            QVERIFY(entry.has_value());
            QCOMPARE(static_cast<int>(entry->Width), size % 256);
            QCOMPARE(static_cast<int>(entry->BitsPerPixel), 32);
            const auto data = IconImageData(Bytes(ico), *entry);
            QVERIFY(data.has_value());
            const QByteArray image(reinterpret_cast<const char*>(data->data()), static_cast<qsizetype>(data->size()));
            if (image.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8))) {
                QVERIFY2(image.size() >= 26, "a PNG image without its header");
                QCOMPARE(qFromBigEndian<quint32>(image.constData() + 16), static_cast<quint32>(size));  // width
                QCOMPARE(qFromBigEndian<quint32>(image.constData() + 20), static_cast<quint32>(size));  // height
                QCOMPARE(static_cast<int>(image[24]), 8);  // bits per channel
                QCOMPARE(static_cast<int>(image[25]), 6);  // RGBA
            } else {
                QVERIFY2(image.size() >= 40, "a bitmap image without its header");
                QCOMPARE(qFromLittleEndian<quint32>(image.constData()), 40u);          // BITMAPINFOHEADER
                QCOMPARE(qFromLittleEndian<qint32>(image.constData() + 4), size);      // width
                QCOMPARE(qFromLittleEndian<qint32>(image.constData() + 8), 2 * size);  // colour and mask
                QCOMPARE(qFromLittleEndian<quint16>(image.constData() + 14),
                         static_cast<quint16>(32));                                // bits per pixel
                QCOMPARE(qFromLittleEndian<quint32>(image.constData() + 16), 0u);  // BI_RGB
            }
            if (size < 256) {
                for (const int depth : {4, 8, 16, 24, 32})
                    QCOMPARE(ChooseIconImage(Bytes(ico), size, depth), std::optional<size_t>(index));
            }
        }
    }

    void outOfBoundsGivesNoIcon_data()
    {
        QTest::addColumn<QByteArray>("ico");
        QByteArray truncatedDirectory = FromBytes(test::SixImages()).left(6 + 16 * 3);
        QByteArray dataPastTheEnd = MakeIco({{32, 4}});
        dataPastTheEnd.chop(1);
        QByteArray offsetOverflow = MakeIco({{32, 4}});
        offsetOverflow[18] = offsetOverflow[19] = offsetOverflow[20] = offsetOverflow[21] = '\xFF';  // offset
        QByteArray hugeSize = MakeIco({{32, 4}});
        hugeSize[14] = hugeSize[15] = hugeSize[16] = hugeSize[17] = '\xFF';  // size
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("shorter than the header") << QByteArray("\0\0\1\0\1", 5);
        QTest::newRow("no images") << MakeIco({});
        QTest::newRow("directory past the end") << truncatedDirectory;
        QTest::newRow("image data one byte past the end") << dataPastTheEnd;
        QTest::newRow("offset near 4 GiB") << offsetOverflow;
        QTest::newRow("size near 4 GiB") << hugeSize;
        QTest::newRow("empty image data") << MakeIco({{32, 4, ""}});
    }
    void outOfBoundsGivesNoIcon()
    {
        QFETCH(QByteArray, ico);
        QVERIFY(CreateIconForDepth(ico, 32, 32).isNull());
    }

    void programIconDecodesAtTheRequestedSize()
    {
        const QByteArray ico = ProgramIconData();
        for (const int size : {16, 24, 32, 40, 48, 64, 128, 256}) {
            const QImage image = CreateIconForDepth(ico, size, 32).toImage();
            QCOMPARE(image.size(), QSize(size, size));
        }
        const QImage image = CreateIconForDepth(ico, 32, 32).toImage();
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);  // transparent corner
        const QRgb white = image.pixel(5, 5);    // the white page on the left
        QVERIFY2(qAlpha(white) == 255 && qRed(white) > 0xE0 && qGreen(white) > 0xE0 && qBlue(white) > 0xE0,
                 qPrintable(QString::number(white, 16)));
        const QRgb yellow = image.pixel(20, 20);  // the yellow page on the right
        QVERIFY2(qAlpha(yellow) == 255 && qRed(yellow) > 0xE0 && qGreen(yellow) > 0xB0 && qBlue(yellow) < 0x80,
                 qPrintable(QString::number(yellow, 16)));
        QVERIFY(!CreateIconForDisplay(ico, 32).isNull());
    }

    void pngImageIsDecoded()
    {
        const QImage image = CreateIconForDepth(PngIcon(16, Qt::red), 32, 32).toImage();
        QCOMPARE(image.size(), QSize(32, 32));
        QCOMPARE(image.pixel(10, 10), QColor(Qt::red).rgba());
    }

    void undecodableImageGivesNullIcon()
    {
        QVERIFY(CreateIconForDepth(MakeIco({{32, 4, std::string(64, '\x5A')}}), 32, 32).isNull());
    }
};

QUORVALE_GUI_TEST(IconImageTest);

#include "IconImageTest.moc"
