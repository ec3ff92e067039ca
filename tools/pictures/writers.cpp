/*
 * Encodes images as BMP, ICO, JPEG and PNG files. The BMP and ICO writers build the whole file in
 * a byte array, field by field, and hand it to a shared save helper, while JPEG and PNG go through
 * Qt's image writer straight into the save file. In all four, the target name changes only at the
 * final commit, and the error text is set only on failure, so the error pointer must be valid.
 */
#include "writers.h"

#include <QByteArray>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdint>

namespace picwriters {
namespace {

// Low byte first, whatever the host's byte order, as BMP and ICO fields require: 0x1234 is stored
// as 34 12.
void put16(QByteArray& b, std::uint16_t v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

void put32(QByteArray& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// 40-byte BITMAPINFOHEADER.
void putInfoHeader(QByteArray& b, int width, int height, int bitCount, std::uint32_t imageSize)
{
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as stored bottom-up, which is why the pixel loops run from
    // the last row to the first.
    put32(b, static_cast<std::uint32_t>(height));
    put16(b, 1); // planes
    put16(b, static_cast<std::uint16_t>(bitCount));
    put32(b, 0); // BI_RGB, no compression
    put32(b, imageSize);
    put32(b, 2835); // 72 dpi
    put32(b, 2835);
    put32(b, 0); // colours used
    put32(b, 0); // important colours
}

bool saveBytes(const QByteArray& bytes, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // A short write counts as a failure too, not just an error return.
    if (file.write(bytes) != bytes.size()) {
        *error = file.errorString();
        // Discards the temporary file, so whatever was at the path before stays as it was.
        file.cancelWriting();
        return false;
    }
    // Commit renames the temporary file to the target and also reports earlier write errors, so
    // its result decides success.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool writeBmp24(const QImage& source, const QString& path, QString* error)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Rows are padded to a multiple of 4 bytes. A width of 5 needs 15 bytes and gets (15 + 3) & ~3
    // = 16.
    const int stride = (w * 3 + 3) & ~3;
    const auto imageSize = static_cast<std::uint32_t>(stride * h);

    QByteArray b;
    // The 54 bytes are the 14-byte file header plus the 40-byte info header; the same sum gives
    // the file size and the pixel offset below.
    b.reserve(54 + static_cast<int>(imageSize));
    b.append('B');
    b.append('M');
    put32(b, 54 + imageSize);
    put32(b, 0); // reserved
    put32(b, 54); // offset of the pixels
    putInfoHeader(b, w, h, 24, imageSize);
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Pixels are stored in the order blue, green, red.
            b.append(static_cast<char>(qBlue(line[x])));
            b.append(static_cast<char>(qGreen(line[x])));
            b.append(static_cast<char>(qRed(line[x])));
        }
        for (int pad = w * 3; pad < stride; ++pad)
            b.append('\0');
    }
    return saveBytes(b, path, error);
}

bool writeIco(const QList<QImage>& images, const QString& path, QString* error)
{
    // The images are encoded first because the directory, which comes before them in the file,
    // needs their sizes.
    QList<QByteArray> entries;
    for (const QImage& source : images) {
        // This format holds colours not premultiplied by alpha, and lets each scan line be read as
        // QRgb values.
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        const int w = image.width();
        const int h = image.height();
        // A directory entry has one byte per dimension, so 256 is the largest size it can express.
        // One bad image ends the call before any file is opened.
        if (w < 1 || w > 256 || h < 1 || h > 256) {
            *error = QStringLiteral("icon image size out of range");
            return false;
        }
        // The mask has one bit per pixel, with rows padded to 32 bits: a width of 48 gives (79 /
        // 32) * 4 = 8 bytes.
        const int maskStride = ((w + 31) / 32) * 4;
        QByteArray e;
        // The height of an icon image counts the colour rows and the mask rows.
        putInfoHeader(e, w, 2 * h, 32, static_cast<std::uint32_t>(w * 4 * h + maskStride * h));
        for (int y = h - 1; y >= 0; --y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                e.append(static_cast<char>(qBlue(line[x])));
                e.append(static_cast<char>(qGreen(line[x])));
                e.append(static_cast<char>(qRed(line[x])));
                e.append(static_cast<char>(qAlpha(line[x])));
            }
        }
        for (int y = h - 1; y >= 0; --y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            QByteArray row(maskStride, '\0');
            for (int x = 0; x < w; ++x) {
                // Only fully transparent pixels set their mask bit, leftmost pixel in the highest
                // bit. Pixel 10 sets 0x20 in byte 1.
                if (qAlpha(line[x]) == 0)
                    row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
            e.append(row);
        }
        entries.append(e);
    }

    QByteArray b;
    put16(b, 0); // reserved
    put16(b, 1); // icon
    put16(b, static_cast<std::uint16_t>(entries.size()));
    // The first image follows the 6-byte header and one 16-byte entry per image, so with three
    // images it starts at 54.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        // Entries and images share an index, since the loop above appends exactly one entry per
        // image or returns.
        const int w = images[i].width();
        const int h = images[i].height();
        // 256 does not fit in a byte, and the format stores it as 0.
        b.append(static_cast<char>(w == 256 ? 0 : w));
        b.append(static_cast<char>(h == 256 ? 0 : h));
        b.append('\0'); // no palette
        b.append('\0');
        put16(b, 1); // planes
        put16(b, 32); // bits per pixel
        put32(b, static_cast<std::uint32_t>(entries[i].size()));
        put32(b, offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    // The order must match the directory loop, which worked out the offsets by adding up the
    // sizes.
    for (const QByteArray& e : entries)
        b.append(e);
    return saveBytes(b, path, error);
}

bool writeJpeg(const QImage& image, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // The format is named here, so the suffix of the path does not choose it.
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(95);
    // JPEG has no alpha channel, so the pixels go in as plain RGB.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
        *error = writer.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool writePng(const QImage& image, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "png");
    // ARGB32 keeps the transparency; no quality is set, as PNG is lossless.
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
        *error = writer.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace picwriters
