#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace forms {

// The application title: the caption of every plain and error box.
inline const QString ApplicationTitle = QStringLiteral("Sorvel-Katakana");

// The program's message boxes, behind one interface so that tests can answer
// them without a nested event loop. Every box is modal and centred on the
// screen.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // "Confirm" with a question icon, Yes (the default) and No. Escape, or
    // closing the box without an answer, counts as No.
    virtual bool confirm(const QString &question) = 0;
    // The application title, the message, one OK.
    virtual void message(const QString &text) = 0;
    // The application title, the error icon, the message, one OK.
    virtual void error(const QString &text) = 0;
};

Dialogs &dialogs();
// Puts a stand-in in place of the real boxes; nullptr brings them back.
void setDialogs(Dialogs *standIn);

// The text the error box shows for a failure: a full stop is added when the
// message's last character sorts after ".", so "…value" gains one and
// "…occured." or "…!" do not.
QString errorText(const QString &message);

// Runs one event handler's body. Qt lets no exception pass through its own
// frames, so every handler ends here: a failure goes to the error box and the
// program carries on.
void guarded(const std::function<void()> &handler);

} // namespace forms
