// The icon image choice: the rule on an icon of two sizes at three depths, its edge cases, the ICO bounds,
// the depth cap and the decoded image.
#include "GuiTest.h"

#include "model/IconChoice.h"
#include "qt/IconImage.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QtEndian>

#include <iterator>
#include <vector>

using namespace quorvale;
using namespace quorvale::qt;

namespace {

struct TEntrySpec {
    uint8_t Width;
    uint16_t Bits;
    QByteArray Data = QByteArray(8, 'x');
};

void PutU16(QByteArray& out, uint32_t value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void PutU32(QByteArray& out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// An ICO with the given entries, each with its data after the directory.
QByteArray MakeIco(const std::vector<TEntrySpec>& entries)
{
    QByteArray out;
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, static_cast<uint32_t>(entries.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * entries.size());
    for (const TEntrySpec& entry : entries) {
        out.append(static_cast<char>(entry.Width));
        out.append(static_cast<char>(entry.Width));
        out.append('\0');
        out.append('\0');
        PutU16(out, 1);
        PutU16(out, entry.Bits);
        PutU32(out, static_cast<uint32_t>(entry.Data.size()));
        PutU32(out, offset);
        offset += static_cast<uint32_t>(entry.Data.size());
    }
    for (const TEntrySpec& entry : entries)
        out.append(entry.Data);
    return out;
}

std::span<const uint8_t> Bytes(const QByteArray& data)
{
    return {reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())};
}

// An icon of two sizes at three depths: 16 x 16 at 4, 8 and 32 bits, then 32 x 32 at 4, 8 and 32 bits.
QByteArray SixImages() { return MakeIco({{16, 4}, {16, 8}, {16, 32}, {32, 4}, {32, 8}, {32, 32}}); }

QByteArray PngIcon(int size, QColor colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return MakeIco({{static_cast<uint8_t>(size), 32, png}});
}

}  // namespace

class IconImageTest : public QObject {
    Q_OBJECT
private slots:
    void choosesTheClosestSizeThenTheBestDepth_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("entry");  // 1-based
        QTest::newRow("32 at 32") << 32 << 32 << 6;
        QTest::newRow("32 at 24") << 32 << 24 << 5;
        QTest::newRow("32 at 16") << 32 << 16 << 5;
        QTest::newRow("32 at 8") << 32 << 8 << 5;
        QTest::newRow("32 at 4") << 32 << 4 << 4;
        QTest::newRow("16 at 32") << 16 << 32 << 3;
        QTest::newRow("16 at 24") << 16 << 24 << 2;
        QTest::newRow("16 at 16") << 16 << 16 << 2;
        QTest::newRow("16 at 8") << 16 << 8 << 2;
        QTest::newRow("16 at 4") << 16 << 4 << 1;
        QTest::newRow("24 at 32: the later exact depth wins") << 24 << 32 << 6;
        QTest::newRow("24 at 24: the earlier of the deepest below") << 24 << 24 << 2;
        QTest::newRow("48 at 24") << 48 << 24 << 5;
    }
    void choosesTheClosestSizeThenTheBestDepth()
    {
        QFETCH(int, size);
        QFETCH(int, depth);
        QFETCH(int, entry);
        const QByteArray ico = SixImages();
        const auto chosen = ChooseIconImage(Bytes(ico), size, depth);
        QVERIFY(chosen.has_value());
        QCOMPARE(static_cast<int>(*chosen) + 1, entry);
    }

    void ruleEdges_data()
    {
        QTest::addColumn<QByteArray>("ico");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("entry");  // 0-based
        QTest::newRow("one image, far off") << MakeIco({{48, 32}}) << 16 << 4 << 0;
        QTest::newRow("width byte 0 counts as 0, not 256") << MakeIco({{48, 32}, {0, 32}}) << 16 << 32 << 1;
        QTest::newRow("above the depth never replaces one below") << MakeIco({{32, 4}, {32, 32}}) << 32 << 24 << 0;
        QTest::newRow("below replaces above") << MakeIco({{32, 32}, {32, 4}}) << 32 << 24 << 1;
        QTest::newRow("all above: the earliest stays") << MakeIco({{32, 32}, {32, 24}}) << 32 << 16 << 0;
        QTest::newRow("0 bits per pixel is below every depth") << MakeIco({{32, 0}, {32, 32}}) << 32 << 16 << 0;
        QTest::newRow("closeness goes before depth") << MakeIco({{16, 32}, {30, 1}}) << 32 << 32 << 1;
    }
    void ruleEdges()
    {
        QFETCH(QByteArray, ico);
        QFETCH(int, size);
        QFETCH(int, depth);
        QFETCH(int, entry);
        const auto chosen = ChooseIconImage(Bytes(ico), size, depth);
        QVERIFY(chosen.has_value());
        QCOMPARE(static_cast<int>(*chosen), entry);
    }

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
        QByteArray truncatedDirectory = SixImages().left(6 + 16 * 3);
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
        QTest::newRow("empty image data") << MakeIco({{32, 4, QByteArray()}});
    }
    void outOfBoundsGivesNoIcon()
    {
        QFETCH(QByteArray, ico);
        QVERIFY(!ChooseIconImage(Bytes(ico), 32, 32).has_value());
        QVERIFY(CreateIconForDepth(ico, 32, 32).isNull());
    }

    // Only the chosen image's data needs to lie inside; the choice is made before it is checked.
    void chosenImageOutsideTheDataGivesNoIcon()
    {
        QByteArray ico = MakeIco({{16, 4}, {32, 4}});
        ico[6 + 16 + 12] = '\x70';  // the second entry's offset, now past the end
        QVERIFY(!ChooseIconImage(Bytes(ico), 32, 32).has_value());
        QCOMPARE(ChooseIconImage(Bytes(ico), 16, 32), std::optional<size_t>(0));
    }

    void depthCap_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<uint>("platform");
        QTest::addColumn<uint>("major");
        QTest::addColumn<uint>("minor");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("expected");
        QTest::newRow("Windows 98") << true << 1u << 4u << 10u << 32 << 24;
        QTest::newRow("Windows NT 4") << true << 2u << 4u << 0u << 32 << 24;
        QTest::newRow("Windows 2000") << true << 2u << 5u << 0u << 32 << 24;
        QTest::newRow("Windows XP") << true << 2u << 5u << 1u << 32 << 32;
        QTest::newRow("Windows 10") << true << 2u << 10u << 0u << 32 << 32;
        QTest::newRow("unknown platform id") << true << 3u << 4u << 0u << 32 << 32;
        QTest::newRow("Windows 2000 at 16 bits") << true << 2u << 5u << 0u << 16 << 16;
        QTest::newRow("Windows 2000 at 24 bits") << true << 2u << 5u << 0u << 24 << 24;
        QTest::newRow("no version (off Windows)") << false << 0u << 0u << 0u << 32 << 32;
    }
    void depthCap()
    {
        QFETCH(bool, known);
        QFETCH(uint, platform);
        QFETCH(uint, major);
        QFETCH(uint, minor);
        QFETCH(int, depth);
        QFETCH(int, expected);
        const std::optional<TOsVersion> version =
            known ? std::optional<TOsVersion>(TOsVersion{platform, major, minor}) : std::nullopt;
        QCOMPARE(CapColorDepth(version, depth), expected);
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
        QVERIFY(CreateIconForDepth(MakeIco({{32, 4, QByteArray(64, '\x5A')}}), 32, 32).isNull());
    }
};

QUORVALE_GUI_TEST(IconImageTest);

#include "IconImageTest.moc"
