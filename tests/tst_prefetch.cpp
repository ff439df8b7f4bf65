#include "artwork.h"

#include <QFile>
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

    // Whether the prefetch says it has decoded the pictures, before long:
    // its thread runs only on processor time nobody else wants, which a busy
    // machine may not give it for seconds.
    static bool waitUntilDecoded(std::initializer_list<assets::WindowPicture> pictures)
    {
        QObject asks;
        bool decoded = false;
        return assets::requestWindowPictures(pictures, &asks, [&] { decoded = true; }) ||
               QTest::qWaitFor([&] { return decoded; }, IdleThreadPatienceMs);
    }
    static constexpr int IdleThreadPatienceMs = 60000;

    // Takes the window pictures out of the resources while it lives: then
    // only a prefetch can give one.
    struct PicturesAway
    {
        PicturesAway() { Q_CLEANUP_RESOURCE(artwork); }
        ~PicturesAway() { Q_INIT_RESOURCE(artwork); }
        PicturesAway(const PicturesAway &) = delete;
        PicturesAway &operator=(const PicturesAway &) = delete;
    };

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
        QTest::addColumn<assets::WindowPicture>("picture");
        for (const assets::WindowPicture picture : assets::WindowPictures) {
            QTest::newRow(qPrintable(assets::windowPictureName(picture))) << picture;
        }
    }
    void windowPictures()
    {
        QFETCH(assets::WindowPicture, picture);
        const QPixmap own = assets::windowPicture(picture, 1.0);
        const QPixmap sharp = assets::windowPicture(picture, 2.0);
        const assets::PicturePrefetch prefetch;
        QVERIFY(waitUntilDecoded({picture}));
        const QPixmap taken = assets::windowPicture(picture, 1.0);
        QCOMPARE(taken.devicePixelRatio(), own.devicePixelRatio());
        QCOMPARE(pixels(taken), pixels(own));
        // Taken once: the next one is decoded as without a prefetch.
        QCOMPARE(pixels(assets::windowPicture(picture, 1.0)), pixels(own));
        QCOMPARE(pixels(assets::windowPicture(picture, 2.0)), pixels(sharp));
    }

    // Each picture comes decoded for the ratio of the screens, whether the
    // prefetch was told it as the application object found them, or learns
    // it only when the picture is requested (the start window's picture,
    // decoded at once, is then decoded again): the window that asks for it
    // then decodes nothing.
    void decodedForTheScreens_data()
    {
        QTest::addColumn<assets::WindowPicture>("picture");
        QTest::addColumn<bool>("told");
        for (const assets::WindowPicture picture : assets::WindowPictures) {
            const QString name = assets::windowPictureName(picture);
            QTest::addRow("%s, told", qPrintable(name)) << picture << true;
            QTest::addRow("%s, requested", qPrintable(name)) << picture << false;
        }
    }
    void decodedForTheScreens()
    {
        QFETCH(assets::WindowPicture, picture);
        QFETCH(bool, told);
        const qreal ratio = qGuiApp->devicePixelRatio();
        QCOMPARE(ratio, qEnvironmentVariable("SORVEL_TEST_DPR", "1").toDouble());
        const QImage own = pixels(assets::windowPicture(picture));
        assets::PicturePrefetch prefetch;
        if (told) {
            prefetch.useScreens(ratio);
        }
        QVERIFY(waitUntilDecoded({picture}));
        QPixmap taken;
        {
            const PicturesAway away;
            QVERIFY(!QFile::exists(QStringLiteral(":/artwork/start.png")));
            taken = assets::windowPicture(picture);
        }
        QCOMPARE(taken.devicePixelRatio(), ratio > 1 ? 2.0 : 1.0);
        QCOMPARE(pixels(taken), own);
    }

    // Requesting pictures lets the held-back ones be decoded and never
    // waits: the thread says when they are decoded, on the main thread, to
    // whoever still asks then.
    void toldWhenDecoded()
    {
        QObject asks;
        bool called = false;
        QVERIFY(assets::requestWindowPictures({assets::WindowPicture::Help}, &asks,
                                              [&] { called = true; }));
        const assets::PicturePrefetch prefetch;
        bool gone = false;
        {
            QObject leaves;
            QVERIFY(!assets::requestWindowPictures({assets::WindowPicture::Help}, &leaves,
                                                   [&] { gone = true; }));
        }
        QVERIFY(!assets::requestWindowPictures(
            {assets::WindowPicture::AboutFrame, assets::WindowPicture::Help}, &asks, [&] {
                QVERIFY(QThread::currentThread() == qApp->thread());
                called = true;
            }));
        QVERIFY(!called);
        // The thread runs only on processor time nothing else wants: on a
        // machine busy with other work that can take seconds.
        QTRY_VERIFY_WITH_TIMEOUT(called, IdleThreadPatienceMs);
        QVERIFY(!gone);
        QCOMPARE(pixels(assets::windowPicture(assets::WindowPicture::Help, 1.0)),
                 pixels(QPixmap(QStringLiteral(":/artwork/help.png"))));
        // Taken: the window would decode it itself, at once.
        QVERIFY(assets::requestWindowPictures({assets::WindowPicture::Help}, &asks, [] {}));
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
        QVERIFY(waitUntilDecoded({assets::WindowPicture::Start}));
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
        const QPixmap own = assets::windowPicture(assets::WindowPicture::Start, 1.0);
        const QIcon ownIcon = assets::windowIcon();
        std::promise<void> go;
        std::atomic<bool> stuck = false;
        {
            const assets::PicturePrefetch prefetch([&, goes = go.get_future().share()] {
                stuck = true;
                goes.wait_for(std::chrono::seconds(10));
                stuck = false;
            });
            QTRY_VERIFY_WITH_TIMEOUT(stuck, IdleThreadPatienceMs);
            QObject asks;
            QVERIFY(!assets::requestWindowPictures({assets::WindowPicture::Start}, &asks, [] {}));
            const QPixmap taken = assets::windowPicture(assets::WindowPicture::Start, 1.0);
            const QIcon takenIcon = assets::windowIcon();
            QVERIFY(stuck);
            QCOMPARE(pixels(taken), pixels(own));
            for (const int side : assets::windowIconSizes()) {
                QCOMPARE(pixels(takenIcon.pixmap(QSize(side, side), 1.0)),
                         pixels(ownIcon.pixmap(QSize(side, side), 1.0)));
            }
            // Taken: the thread leaves it, and it is not held for anyone.
            QVERIFY(assets::requestWindowPictures({assets::WindowPicture::Start}, &asks, [] {}));
            go.set_value();
        }
        QCOMPARE(pixels(assets::windowPicture(assets::WindowPicture::Start, 1.0)), pixels(own));
    }

    // The work given first only saves time later: when it fails, the
    // pictures still come, decoded on the second thread.
    void failingFirstWork()
    {
        const QPixmap own = assets::windowPicture(assets::WindowPicture::Quiz, 1.0);
        const assets::PicturePrefetch prefetch([] { throw std::runtime_error("no fonts"); });
        QVERIFY(waitUntilDecoded({assets::WindowPicture::Quiz}));
        QCOMPARE(pixels(assets::windowPicture(assets::WindowPicture::Quiz, 1.0)), pixels(own));
    }

    // Ending before anything was taken waits for the thread and leaves the
    // loaders as they were.
    void endsUntouched()
    {
        {
            const assets::PicturePrefetch prefetch;
        }
        QCOMPARE(assets::windowPicture(assets::WindowPicture::Start, 1.0).size(), QSize(523, 257));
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
