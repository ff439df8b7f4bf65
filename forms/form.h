#pragma once

#include "artwork.h"
#include "colours.h"
#include "disabledlook.h"
#include "frameofkind.h"
#include "services.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms {

// The five windows' common ground: a fixed client area on which controls
// stand at pixel positions over a picture, a designed first position, a
// close handler that may refuse, and an activation handler.
class Form : public QMainWindow
{
    Q_OBJECT
public:
    enum class CloseAction { Hide, None };
    enum class Frame { Titled, Borderless };

    Form(Services &services, const QString &caption, Frame frame, QSize clientSize,
         QPoint designedPosition, quiz::Rgb colour);
    ~Form() override;

    // The message boxes, the browser and the program's end, shared by all
    // five windows.
    Services &services() const { return services_; }
    // Runs one of this window's handlers under the error guard.
    void guarded(const std::function<void()> &handler, Reach reach = Reach::AnyWindow) const
    {
        forms::guarded(services_, handler, reach);
    }

    // Where the outer frame's top-left corner stands, or, while hidden, where
    // it stood or has been placed since: there it comes up when next shown.
    // In logical pixels; screenPlace() has it in the screen's own.
    QPoint place() const;
    QPoint screenPlace() const;
    // Moves the outer frame's top-left corner to p, in the screen's own
    // pixels. A hidden window is placed before the window system shows it
    // again, so that it comes up there at once.
    void setScreenPlace(QPoint p);
    // The frame the window manager puts around this window, in the screen's
    // pixels: the one around it now, or the one it had when last on screen,
    // or the one another window with the same kind of frame had or was
    // answered with (learnFrame). Empty while nobody knows.
    std::optional<QMargins> frame() const;
    // Asks the window manager which frame the windows of this kind get,
    // unless that is known or asked already. Never waits for the answer.
    void askFrame();
    // Before the window is shown: takes the window manager's answer, if it
    // has come. A window manager that has come or changed since the
    // question was asked has not answered it: then a window of the kind on
    // screen shows the frame it draws, and the question goes out again.
    void learnFrame();
    // The whole window's size, frame included, in the screen's pixels; a
    // frame nobody knows yet counts as one as large as common desktops draw.
    // larger: for a window with the same frame and a client area larger by
    // that much, in logical pixels.
    QSize outerSize(QSize larger = QSize(0, 0)) const;

    // The room this window needs on screen at its top-left corner, in the
    // screen's pixels: its own frame, or more where a larger window will be
    // placed exactly over it.
    virtual QSize screenRoom() const { return outerSize(); }
    // Runs just before the window is shown, for a window whose place
    // depends on others at that moment; placed first, it appears there at
    // once instead of coming up elsewhere and moving.
    virtual void placeBeforeShowing() {}

    // Makes this the program's active form and runs its activation handler,
    // unless it is the active form already: a window the program shows, as
    // it is shown (forms::show); one the player or the window manager
    // activates, as it becomes active.
    void becomeActiveForm();
    // Gone, or about to go: its next activation runs the handler again.
    void leaveActiveForm();

    // Hiding, keeps where the window stood and the frame it had.
    void setVisible(bool visible) override;
    // Keeps them for a window that is to go: a window shown in its place
    // meanwhile learns the frame of its kind from it.
    void rememberPlace();

    // A disabled window takes no input, and Qt takes the keyboard focus off
    // its controls; enabled again, the window gives it back to the control
    // that had it, as a player at the keyboard expects.
    void setFormEnabled(bool enabled);

    // The client area the controls stand on (below the menu bar, if any).
    QWidget *client() const { return client_; }

protected:
    // Runs for every close request; set action to None to refuse it. A
    // handler that throws refuses too.
    virtual void FormClose(CloseAction &action);
    // Runs each time this window becomes the program's active window.
    virtual void FormActivate();

    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    QLabel *addPicture(assets::WindowPicture picture, QPoint at, QSize size);
    QLineEdit *addEdit(const QString &name, QRect geometry, int maxLength);
    // A push button that Enter presses too while it has the focus.
    QPushButton *addButton(const QString &name, const QString &caption, QRect geometry);

    // The start and quiz windows' menu bar: File with New (its bold default
    // item) and Exit, Help with About and Help!. No item has a shortcut.
    struct MainMenu
    {
        QAction *newItem, *exitItem, *aboutItem, *helpItem;
    };
    MainMenu addMainMenu();
    QLabel *addLabel(const QString &text, QPoint at, const QFont &font, quiz::Rgb colour);

private:
    Services &services_;
    QWidget *client_;
    Frame frameKind_;
    QPoint place_;      // in the screen's pixels
    LearntFrame frame_; // the frame it had when last on screen
    QColor colour_;
    QPointer<QWidget> focusWhileDisabled_;
    DisabledEditLook editLook_;
};

// Something a window's making needs that can be readied ahead of it, a font
// loaded or a line fitted, in a short step of start-up's own; the making
// then finds it ready. Left out, the making does it itself.
struct ReadyStep
{
    const char *name;
    std::function<void()> run;
};

// The caption of the start, quiz, results and help windows: "SORVEL-K v"
// and the version the program is built as.
QString versionCaption();

// Makes a text box refuse, silently and whole, an edit that would leave half
// a character in it. A box's length limit counts UTF-16 units, so a
// character beyond the first plane (an emoji) that does not fit whole would
// otherwise be cut in two.
void keepCharactersWhole(QLineEdit *box);

// Gives a control a new object on the accessibility bus, with the same name,
// state and description: the old object leaves its window's tree and the
// new one takes its place. For a control about to take the focus with a
// description that changed since a screen reader last read it: Orca 48
// keeps what it read of an object's description for up to two seconds (it
// forgets all it keeps every two seconds, and a description change does not
// make it forget), so the same object would be read out with the old text.
// Not for the control that has the focus.
void renewAccessible(QWidget *control);

// Sets a label's text; a label fits its text and keeps its top-left corner.
void setCaption(QLabel *label, const QString &text);
void setTextColour(QWidget *widget, quiz::Rgb colour);

QColor toQColor(quiz::Rgb colour);
// The engine's text (UTF-8) as the windows show it.
inline QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// Connects a control's signal to one of a window's handlers, through the
// error guard that every handler runs under.
template <typename Sender, typename Signal, typename Window>
void bindHandler(Sender *sender, Signal signal, Window *window, void (Window::*handler)())
{
    QObject::connect(sender, signal, window,
                     [window, handler] { window->guarded([&] { (window->*handler)(); }); });
}

// A label that reports clicks on its own rectangle.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace forms
