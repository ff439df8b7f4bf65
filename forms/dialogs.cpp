#include "dialogs.h"

#include <QMessageBox>
#include <QPushButton>

namespace forms {

namespace {

class MessageBoxes final : public Dialogs
{
public:
    bool confirm(const QString &question) override
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), question,
                        QMessageBox::Yes | QMessageBox::No);
        // Left to itself, Qt guesses whether a text is markup.
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    void message(const QString &text) override
    {
        QMessageBox box(QMessageBox::NoIcon, ApplicationTitle, text, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

    void error(const QString &text) override
    {
        // An error may quote what the player typed ("'…' is not a valid
        // integer value"): shown as it stands, never read as markup.
        QMessageBox box(QMessageBox::Critical, ApplicationTitle, text, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
};

// Not owned: whoever sets it keeps it alive until it is replaced or cleared.
Dialogs *standIn = nullptr;

} // namespace

Dialogs &dialogs()
{
    static MessageBoxes boxes;
    return standIn ? *standIn : boxes;
}

void setDialogs(Dialogs *replacement) { standIn = replacement; }

QString errorText(const QString &message)
{
    // The empty check comes first because back() needs a character. "e" (0x65) sorts after "."
    // (0x2E), "!" (0x21) before it.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

void guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &failure) {
        dialogs().error(errorText(QString::fromUtf8(failure.what())));
    } catch (...) {
        dialogs().error(errorText(QStringLiteral("Unexpected error")));
    }
}

} // namespace forms
