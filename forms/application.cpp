#include "application.h"

#include "program.h"
#include "random.h"

#include <QApplication>

namespace forms {

int runProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sorvel-katakana"));
    QApplication::setApplicationVersion(QStringLiteral(SORVEL_VERSION));
    // Lets Wayland and X11 shells match the windows to the menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(SORVEL_APP_ID));
    // Hiding or closing any window but the start window never ends the
    // program: the start window's confirmed close quits explicitly.
    QApplication::setQuitOnLastWindowClosed(false);

    quiz::MersenneRandom random(quiz::clockSeed());
    Windows windows(random);
    windows.showMainWindow();
    return QApplication::exec();
}

} // namespace forms
