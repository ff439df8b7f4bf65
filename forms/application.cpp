#include "application.h"

#include "artwork.h"
#include "fonts.h"
#include "program.h"
#include "random.h"

#include <QApplication>

namespace forms {

namespace {

// The windows hand over to each other by position: the quiz window comes up
// exactly where the start window stood. Wayland lets no program place its
// windows, so where the session also offers X11, the program runs through it.
void preferX11UnderWayland()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        return;
    }
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" && qEnvironmentVariableIsSet("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

// Under GNOME (and wherever else Qt's GTK platform theme is chosen), Qt
// loads GTK for the theme, and GTK registers an application of its own on
// the accessibility bus beside Qt's: a screen reader would list the program
// twice, once empty. GTK leaves its bridge unstarted with NO_AT_BRIDGE=1 in
// the environment while the application object is made; afterwards it goes
// again, so that a browser opened from the about window is heard as usual.
class NoGtkAccessibilityBridge
{
public:
    NoGtkAccessibilityBridge() : wasSet_(qEnvironmentVariableIsSet(Name))
    {
        if (!wasSet_) {
            qputenv(Name, "1");
        }
    }
    void restore() const
    {
        if (!wasSet_) {
            qunsetenv(Name);
        }
    }

private:
    static constexpr const char *Name = "NO_AT_BRIDGE";
    bool wasSet_;
};

} // namespace

int runProgram(int argc, char **argv)
{
    preferX11UnderWayland();
    // Set before the second thread below starts, which reads the
    // environment too.
    const NoGtkAccessibilityBridge noGtkBridge;
    // The fonts' configuration and the pictures are read on a second thread
    // while Qt connects to the display and the windows are made; each
    // window's picture is there before the window needs it.
    const assets::PicturePrefetch prefetch(loadFontConfiguration);
    QApplication app(argc, argv);
    noGtkBridge.restore();
    QApplication::setApplicationName(QStringLiteral("sorvel-katakana"));
    QApplication::setApplicationVersion(QStringLiteral(SORVEL_VERSION));
    // Lets Wayland and X11 shells match the windows to the menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(SORVEL_APP_ID));
    // Hiding or closing any window but the start window never ends the
    // program: the start window's confirmed close quits explicitly.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(assets::appIcon());

    quiz::MersenneRandom random(quiz::clockSeed());
    const std::unique_ptr<Windows> windows = Windows::startUp(random);
    return QApplication::exec();
}

} // namespace forms
