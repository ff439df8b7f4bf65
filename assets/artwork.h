#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <functional>
#include <memory>

namespace assets {

// The picture a window stands on, by name: "start", "quiz", "results", "help",
// "about-frame" or "about-banner". Above a device pixel ratio of 1 it is the
// drawing at twice the pixels, marked with ratio 2, so it stays sharp at 200
// per cent; either way its deviceIndependentSize() is the window's layout size
// (523 × 257 for "start"). Any other name throws std::runtime_error with the
// text "Resource NAME not found".
QPixmap windowPicture(const QString &name, qreal devicePixelRatio);

// The same, for the highest device pixel ratio of the screens attached now.
QPixmap windowPicture(const QString &name);

// Whether windowPicture(name) would come without decoding it: a prefetch has
// it ready, or has none to give. Asking lets the pictures held back be
// decoded.
bool windowPictureReady(const QString &name);

// A katakana picture for showing on screen: the 8-bit picture that
// loadGlyph() gives at ratio 1, the smooth drawing at twice the pixels above.
// Names and errors as loadGlyph().
QPixmap glyphPixmap(const QString &reading, qreal devicePixelRatio);

// The windows' icon: the green K at each of windowIconSizes().
QIcon windowIcon();

// The sizes in pixels that windowIcon() holds, smallest first: the ones a
// window manager draws a running window's icon at. Qt sends every size with
// each new window. The build installs these and larger ones into the
// desktop's icon theme, for menus and docks.
QList<int> windowIconSizes();

// While one of these lives, a thread of its own first runs the work it is
// given, then decodes the icon's pictures and every window picture at a
// device pixel ratio of 1, in the order start-up asks for them. windowIcon() and
// windowPicture() take each decoded picture from it once, instead of decoding
// it again, so the decoding overlaps the rest of start-up. The icon and the
// start window's picture come first; the other windows' pictures wait until
// one of them is asked for, so that they leave the processors to the start
// window's first frame. The thread runs only on processor time that nothing
// else wants, and nobody waits for it: a picture asked for before it is
// decoded is decoded by the one who asks, and the thread skips it. It may be
// made before the application object: it reads only the embedded pictures.
// One at a time; its end waits for the thread, and pictures still held back
// are then not decoded.
class PicturePrefetch
{
public:
    explicit PicturePrefetch(std::function<void()> first = {});
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch &) = delete;
    PicturePrefetch &operator=(const PicturePrefetch &) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace assets
