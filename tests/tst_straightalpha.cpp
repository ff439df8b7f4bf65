/*
 * Checks that artgen::straightAlpha turns a premultiplied image into a straight-alpha one, each
 * channel rounded to the nearest level with halves going up. The data rows pin single colours; the
 * sweep then tries every alpha above zero with each level up to it. The last test expects an
 * exception for an image that is not premultiplied.
 */
#include "straightalpha.h"

#include <QTest>

class TestStraightAlpha : public QObject
{
    Q_OBJECT
private slots:
    // One pixel, its three colour channels different so that a swap shows.
    void pixel_data()
    {
        QTest::addColumn<QRgb>("premultiplied");
        QTest::addColumn<QRgb>("straight");
        // Half-way values, where the processors' reciprocals disagreed: a
        // half rounds up.
        QTest::newRow("halves") << qRgba(27, 26, 0, 90) << qRgba(77, 74, 0, 90);
        QTest::newRow("half at alpha 52") << qRgba(0, 26, 13, 52) << qRgba(0, 128, 64, 52);
        QTest::newRow("opaque unchanged") << qRgba(1, 128, 254, 255) << qRgba(1, 128, 254, 255);
        QTest::newRow("channel equal to alpha") << qRgba(3, 1, 2, 3) << qRgba(255, 85, 170, 3);
        QTest::newRow("transparent, whatever its colour") << qRgba(5, 6, 7, 0) << qRgba(0, 0, 0, 0);
        // Green comes to 200 * 255 / 100 = 510 and is held at 255; red comes to 229.5 and rounds
        // up to 230.
        QTest::newRow("colour beyond its alpha")
            << qRgba(90, 200, 0, 100) << qRgba(230, 255, 0, 100);
    }
    void pixel()
    {
        QFETCH(QRgb, premultiplied);
        QFETCH(QRgb, straight);
        QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // The last pixel of the last row, so a conversion that stops early fails.
        image.setPixel(2, 1, premultiplied);
        const QImage result = artgen::straightAlpha(image);
        QCOMPARE(result.format(), QImage::Format_ARGB32);
        QCOMPARE(result.size(), image.size());
        QCOMPARE(QString::number(result.pixel(2, 1), 16), QString::number(straight, 16));
        QCOMPARE(result.pixel(0, 0), 0u);
    }

    // Every pair of alpha and premultiplied level: the nearest level to
    // c * 255 / alpha, by a test that needs no division.
    void everyLevelIsNearest()
    {
        QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
        for (int alpha = 0; alpha < 256; ++alpha) {
            for (int c = 0; c < 256; ++c) {
                // A valid premultiplied level never exceeds its alpha; the columns past it repeat
                // alpha and are not checked below.
                const int level = std::min(c, alpha);
                image.setPixel(c, alpha, qRgba(level, level, level, alpha));
            }
        }
        const QImage result = artgen::straightAlpha(image);
        for (int alpha = 1; alpha < 256; ++alpha) {
            for (int c = 0; c <= alpha; ++c) {
                const int level = qGreen(result.pixel(c, alpha));
                const int error = 2 * (level * alpha - c * 255); // twice the error, times alpha
                // The lower bound is strict so that halves must go up: for 27 at alpha 90, level
                // 77 gives 90 and passes, 76 gives -90 and fails.
                const bool nearest = -alpha < error && error <= alpha;
                QVERIFY2(
                    nearest,
                    qPrintable(
                        QStringLiteral("%1 at alpha %2 gave %3").arg(c).arg(alpha).arg(level)));
            }
        }
    }

    void otherFormatsAreRefused()
    {
        QImage image(2, 2, QImage::Format_ARGB32);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, artgen::straightAlpha(image));
    }
};

QTEST_APPLESS_MAIN(TestStraightAlpha)
#include "tst_straightalpha.moc"
