#include "browser.h"

#include "environment.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace sorvel {

void openInBrowser(const QUrl &url)
{
    // If no browser can be started there is nothing useful to tell the
    // player; the about window simply stays as it is. The desktop's opener
    // gets the environment the program was started with: what the program
    // set for itself (the X11 platform under Wayland, no GTK accessibility
    // bridge) is not meant for the browser.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        QDesktopServices::openUrl(url);
        return;
    }
    QProcess browser;
    browser.setProgram(opener);
    browser.setArguments({url.toString(QUrl::FullyEncoded)});
    browser.setProcessEnvironment(startEnvironment());
    browser.setStandardInputFile(QProcess::nullDevice());
    browser.startDetached();
}

} // namespace sorvel
