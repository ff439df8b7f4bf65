/*
 * Checks the pixel format once, then fills a new image pixel by pixel, dividing alpha back out of
 * the colour channels and keeping alpha itself.
 */
#include "straightalpha.h"

#include <algorithm>
#include <stdexcept>

namespace artgen {

namespace {

int unpremultiplied(int channel, int alpha)
{
    // Adding alpha, half the divisor, rounds to nearest: channel 1 at alpha 2 gives 512 / 4 = 128.
    // A channel above alpha is capped at 255.
    return std::min(255, (2 * channel * 255 + alpha) / (2 * alpha));
}

} // namespace

QImage straightAlpha(const QImage &premultiplied)
{
    if (premultiplied.format() != QImage::Format_ARGB32_Premultiplied) {
        throw std::invalid_argument("straightAlpha needs a premultiplied ARGB32 picture");
    }
    QImage result(premultiplied.size(), QImage::Format_ARGB32);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(premultiplied.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            // Must come before the calls below, which divide by alpha.
            if (alpha == 0) {
                out[x] = 0;
                continue;
            }
            out[x] =
                qRgba(unpremultiplied(qRed(in[x]), alpha), unpremultiplied(qGreen(in[x]), alpha),
                      unpremultiplied(qBlue(in[x]), alpha), alpha);
        }
    }
    return result;
}

} // namespace artgen
