#include "services.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
#include <exception>

namespace forms {

bool DesktopServices::confirm(const QString &question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), question,
                    QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void DesktopServices::message(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void DesktopServices::error(const QString &text)
{
    // An error may quote what the player typed ("'…' is not a valid
    // integer value"): shown as it stands, never read as markup.
    QMessageBox box(QMessageBox::Critical, ApplicationTitle, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void DesktopServices::openUrl(const QUrl &url)
{
    // If no browser can be started there is nothing useful to tell the
    // player; the about window simply stays as it is.
    QDesktopServices::openUrl(url);
}

void DesktopServices::terminate()
{
    // Only the event loop ends. QCoreApplication::quit() would first ask
    // every window still on screen to close, and the quiz window would ask
    // its own question after the player had confirmed quitting.
    QCoreApplication::exit(0);
}

QString errorText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

void guarded(Services &services, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &failure) {
        services.error(errorText(QString::fromUtf8(failure.what())));
    } catch (...) {
        services.error(errorText(QStringLiteral("Unexpected error")));
    }
}

} // namespace forms
