#pragma once

#include <QString>
#include <functional>

class QUrl;

namespace sorvel {

// What the windows ask of the desktop: the message boxes, the browser and
// the program's end. One object, owned by sorvel::Windows and handed to every
// window, so that tests replace all of it in one place and answer the boxes
// without a nested event loop.
class Services
{
public:
    virtual ~Services() = default;
    // "Confirm" with a question icon, Yes (the default) and No. Escape, or
    // closing the box without an answer, counts as No. Modal, centred on the
    // screen, like every box below.
    virtual bool confirm(const QString &question) = 0;
    // The application title, the message, one OK.
    virtual void message(const QString &text) = 0;
    // The application title, the error icon, the message, one OK.
    virtual void error(const QString &text) = 0;
    // Hands an address to the desktop's browser.
    virtual void openUrl(const QUrl &url) = 0;
    // Ends the program: the event loop stops, and no other window's close
    // handler runs.
    virtual void terminate() = 0;
    // The start window is about to be shown for the first time: what the
    // window system must know of it before it maps is told now.
    virtual void firstShowing() {}
    // The start window's first frame is on screen: what the services make
    // ready for later goes out now, where it cannot hold that frame back.
    virtual void firstFrameShown() {}
};

// The text the error box shows for a failure: a full stop is added when the
// message's last character sorts after ".", so "…value" gains one and
// "…occured." or "…!" do not.
QString errorText(const QString &message);

// Runs one event handler's body. Qt lets no exception pass through its own
// frames, so every handler ends here: a failure goes to the error box and the
// program carries on. The window hand-overs it makes take effect as it
// returns (sorvel::HandOverScope). Before the body, it runs what
// setBeforeHandlers() last set, if anything, unless the handler reaches only
// windows that are surely made: its own, and those made before it.
enum class Reach { AnyWindow, MadeWindows };
void guarded(Services &services, const std::function<void()> &handler,
             Reach reach = Reach::AnyWindow);

// Sets what runs before every handler that may reach another window, or
// nothing. Start-up makes the windows not yet needed while the player may
// already type; a handler that comes first has them made at once. Where
// that cannot be done now, it returns false, and the handler is refused.
void setBeforeHandlers(std::function<bool()> prepare);

} // namespace sorvel
