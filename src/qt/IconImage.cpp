/*
 * Turns the bytes of an ICO file into a square pixmap of the size asked for. One image is chosen
 * by size and depth, decoded through Qt and scaled if need be; a step that yields nothing ends in
 * a null pixmap, not an error. The display variant only works out the depth first, and the label
 * draws through it.
 */
#include "qt/IconImage.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QScreen>

#include <span>

namespace quorvale::qt {

namespace {

std::span<const uint8_t> Bytes(const QByteArray& data)
{
    // The span borrows the array's memory, so it holds only while `data` lives unchanged.
    return {reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())};
}

void PutU16(QByteArray& out, uint16_t value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8));
}

void PutU32(QByteArray& out, uint32_t value)
{
    // Low byte first, as ICO stores numbers: 22 is written as the bytes 22, 0, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

// The one chosen image as an ICO of its own, which Qt's ICO reader decodes; a PNG image is decoded as
// it is.
QImage DecodeIconImage(std::span<const uint8_t> ico, size_t index)
{
    const auto entry = IconDirEntry(ico, index);
    if (!entry)
        return {};
    const auto data = IconImageData(ico, *entry);
    if (!data)
        return {};
    const QByteArray payload(reinterpret_cast<const char*>(data->data()), static_cast<qsizetype>(data->size()));
    static constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
    if (payload.startsWith(QByteArray(kPngSignature, 8)))
        return QImage::fromData(payload, "PNG");

    constexpr size_t kHeaderAndOneEntry = 6 + 16;
    QByteArray single;
    PutU16(single, 0);
    PutU16(single, 1);
    PutU16(single, 1);
    // Entries of 16 bytes follow the 6-byte header, so index 2 starts at byte 38.
    const size_t at = 6 + 16 * index;
    single.append(reinterpret_cast<const char*>(ico.data() + at), 12);  // the entry up to its offset field
    // The entry's old offset counted from the start of the whole file; here the image data follows
    // at byte 22.
    PutU32(single, static_cast<uint32_t>(kHeaderAndOneEntry));
    single.append(payload);

    QBuffer buffer(&single);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    return reader.read();
}

}  // namespace

QPixmap CreateIconForDepth(const QByteArray& ico, int size, int depth)
{
    if (size <= 0)
        return {};
    const auto chosen = ChooseIconImage(Bytes(ico), size, depth);
    if (!chosen)
        return {};
    QImage image = DecodeIconImage(Bytes(ico), *chosen);
    if (image.isNull())
        return {};
    // The chosen image may have another size; ignoring the aspect ratio makes the result exactly
    // `size` by `size`.
    if (image.width() != size || image.height() != size)
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(image);
}

QPixmap CreateIconForDisplay(const QByteArray& ico, int size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a depth of 32 is assumed.
    const int depth = screen != nullptr ? screen->depth() : 32;
    return CreateIconForDepth(ico, size, CapColorDepth(CurrentOsVersion(), depth));
}

QByteArray ProgramIconData()
{
    QFile file(QStringLiteral(":/quorvale.ico"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

TIconImage::TIconImage(QWidget* parent) : QLabel(parent) { setScaledContents(true); }

void TIconImage::SetIconData(const QByteArray& ico)
{
    FIconData = ico;
    setPixmap(CreateIconForDisplay(FIconData, 32));
}

}  // namespace quorvale::qt
