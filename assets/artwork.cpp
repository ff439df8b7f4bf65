#include "artwork.h"

#include "glyphs.h"

#include <QGuiApplication>
#include <stdexcept>

namespace assets {

namespace {

QPixmap loadPixmap(const QString &path, const QString &name, qreal ratio)
{
    QPixmap pixmap(path);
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
    return loadPixmap(QStringLiteral(":/artwork/") + name + suffix, name,
                      wantsDouble(devicePixelRatio) ? 2 : 1);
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
    return {16, 32, 48, 64, 128, 256};
}

QIcon appIcon()
{
    QIcon icon;
    for (const int size : appIconSizes()) {
        icon.addFile(QStringLiteral(":/icons/sorvel-katakana-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace assets
