#include "desktopservices.h"

#include "allwindows.h"
#include "browser.h"
#include "environment.h"
#include "handover.h"
#include "launchfeedback.h"
#include "messagebox.h"
#include "startwindow.h"

#include <QCoreApplication>

namespace sorvel {

void DesktopServices::firstShowing()
{
    nameLaunchOnWindow(launchId(), Form3);
}

void DesktopServices::firstFrameShown()
{
    // The launcher that started the program stops showing that it starts.
    endLaunchFeedback(launchId(), Form3);
    // A window of its own, made and described to the window system: before
    // the start window's first frame, it held that frame back.
    askBoxFrame();
}

bool DesktopServices::confirm(const QString &question)
{
    // Each box runs an event loop of its own, over the windows the handler
    // that asks meant to leave on screen.
    const NestedEventLoop loop;
    return confirmBox(question);
}

void DesktopServices::message(const QString &text)
{
    const NestedEventLoop loop;
    messageBox(text);
}

void DesktopServices::error(const QString &text)
{
    const NestedEventLoop loop;
    errorBox(text);
}

void DesktopServices::openUrl(const QUrl &url)
{
    openInBrowser(url);
}

void DesktopServices::terminate()
{
    // Only the event loop ends. QCoreApplication::quit() would first ask
    // every window still on screen to close, and the quiz window would ask
    // its own question after the player had confirmed quitting.
    QCoreApplication::exit(0);
}

} // namespace sorvel
