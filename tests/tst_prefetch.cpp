#include "artwork.h"

#include <QGuiApplication>
#include <QTest>
#include <atomic>

// Start-up decodes the pictures on a second thread while Qt connects to the
// display. What the windows get from it must be exactly what they would
// have decoded themselves.
class TestPrefetch : public QObject
{
    Q_OBJECT

    static QImage pixels(const QPixmap &picture)
    {
        return picture.toImage().convertToFormat(QImage::Format_ARGB32);
    }

private slots:
    void windowPictures_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name :
             {"start", "quiz", "about-frame", "about-banner", "results", "help"}) {
            QTest::newRow(name) << QString(name);
        }
    }
    void windowPictures()
    {
        QFETCH(QString, name);
        const QPixmap own = assets::windowPicture(name, 1.0);
        const QPixmap sharp = assets::windowPicture(name, 2.0);
        const assets::PicturePrefetch prefetch;
        const QPixmap taken = assets::windowPicture(name, 1.0);
        QCOMPARE(taken.devicePixelRatio(), own.devicePixelRatio());
        QCOMPARE(pixels(taken), pixels(own));
        // Taken once: the next one is decoded as without a prefetch.
        QCOMPARE(pixels(assets::windowPicture(name, 1.0)), pixels(own));
        // At 200 per cent the window gets the sharp drawing, not the
        // prefetched one.
        const QPixmap doubled = assets::windowPicture(name, 2.0);
        QCOMPARE(doubled.devicePixelRatio(), 2.0);
        QCOMPARE(pixels(doubled), pixels(sharp));
    }

    void icon()
    {
        const QIcon own = assets::appIcon();
        std::atomic<int> firstRuns = 0;
        const assets::PicturePrefetch prefetch([&] { ++firstRuns; });
        const QIcon taken = assets::appIcon();
        QCOMPARE(taken.availableSizes(), own.availableSizes());
        for (const int side : assets::appIconSizes()) {
            QCOMPARE(pixels(taken.pixmap(QSize(side, side), 1.0)),
                     pixels(own.pixmap(QSize(side, side), 1.0)));
        }
        QCOMPARE(firstRuns.load(), 1);
    }

    // The work given first only saves time later: when it fails, the
    // pictures still come, decoded on the second thread.
    void failingFirstWork()
    {
        const QPixmap own = assets::windowPicture("quiz", 1.0);
        const assets::PicturePrefetch prefetch([] { throw std::runtime_error("no fonts"); });
        QCOMPARE(pixels(assets::windowPicture("quiz", 1.0)), pixels(own));
    }

    // Ending before anything was taken waits for the thread and leaves the
    // loaders as they were.
    void endsUntouched()
    {
        {
            const assets::PicturePrefetch prefetch;
        }
        QCOMPARE(assets::windowPicture("start", 1.0).size(), QSize(523, 257));
    }
};

QTEST_MAIN(TestPrefetch)
#include "tst_prefetch.moc"
