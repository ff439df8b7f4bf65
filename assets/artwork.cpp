#include "artwork.h"

#include "glyphs.h"
#include "iconsizes.h"

#include <QGuiApplication>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <map>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <stdexcept>
#include <vector>

namespace assets {

namespace {

std::mutex &prefetchLock()
{
    static std::mutex lock;
    return lock;
}

// A picture a PicturePrefetch decodes, taken once.
struct Prefetched
{
    std::shared_future<QImage> picture;
    // Decoded only once the first such picture is asked for.
    bool later;
};

// The pictures of the prefetch that lives now, by resource path, and what
// holds the later ones back.
struct PrefetchState
{
    std::map<QString, Prefetched> pictures; // under prefetchLock()
    std::mutex holdLock;
    std::condition_variable holdChanged;
    bool held = true;    // under holdLock
    bool ending = false; // under holdLock

    void release(bool end)
    {
        {
            const std::lock_guard<std::mutex> hold(holdLock);
            held = false;
            ending = ending || end;
        }
        holdChanged.notify_all();
    }
};

// The prefetch that lives now, if one does; its owner sets and clears this
// under prefetchLock().
PrefetchState *prefetched = nullptr;

// The decoded picture at path if a prefetch has it ready, else a null image,
// and the caller decodes it itself: the prefetch only gets the processors
// when nothing else wants them, and no one waits for it. Either way the
// prefetch is done with that picture.
QImage takePrefetched(const QString &path)
{
    const std::lock_guard<std::mutex> hold(prefetchLock());
    if (!prefetched) {
        return {};
    }
    const auto found = prefetched->pictures.find(path);
    if (found == prefetched->pictures.end()) {
        return {};
    }
    const Prefetched taken = std::move(found->second);
    prefetched->pictures.erase(found);
    if (taken.later) {
        prefetched->release(false);
    }
    if (taken.picture.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return {};
    }
    return taken.picture.get();
}

// Whether the prefetch that shared belongs to still has path to decode:
// nobody has taken it yet.
bool stillWanted(PrefetchState &shared, const QString &path)
{
    const std::lock_guard<std::mutex> hold(prefetchLock());
    return shared.pictures.count(path) != 0;
}

// Gives the calling thread only the processor time that no other thread of
// the desktop wants: the X server, the session bus and the program's main
// thread, with which start-up talks, each take a processor from it the
// moment they wake. Where the system has no such policy, it runs as before.
void yieldToEveryone()
{
#ifdef SCHED_IDLE
    sched_param idle{};
    idle.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
#endif
}

QString iconPath(int size)
{
    return QStringLiteral(":/icons/sorvel-katakana-%1.png").arg(size);
}

// The picture at path, from decoded when that holds it.
QPixmap loadPixmap(const QString &path, const QString &name, qreal ratio, QImage decoded = {})
{
    QPixmap pixmap = decoded.isNull() ? QPixmap(path) : QPixmap::fromImage(std::move(decoded));
    if (pixmap.isNull()) {
        throw std::runtime_error("Resource " + name.toStdString() + " not found");
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

bool wantsDouble(qreal devicePixelRatio)
{
    return devicePixelRatio > 1;
}

} // namespace

bool windowPictureReady(const QString &name)
{
    const std::lock_guard<std::mutex> hold(prefetchLock());
    if (!prefetched) {
        return true;
    }
    const auto found =
        prefetched->pictures.find(QStringLiteral(":/artwork/") + name + QStringLiteral(".png"));
    if (found == prefetched->pictures.end()) {
        return true;
    }
    if (found->second.later) {
        prefetched->release(false);
    }
    return found->second.picture.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

QPixmap windowPicture(const QString &name, qreal devicePixelRatio)
{
    const QString suffix =
        wantsDouble(devicePixelRatio) ? QStringLiteral("@2x.png") : QStringLiteral(".png");
    if (name.contains(QLatin1Char('@'))) {
        throw std::runtime_error("Resource " + name.toStdString() + " not found");
    }
    // A prefetch holds the pictures at ratio 1; taken either way, so that one
    // not wanted is not kept.
    QImage decoded = takePrefetched(QStringLiteral(":/artwork/") + name + QStringLiteral(".png"));
    if (wantsDouble(devicePixelRatio)) {
        decoded = QImage();
    }
    return loadPixmap(QStringLiteral(":/artwork/") + name + suffix, name,
                      wantsDouble(devicePixelRatio) ? 2 : 1, std::move(decoded));
}

QPixmap windowPicture(const QString &name)
{
    return windowPicture(name, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QPixmap glyphPixmap(const QString &reading, qreal devicePixelRatio)
{
    if (!wantsDouble(devicePixelRatio)) {
        return QPixmap::fromImage(loadGlyph(reading));
    }
    if (reading.contains(QLatin1Char('@'))) {
        throw std::runtime_error("Resource " + reading.toStdString() + " not found");
    }
    return loadPixmap(QStringLiteral(":/glyphs/") + reading + QStringLiteral("@2x.png"), reading,
                      2);
}

QList<int> windowIconSizes()
{
    return QList<int>(WindowIconSizes.begin(), WindowIconSizes.end());
}

QIcon windowIcon()
{
    QIcon icon;
    for (const int size : windowIconSizes()) {
        QImage decoded = takePrefetched(iconPath(size));
        if (decoded.isNull()) {
            icon.addFile(iconPath(size), QSize(size, size));
        } else {
            icon.addPixmap(QPixmap::fromImage(std::move(decoded)));
        }
    }
    return icon;
}

struct PicturePrefetch::State
{
    PrefetchState shared;
    std::future<void> thread;
};

PicturePrefetch::PicturePrefetch(std::function<void()> first) : state_(std::make_unique<State>())
{
    // Qt takes the first thread that uses it for the program's main thread.
    // Decoding uses it, and the thread below may get there before this one
    // makes the application object: this thread comes first.
    QThread::currentThread();
    // At once, what the start window's first frame needs: the icon and its
    // picture. The other windows are made after that frame; their pictures
    // wait until the first of them is asked for, and so leave the
    // processors to the first frame meanwhile.
    std::vector<std::pair<QString, bool>> paths;
    for (const int size : windowIconSizes()) {
        paths.emplace_back(iconPath(size), false);
    }
    for (const char *name : {"start", "quiz", "about-frame", "about-banner", "results", "help"}) {
        paths.emplace_back(QStringLiteral(":/artwork/%1.png").arg(QLatin1String(name)),
                           std::strcmp(name, "start") != 0);
    }
    struct Work
    {
        QString path;
        bool later;
        std::promise<QImage> picture;
    };
    std::vector<Work> work;
    for (const auto &[path, later] : paths) {
        work.push_back({path, later, std::promise<QImage>()});
        state_->shared.pictures[path] = {work.back().picture.get_future().share(), later};
    }
    PrefetchState &shared = state_->shared;
    state_->thread = std::async(std::launch::async, [first = std::move(first),
                                                     work = std::move(work), &shared]() mutable {
        yieldToEveryone();
        try {
            if (first) {
                first();
            }
        } catch (...) {
            // Work done ahead of time only saves time; without it the
            // program does the same later.
        }
        for (Work &next : work) {
            if (next.later) {
                std::unique_lock<std::mutex> hold(shared.holdLock);
                shared.holdChanged.wait(hold, [&] { return !shared.held; });
                if (shared.ending) {
                    // Nobody takes it any more.
                    next.picture.set_value(QImage());
                    continue;
                }
            }
            // A window that came first decoded it itself.
            next.picture.set_value(stillWanted(shared, next.path) ? QImage(next.path) : QImage());
        }
    });
    const std::lock_guard<std::mutex> hold(prefetchLock());
    prefetched = &state_->shared;
}

PicturePrefetch::~PicturePrefetch()
{
    {
        const std::lock_guard<std::mutex> hold(prefetchLock());
        if (prefetched == &state_->shared) {
            prefetched = nullptr;
        }
    }
    state_->shared.release(true);
    state_->thread.wait();
}

} // namespace assets
