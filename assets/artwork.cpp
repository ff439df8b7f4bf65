#include "artwork.h"

#include "glyphs.h"
#include "iconsizes.h"

#include <QGuiApplication>
#include <future>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace assets {

namespace {

std::mutex &prefetchLock()
{
    static std::mutex lock;
    return lock;
}

// The pictures a PicturePrefetch decodes, by resource path, each taken once.
using PictureMap = std::map<QString, std::shared_future<QImage>>;

// The pictures of the prefetch that lives now, if one does; its owner sets
// and clears this under prefetchLock().
PictureMap *prefetched = nullptr;

// The decoded picture at path if a prefetch holds it, else a null image.
QImage takePrefetched(const QString &path)
{
    std::shared_future<QImage> picture;
    {
        const std::lock_guard<std::mutex> hold(prefetchLock());
        if (!prefetched) {
            return {};
        }
        const auto found = prefetched->find(path);
        if (found == prefetched->end()) {
            return {};
        }
        picture = found->second;
        prefetched->erase(found);
    }
    return picture.get();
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

QList<int> appIconSizes()
{
    return QList<int>(IconSizes.begin(), IconSizes.end());
}

QIcon appIcon()
{
    QIcon icon;
    for (const int size : appIconSizes()) {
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
    PictureMap pictures;
    std::future<void> thread;
};

PicturePrefetch::PicturePrefetch(std::function<void()> first) : state_(std::make_unique<State>())
{
    QStringList paths;
    for (const int size : appIconSizes()) {
        paths << iconPath(size);
    }
    for (const char *name : {"start", "quiz", "about-frame", "about-banner", "results", "help"}) {
        paths << QStringLiteral(":/artwork/%1.png").arg(QLatin1String(name));
    }
    std::vector<std::pair<QString, std::promise<QImage>>> work;
    for (const QString &path : paths) {
        work.emplace_back(path, std::promise<QImage>());
        state_->pictures[path] = work.back().second.get_future().share();
    }
    state_->thread = std::async(std::launch::async,
                                [first = std::move(first), work = std::move(work)]() mutable {
                                    try {
                                        if (first) {
                                            first();
                                        }
                                    } catch (...) {
                                        // Work done ahead of time only saves time; without it the
                                        // program does the same later.
                                    }
                                    for (auto &[path, picture] : work) {
                                        picture.set_value(QImage(path));
                                    }
                                });
    const std::lock_guard<std::mutex> hold(prefetchLock());
    prefetched = &state_->pictures;
}

PicturePrefetch::~PicturePrefetch()
{
    {
        const std::lock_guard<std::mutex> hold(prefetchLock());
        if (prefetched == &state_->pictures) {
            prefetched = nullptr;
        }
    }
    state_->thread.wait();
}

} // namespace assets
