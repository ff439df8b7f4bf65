#include "artwork.h"
#include "glyphs.h"

#include <QGuiApplication>
#include <QTest>

namespace {

// The help chart's rows, top to bottom, in its left and right columns.
const QList<QStringList> LeftRows = {
    {"A", "E", "I", "O", "U", "N"}, {"DA", "DE", "DI", "DO", "DU"}, {"GA", "GE", "GI", "GO", "GU"},
    {"HA", "HE", "HI", "HO", "FU"}, {"YA", "YO", "YU", "JI"},       {"KA", "KE", "KI", "KO", "KU"},
    {"MA", "ME", "MI", "MO", "MU"}, {"NA", "NE", "NI", "NO", "NU"},
};
const QList<QStringList> RightRows = {
    {"PA", "PE", "PI", "PO", "PU"},       {"RA", "RE", "RI", "RO", "RU"},
    {"SA", "SE", "SHI", "SO", "SU"},      {"TA", "TE", "CHI", "TO", "TSU"},
    {"ZA", "ZE", "ZO", "ZU", "WA", "WO"},
};

constexpr int RowHeight = 75; // a 61-pixel band and the strip of readings under it
constexpr int BandHeight = 61;
constexpr int TileSize = 54;
constexpr int TilePitch = 65;
constexpr int MaxTiles = 6;

bool isWhite(QRgb pixel)
{
    return qRed(pixel) >= 245 && qGreen(pixel) >= 245 && qBlue(pixel) >= 245;
}

bool isBlue(QRgb pixel)
{
    return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) > 200;
}

// The tile whose top-left corner lies within a few pixels of (x, y): a white
// 54 × 54 square standing on the coloured band. Returns its exact top-left,
// or a null point where the band shows no tile.
QPoint findTile(const QImage &chart, int x, int y)
{
    for (int dy = -1; dy <= 2; ++dy) {
        for (int dx = -1; dx <= 2; ++dx) {
            const QRect tile(x + dx, y + dy, TileSize, TileSize);
            if (isWhite(chart.pixel(tile.left() - 1, tile.center().y()))) {
                continue; // the band must show just left of a tile
            }
            bool edgesWhite = true;
            for (int i = 0; i < TileSize && edgesWhite; ++i) {
                edgesWhite = isWhite(chart.pixel(tile.left() + i, tile.top())) &&
                             isWhite(chart.pixel(tile.left() + i, tile.bottom())) &&
                             isWhite(chart.pixel(tile.left(), tile.top() + i)) &&
                             isWhite(chart.pixel(tile.right(), tile.top() + i));
            }
            if (edgesWhite) {
                return tile.topLeft();
            }
        }
    }
    return {};
}

// How far a tile is from a glyph picture reduced to the tile's size: the mean
// difference in grey level.
double distance(const QImage &chart, QPoint at, const QImage &reduced)
{
    double sum = 0;
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            sum +=
                std::abs(qGray(chart.pixel(at.x() + x, at.y() + y)) - qGray(reduced.pixel(x, y)));
        }
    }
    return sum / (TileSize * TileSize);
}

// Whether some column of the icon, read downwards, crosses bright green, then
// a pixel nearly clear, then bright green again: the notch between the K's
// arms, open and not filled by the shadow.
bool notchOpen(const QImage &icon)
{
    const auto isGreen = [&](int x, int y) {
        const QRgb p = icon.pixel(x, y);
        return qAlpha(p) == 255 && qGreen(p) > 200 && qRed(p) < 40;
    };
    for (int x = icon.width() / 2; x < icon.width(); ++x) {
        int stage = 0; // 0 before the upper arm, 1 on it, 2 in the notch
        for (int y = 0; y < icon.height() && stage < 3; ++y) {
            if (stage == 0 && isGreen(x, y)) {
                stage = 1;
            } else if (stage == 1 && qAlpha(icon.pixel(x, y)) < 48) {
                stage = 2;
            } else if (stage == 2 && isGreen(x, y)) {
                stage = 3;
            }
        }
        if (stage == 3) {
            return true;
        }
    }
    return false;
}

} // namespace

class TestArtwork : public QObject
{
    Q_OBJECT
private slots:
    // Every window picture, found by its name, at its layout size.
    void windowPictures_data()
    {
        QTest::addColumn<assets::WindowPicture>("picture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        using assets::WindowPicture;
        QTest::newRow("start") << WindowPicture::Start << "start" << QSize(523, 257);
        QTest::newRow("quiz") << WindowPicture::Quiz << "quiz" << QSize(528, 318);
        QTest::newRow("results") << WindowPicture::Results << "results" << QSize(512, 222);
        QTest::newRow("help") << WindowPicture::Help << "help" << QSize(849, 605);
        QTest::newRow("about frame")
            << WindowPicture::AboutFrame << "about-frame" << QSize(224, 194);
        QTest::newRow("about banner")
            << WindowPicture::AboutBanner << "about-banner" << QSize(224, 107);
    }
    void windowPictures()
    {
        QFETCH(assets::WindowPicture, picture);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QCOMPARE(assets::windowPictureName(picture), name);

        const QPixmap normal = assets::windowPicture(picture, 1.0);
        QCOMPARE(normal.size(), size);
        QCOMPARE(normal.devicePixelRatio(), 1.0);
        QVERIFY(!normal.hasAlphaChannel());

        for (const qreal ratio : {1.25, 2.0}) {
            const QPixmap sharp = assets::windowPicture(picture, ratio);
            QCOMPARE(sharp.size(), size * 2);
            QCOMPARE(sharp.devicePixelRatio(), 2.0);
            QCOMPARE(sharp.deviceIndependentSize(), QSizeF(size));
        }
        // The windows' own path, the same picture at the ratio of the screen.
        QCOMPARE(assets::windowPicture(picture).deviceIndependentSize(), QSizeF(size));
    }

    // A value outside the pictures (only a cast makes one) names no picture.
    void unknownPicture()
    {
        const auto outside = static_cast<assets::WindowPicture>(assets::WindowPictures.size());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, assets::windowPictureName(outside));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, assets::windowPicture(outside, 1.0));
    }

    // The about window has no border of its own: its picture's orange line,
    // 3 pixels wide and 2 in from each edge, is the window's visible edge.
    void aboutFrame()
    {
        const QImage frame =
            assets::windowPicture(assets::WindowPicture::AboutFrame, 1.0).toImage();
        const QRgb fill = qRgb(0xFD, 0xC0, 0x56);
        const QRgb line = qRgb(0xF3, 0x85, 0x00);
        for (const QPoint p : {QPoint(0, 0), QPoint(1, 97), QPoint(223, 193), QPoint(112, 100)}) {
            QCOMPARE(frame.pixel(p), fill);
        }
        for (const QPoint p : {QPoint(2, 2), QPoint(4, 97), QPoint(112, 191), QPoint(221, 50)}) {
            QCOMPARE(frame.pixel(p), line);
        }
        QCOMPARE(frame.pixel(5, 97), fill);
    }

    void glyphPixmaps()
    {
        const QPixmap normal = assets::glyphPixmap("ZU", 1.0);
        QCOMPARE(normal.size(), QSize(180, 180));
        QCOMPARE(normal.toImage().convertToFormat(QImage::Format_RGB32),
                 assets::loadGlyph("ZU").convertToFormat(QImage::Format_RGB32));

        for (const QString &reading : assets::glyphNames()) {
            const QPixmap sharp = assets::glyphPixmap(reading, 2.0);
            QCOMPARE(sharp.size(), QSize(360, 360));
            QCOMPARE(sharp.deviceIndependentSize(), QSizeF(180, 180));
        }
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, assets::glyphPixmap("BA", 2.0));
    }

    // Every tile of the help chart, found by its white square on the bands,
    // is the right character in its place, with a reading beneath it; where a
    // row ends, the band shows no tile and the strip no reading.
    void helpChart()
    {
        const QImage chart = assets::windowPicture(assets::WindowPicture::Help, 1.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        QMap<QString, QImage> reduced;
        for (const QString &reading : assets::glyphNames()) {
            reduced.insert(reading, assets::loadGlyph(reading)
                                        .convertToFormat(QImage::Format_RGB32)
                                        .scaled(TileSize, TileSize, Qt::IgnoreAspectRatio,
                                                Qt::SmoothTransformation));
        }

        int tiles = 0;
        int readings = 0;
        const auto column = [&](const QList<QStringList> &rows, int left) {
            for (qsizetype row = 0; row < rows.size(); ++row) {
                const int top = static_cast<int>(row) * RowHeight;
                for (int slot = 0; slot < MaxTiles; ++slot) {
                    const QPoint tile = findTile(chart, left + 5 + slot * TilePitch, top + 4);
                    const QRect strip(left + 5 + slot * TilePitch, top + BandHeight, TileSize,
                                      RowHeight - BandHeight);
                    int blue = 0;
                    for (int y = strip.top(); y <= strip.bottom(); ++y) {
                        for (int x = strip.left(); x <= strip.right(); ++x) {
                            blue += isBlue(chart.pixel(x, y));
                        }
                    }
                    const QString where = QStringLiteral("row %1 slot %2 at x %3")
                                              .arg(row + 1)
                                              .arg(slot + 1)
                                              .arg(left);
                    if (slot >= rows[row].size()) {
                        QVERIFY2(tile.isNull(), qPrintable("a tile past the row's end, " + where));
                        QVERIFY2(blue == 0, qPrintable("a reading past the row's end, " + where));
                        continue;
                    }
                    QVERIFY2(!tile.isNull(), qPrintable("no tile at " + where));
                    QVERIFY2(blue > 10, qPrintable("no reading under " + where));
                    ++tiles;
                    ++readings;

                    QString best;
                    double bestDistance = 1e9;
                    for (auto it = reduced.cbegin(); it != reduced.cend(); ++it) {
                        const double d = distance(chart, tile, it.value());
                        if (d < bestDistance) {
                            bestDistance = d;
                            best = it.key();
                        }
                    }
                    QCOMPARE(best, rows[row][slot]);
                }
            }
        };
        column(LeftRows, 0);
        column(RightRows, 429);
        QCOMPARE(tiles, 66);
        QCOMPARE(readings, 66);
    }

    // The windows carry the sizes a window manager draws; the larger ones,
    // for menus and docks, are in the program too, and every size is the K.
    void icon()
    {
        const QIcon icon = assets::windowIcon();
        QVERIFY(!icon.isNull());
        QList<int> available;
        for (const QSize size : icon.availableSizes()) {
            QCOMPARE(size.width(), size.height());
            available << size.width();
        }
        std::sort(available.begin(), available.end());
        QCOMPARE(available, assets::windowIconSizes());
        QCOMPARE(available, (QList<int>{16, 32, 48, 64}));

        for (const int side : {16, 32, 48, 64, 128, 256}) {
            const QImage image =
                (side <= 64 ? icon.pixmap(QSize(side, side), 1.0)
                            : QPixmap(QStringLiteral(":/icons/sorvel-katakana-%1.png").arg(side)))
                    .toImage()
                    .convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(image.size(), QSize(side, side));
            QVERIFY(image.hasAlphaChannel());
            const int last = side - 1;
            for (const QPoint corner :
                 {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
                QCOMPARE(qAlpha(image.pixel(corner)), 0);
            }
            // Bright green letter pixels, and the shadow's grey, are there.
            int green = 0;
            int grey = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const QRgb p = image.pixel(x, y);
                    green += qAlpha(p) == 255 && qGreen(p) > 200 && qRed(p) < 40 && qBlue(p) < 40;
                    grey += qAlpha(p) > 0 && qAlpha(p) < 255 && std::abs(qRed(p) - qGreen(p)) < 8;
                }
            }
            QVERIFY2(green > side * side / 12, qPrintable(QString::number(green)));
            QVERIFY2(grey > 0, qPrintable(QString::number(side)));
            // The K stays a K: down some column on the right, the upper arm,
            // then clear background in the notch, then the lower arm.
            QVERIFY2(notchOpen(image), qPrintable(QString::number(side)));
        }
    }
};

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
