#include "artwork.h"

#include <QGuiApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <sched.h>
#include <thread>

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

public:
    // What Qt said while the application object was made after a prefetch.
    QStringList warningsAtStart;

private slots:
    // Start-up makes the prefetch before the application object, and its
    // thread may start decoding before the main thread gets there: Qt still
    // takes the main thread for its main thread.
    void madeBeforeTheApplication()
    {
        for (const QString &warning : std::as_const(warningsAtStart)) {
            QVERIFY2(!warning.contains(QLatin1String("thread")), qPrintable(warning));
        }
        QCOMPARE(QCoreApplication::instance()->thread(), QThread::currentThread());
    }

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
        QTRY_VERIFY(assets::windowPictureReady(name));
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

    // Asking whether a held-back picture is ready lets it be decoded, and
    // never waits: start-up asks at each turn of its event loop.
    void readyWithoutWaiting()
    {
        QVERIFY(assets::windowPictureReady("help"));
        const assets::PicturePrefetch prefetch;
        QVERIFY(assets::windowPictureReady("no such picture"));
        QTRY_VERIFY(assets::windowPictureReady("help"));
        QCOMPARE(pixels(assets::windowPicture("help", 1.0)),
                 pixels(QPixmap(QStringLiteral(":/artwork/help.png"))));
        // Taken: the window would decode it itself, at once.
        QVERIFY(assets::windowPictureReady("help"));
    }

    void icon()
    {
        const QIcon own = assets::windowIcon();
        std::atomic<int> firstRuns = 0;
        std::atomic<int> policy = -1;
        const assets::PicturePrefetch prefetch([&] {
            ++firstRuns;
            policy = sched_getscheduler(0);
        });
        // The icon's sizes are decoded before the start window's picture.
        QTRY_VERIFY(assets::windowPictureReady("start"));
        const QIcon taken = assets::windowIcon();
        QCOMPARE(taken.availableSizes(), own.availableSizes());
        for (const int side : assets::windowIconSizes()) {
            QCOMPARE(pixels(taken.pixmap(QSize(side, side), 1.0)),
                     pixels(own.pixmap(QSize(side, side), 1.0)));
        }
        QCOMPARE(firstRuns.load(), 1);
        // The thread takes only the time that nothing else wants.
        QCOMPARE(policy.load(), SCHED_IDLE);
    }

    // Nobody waits for the thread: what is asked for before it is decoded,
    // the one who asks decodes, however long the thread is kept from running.
    void nobodyWaits()
    {
        const QPixmap own = assets::windowPicture("start", 1.0);
        const QIcon ownIcon = assets::windowIcon();
        std::promise<void> go;
        std::atomic<bool> stuck = false;
        {
            const assets::PicturePrefetch prefetch([&, goes = go.get_future().share()] {
                stuck = true;
                goes.wait_for(std::chrono::seconds(10));
                stuck = false;
            });
            QTRY_VERIFY(stuck);
            QVERIFY(!assets::windowPictureReady("start"));
            const QPixmap taken = assets::windowPicture("start", 1.0);
            const QIcon takenIcon = assets::windowIcon();
            QVERIFY(stuck);
            QCOMPARE(pixels(taken), pixels(own));
            for (const int side : assets::windowIconSizes()) {
                QCOMPARE(pixels(takenIcon.pixmap(QSize(side, side), 1.0)),
                         pixels(ownIcon.pixmap(QSize(side, side), 1.0)));
            }
            // Taken: the thread leaves it, and it is not held for anyone.
            QVERIFY(assets::windowPictureReady("start"));
            go.set_value();
        }
        QCOMPARE(pixels(assets::windowPicture("start", 1.0)), pixels(own));
    }

    // The work given first only saves time later: when it fails, the
    // pictures still come, decoded on the second thread.
    void failingFirstWork()
    {
        const QPixmap own = assets::windowPicture("quiz", 1.0);
        const assets::PicturePrefetch prefetch([] { throw std::runtime_error("no fonts"); });
        QTRY_VERIFY(assets::windowPictureReady("quiz"));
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

namespace {
QStringList warnings;
}

int main(int argc, char **argv)
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg && type != QtInfoMsg) {
            warnings << text;
        }
    });
    std::optional<assets::PicturePrefetch> early(std::in_place);
    // The second thread decodes meanwhile, as it may while a busy machine
    // keeps the main thread waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QGuiApplication app(argc, argv);
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi); // as QTEST_MAIN does
    early.reset();
    qInstallMessageHandler(nullptr);
    TestPrefetch test;
    test.warningsAtStart = warnings;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_prefetch.moc"
