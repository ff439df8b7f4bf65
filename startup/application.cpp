#include "application.h"

#include "artwork.h"
#include "environment.h"
#include "fonts.h"
#include "program.h"
#include "random.h"
#include "warmup.h"
#include "windowfaces.h"

#include <QApplication>

namespace sorvel {

int runProgram(int argc, char **argv)
{
    // Before the threads below start, which read the environment too.
    prepareEnvironment();
    // The fonts' configuration is read on a thread of its own while Qt
    // connects to the display; the main thread waits for it before anything
    // lists a font (below).
    const FontConfigurationReading fontConfiguration;
    // The pictures are decoded on a second thread, on processor time nothing
    // else wants, while the windows are made; a picture not decoded yet when
    // its window is made, the window decodes itself.
    assets::PicturePrefetch prefetch({}, Windows::pictureOrder());
    QApplication app(argc, argv);
    // The window pictures are decoded for the screens Qt has found.
    prefetch.useScreens(app.devicePixelRatio());
    // Before anything lists or loads a font (the desktop's fonts are known
    // now): the warm-up below lists them.
    offerWindowFaces();
    const ApplicationWarmUp warmUp;
    QApplication::setApplicationName(QStringLiteral("sorvel-katakana"));
    QApplication::setApplicationVersion(QStringLiteral(SORVEL_VERSION));
    // Lets Wayland and X11 shells match the windows to the menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(SORVEL_APP_ID));
    // Hiding or closing any window but the start window never ends the
    // program: the start window's confirmed close quits explicitly.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(assets::windowIcon());

    quiz::MersenneRandom random(quiz::clockSeed());
    const std::unique_ptr<Windows> windows = Windows::startUp(random);
    return QApplication::exec();
}

} // namespace sorvel
