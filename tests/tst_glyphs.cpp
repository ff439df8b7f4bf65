/*
 * Checks the embedded glyph pictures and the BMP reader and writer behind them. The kana table
 * supplies the names: the embedded set must equal its readings, and each reading's picture is then
 * loaded and examined for size, palette, ink colours and placement. Decoding itself is tested on a
 * small fixture file, where each expected pixel is known, and encoding by turning the decoded
 * fixture back into the same bytes. The colour table is worked out here independently, so an error
 * shared by the pictures and their generator still shows.
 */
#include "bmpfile.h"
#include "glyphs.h"
#include "kanatable.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <QtEndian>

namespace {

QStringList tableReadings()
{
    QStringList readings;
    for (int row = quiz::KanaTable::FirstRow; row <= quiz::KanaTable::LastRow; ++row) {
        readings << QString::fromStdString(quiz::kanaTable().reading(row));
    }
    return readings;
}

// The standard 256-colour table, written out from its definition rather than
// taken from the generator.
QList<QRgb> expectedColourTable()
{
    // Entries 0 to 9 and 246 to 255 are fixed colours. OR-ing in 0xFF000000 makes them opaque like
    // the qRgb values, since the tables are compared as whole 32-bit numbers.
    const QRgb low[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                        0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0};
    const QRgb high[] = {0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                         0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i) {
        if (i < 10) {
            table << (0xFF000000 | low[i]);
        } else if (i >= 246) {
            table << (0xFF000000 | high[i - 246]);
        } else {
            // Red steps fastest, then green, then blue in four levels: entry 100 gives 4 * 32, 4 *
            // 32 and 1 * 64, that is (128, 128, 64).
            table << qRgb((i % 8) * 32, ((i / 8) % 8) * 32, (i / 64) * 64);
        }
    }
    return table;
}

// Returns an empty array when the file cannot be opened.
QByteArray fixture()
{
    QFile file(QFINDTESTDATA("fixtures/rows.bmp"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

} // namespace

class TestGlyphs : public QObject
{
    Q_OBJECT
private slots:
    void embeddedSetIsTheTable()
    {
        // Compared as sorted lists, not sets, so a name present twice on one side only also fails.
        QStringList names = assets::glyphNames();
        QStringList readings = tableReadings();
        names.sort();
        readings.sort();
        QCOMPARE(names, readings);
    }

    void missingName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("BA") << "BA";
        QTest::newRow("SHA") << "SHA";
        QTest::newRow("KYA") << "KYA";
        QTest::newRow("XX") << "XX";
        QTest::newRow("empty") << "";
    }
    void missingName()
    {
        QFETCH(QString, name);
        try {
            assets::loadGlyph(name);
            // Reached only if loadGlyph returns normally.
            QFAIL("no error for a name without a picture");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), "Resource " + name + " not found");
        }
    }

    void picture_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &reading : tableReadings()) {
            QTest::newRow(qPrintable(reading)) << reading;
        }
    }
    void picture()
    {
        QFETCH(QString, name);
        const QImage image = assets::loadGlyph(name);
        QCOMPARE(image.size(), QSize(180, 180));
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QCOMPARE(image.colorTable(), expectedColourTable());

        // White ground, silver (7) and three further shades for the edges of the strokes; another
        // index means the picture was drawn or reduced to the palette differently.
        const QSet<int> allowed = {255, 7, 8, 246, 247};
        // Starts inside out, so the first inked pixel sets all four edges. An all-white picture
        // would keep these values and pass the edge limits, but the silver count stops it first.
        int left = 180, right = -1, top = 180, bottom = -1;
        int silver = 0, white = 0;
        for (int y = 0; y < 180; ++y) {
            for (int x = 0; x < 180; ++x) {
                const int index = image.pixelIndex(x, y);
                QVERIFY2(allowed.contains(index),
                         qPrintable(QStringLiteral("index %1 at %2,%3").arg(index).arg(x).arg(y)));
                if (index == 255) {
                    ++white;
                    continue;
                }
                silver += index == 7;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(179, 0), QPoint(0, 179), QPoint(179, 179)}) {
            QCOMPARE(image.pixelIndex(corner), 255);
        }
        // The strokes are solid silver, not only a fringe, and the white
        // square still dominates.
        QVERIFY2(silver > 500, qPrintable(QString::number(silver)));
        // The limit is 25920 of the 32400 pixels.
        QVERIFY2(white > 180 * 180 * 80 / 100, qPrintable(QString::number(white)));

        QVERIFY2(left >= 17 && right <= 166 && top >= 9 && bottom <= 166,
                 qPrintable(
                     QStringLiteral("x %1-%2, y %3-%4").arg(left).arg(right).arg(top).arg(bottom)));
        // The middle of the inked box, not its centre of mass: edges 17 and 166 give 91.5. This
        // catches a glyph that lies within the margins but sits to one side.
        const double centreX = (left + right) / 2.0;
        const double centreY = (top + bottom) / 2.0;
        QVERIFY2(centreX >= 74 && centreX <= 100 && centreY >= 75 && centreY <= 96,
                 qPrintable(QStringLiteral("centre %1,%2").arg(centreX).arg(centreY)));
    }

    // The fixture is a 5 × 3 picture whose three stored rows differ; the first
    // row in the file is the bottom of the picture.
    void rowsAreStoredBottomUp()
    {
        const QByteArray bytes = fixture();
        QVERIFY(!bytes.isEmpty());
        const QImage image = assets::decodeGlyph(bytes);
        QCOMPARE(image.size(), QSize(5, 3));
        // Listed from the top as displayed, so the last list is the first row in the file. A width
        // of 5 also exercises the padding of stored rows to a multiple of four bytes.
        const QList<QList<int>> shown = {
            {8, 255, 255, 255, 247}, {255, 246, 255, 246, 255}, {7, 7, 7, 7, 8}};
        for (int y = 0; y < 3; ++y) {
            QList<int> row;
            for (int x = 0; x < 5; ++x) {
                row << image.pixelIndex(x, y);
            }
            QCOMPARE(row, shown[y]);
        }
        // Index 247 at the top right must also come out as its palette colour.
        QCOMPARE(image.pixel(4, 0), qRgb(0xA0, 0xA0, 0xA4));
    }

    // Some writers leave colours-used at 0, which for 8 bits means all 256.
    void zeroColoursUsedMeansFullTable()
    {
        QByteArray bytes = fixture();
        // The two writes below end at byte 54, so a shorter or unread fixture must stop here.
        QVERIFY(bytes.size() > 54);
        qToLittleEndian<quint32>(0, bytes.data() + 14 + 32);
        qToLittleEndian<quint32>(0, bytes.data() + 14 + 36);
        const QImage image = assets::decodeGlyph(bytes);
        QCOMPARE(image.colorTable(), expectedColourTable());
        QCOMPARE(image.pixelIndex(0, 0), 8);
    }

    // Byte equality covers the headers, palette, row order and padding as well as the pixels.
    void writerMatchesTheFixture()
    {
        const QByteArray bytes = fixture();
        QCOMPARE(artgen::encodeIndexedBmp(assets::decodeGlyph(bytes)), bytes);
    }

    void corruptDataIsNoPicture()
    {
        // Cut off before any pixel data. Undecodable bytes give a null image, whereas an unknown
        // name makes loadGlyph throw.
        QVERIFY(assets::decodeGlyph(fixture().left(60)).isNull());
        QVERIFY(assets::decodeGlyph(QByteArray("not a picture")).isNull());
    }
};

QTEST_MAIN(TestGlyphs)
#include "tst_glyphs.moc"
