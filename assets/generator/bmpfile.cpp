/*
 * Builds the fixed 256-colour table and turns an 8-bit picture into the bytes of a BMP file. The
 * encoder writes whatever table the image carries, provided it has 256 entries, and does not call
 * standardColourTable() itself. The header numbers go through put16() and put32(), which put the
 * low byte first whatever the machine's own byte order.
 */
#include "bmpfile.h"

#include <QtEndian>
#include <stdexcept>

namespace artgen {

QList<QRgb> standardColourTable()
{
    static constexpr QRgb Low[10] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                     0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0};
    static constexpr QRgb High[10] = {0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                      0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    QList<QRgb> table(256);
    for (int i = 0; i < 10; ++i) {
        table[i] = 0xFF000000 | Low[i];
        table[246 + i] = 0xFF000000 | High[i];
    }
    for (int i = 10; i < 246; ++i) {
        // The index is itself the place in the cube: its low three bits pick red, the next three
        // green, the top two blue. Index 100 is 4 + 4 × 8 + 1 × 64, so it becomes (128, 128, 64).
        table[i] = qRgb((i % 8) * 32, ((i / 8) % 8) * 32, (i / 64) * 64);
    }
    return table;
}

namespace {

void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray encodeIndexedBmp(const QImage &image)
{
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() != 256) {
        throw std::invalid_argument("encodeIndexedBmp needs an 8-bit picture with 256 colours");
    }
    const quint32 width = static_cast<quint32>(image.width());
    const quint32 height = static_cast<quint32>(image.height());
    // Rounds up to a multiple of four: a row of 5 pixels takes 8 bytes, one of 8 stays at 8.
    const quint32 stride = (width + 3) / 4 * 4;
    const quint32 pixelOffset = 14 + 40 + 256 * 4;
    const quint32 pixelBytes = stride * height;

    QByteArray out;
    out.reserve(static_cast<qsizetype>(pixelOffset + pixelBytes));
    out.append("BM", 2);
    put32(out, pixelOffset + pixelBytes);
    put32(out, 0); // two reserved 16-bit fields
    put32(out, pixelOffset);

    put32(out, 40);
    put32(out, width);
    put32(out, height); // positive: rows are stored bottom-up
    put16(out, 1);
    put16(out, 8);
    put32(out, 0); // BI_RGB
    put32(out, pixelBytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, 256);
    put32(out, 256);

    for (QRgb colour : image.colorTable()) {
        out.append(static_cast<char>(qBlue(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qRed(colour)));
        out.append('\0');
    }

    const QByteArray padding(static_cast<qsizetype>(stride - width), '\0');
    for (int y = image.height() - 1; y >= 0; --y) {
        // Copies just the row's pixels; what QImage keeps behind them for alignment stays out, and
        // zeros take its place.
        out.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width());
        out.append(padding);
    }
    return out;
}

} // namespace artgen
