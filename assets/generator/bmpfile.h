#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace artgen {

// The 256-entry table every glyph picture carries: the twenty static colours
// at 0-9 and 246-255 and a colour cube of
// 8 reds, 8 greens and 4 blues (entries 10-245) between them.
QList<QRgb> standardColourTable();

// Writes an 8-bit indexed picture as a Windows BMP file: 14-byte file header,
// 40-byte BITMAPINFOHEADER, the image's colour table (256 entries) and the
// rows bottom-up, each padded to four bytes. The output depends only on the
// pixels and the table, so the same picture always gives the same bytes.
QByteArray encodeIndexedBmp(const QImage &image);

} // namespace artgen
