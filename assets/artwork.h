#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QObject;

namespace assets {

// The pictures the windows stand on, in the order start-up makes the windows:
// each window names its pictures by these, and so does start-up, which makes
// a window once its pictures are decoded. Each is drawn twice, at its layout
// size and at twice the pixels. A value outside these (only a cast makes one)
// names no picture: the functions below throw std::logic_error for it.
enum class WindowPicture { Start, Quiz, AboutFrame, AboutBanner, Results, Help };

// Every window picture, in that order.
inline constexpr std::array WindowPictures{WindowPicture::Start,      WindowPicture::Quiz,
                                           WindowPicture::AboutFrame, WindowPicture::AboutBanner,
                                           WindowPicture::Results,    WindowPicture::Help};

// The picture's name, as its file is named: "start", "about-frame"…
QString windowPictureName(WindowPicture picture);

// The picture a window stands on. Above a device pixel ratio of 1 it is the
// drawing at twice the pixels, marked with ratio 2, so it stays sharp at 200
// per cent; either way its deviceIndependentSize() is the window's layout size
// (523 × 257 for the start window's).
QPixmap windowPicture(WindowPicture picture, qreal devicePixelRatio);

// The same, for the highest device pixel ratio of the screens attached now.
QPixmap windowPicture(WindowPicture picture);

// Whether windowPicture(picture) would come without decoding any of these
// pictures: a prefetch has them ready at the ratio of the screens attached
// now, or has none to give. If not, the prefetch is let decode them, as they
// are wanted soon (it holds back all but the start window's until then), and
// once it has, decoded calls back on the main thread, unless context is gone
// by then. For the main thread only.
bool requestWindowPictures(const std::vector<WindowPicture> &pictures, QObject *context,
                           std::function<void()> decoded);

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
// given, then decodes the icon's pictures and the window pictures, in the
// order given: the order in which start-up makes the windows. windowIcon() and windowPicture() take
// each decoded picture from it once, instead of decoding it again, so the decoding overlaps the
// rest of start-up. The icon and the start window's picture come first; the other windows' pictures
// wait until one of them is requested, so that they leave the processors to the start window's
// first frame. The first of the order is the first window's picture. The window pictures are
// decoded for the device pixel ratio the screens have: until the application object has told it
// (useScreens()), for a ratio of 1; a picture decoded for another ratio than the one told, and not
// taken yet, is decoded again. The thread runs only on processor time that nothing else wants, so
// no picture waits for it: one asked for before it is decoded is decoded by the one who asks, and
// the thread skips it (a busy machine may give the thread no time at all: whoever holds work back
// for requestWindowPictures() gives up after a bound). It may be made before the application
// object: it reads only the embedded pictures. One at a time, made on the main thread; its end
// waits for the thread, and pictures still held back are then not decoded.
class PicturePrefetch
{
public:
    explicit PicturePrefetch(std::function<void()> first = {},
                             std::vector<WindowPicture> order = {WindowPictures.begin(),
                                                                 WindowPictures.end()});
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch &) = delete;
    PicturePrefetch &operator=(const PicturePrefetch &) = delete;

    // Tells the thread the highest device pixel ratio of the screens, once
    // the application object has found them.
    void useScreens(qreal devicePixelRatio);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace assets
