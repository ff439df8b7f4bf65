#pragma once

#include "artwork.h"
#include "colours.h"
#include "disabledlook.h"
#include "needs.h"
#include "services.h"
#include "windowplace.h"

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

namespace sorvel {

// The five windows' common ground: a fixed client area on which controls
// stand at pixel positions over a picture, a designed first position, a
// close handler that may refuse, and an activation handler.
class Form : public QMainWindow
{
    Q_OBJECT
public:
    enum class CloseAction { Hide, None };
    using Frame = FrameKind;

    // needs: what its making needs, which start-up may have readied; the
    // window takes its pictures and fonts from that list.
    Form(Services &services, const WindowNeeds &needs, const QString &caption, Frame frame,
         QSize clientSize, QPoint designedPosition, quiz::Rgb colour);
    ~Form() override;

    // The message boxes, the browser and the program's end, shared by all
    // five windows.
    Services &services() const { return services_; }
    // Runs one of this window's handlers under the error guard.
    void guarded(const std::function<void()> &handler, Reach reach = Reach::AnyWindow) const
    {
        sorvel::guarded(services_, handler, reach);
    }

    // Where the window comes up, and the frame around it.
    WindowPlace &where() { return where_; }
    const WindowPlace &where() const { return where_; }

    // The room this window needs on screen at its top-left corner: its own
    // frame, or more where a larger window will be placed exactly over it.
    virtual ScreenSize screenRoom() const { return where_.outerSize(); }
    // Runs just before the window is shown, for a window whose place
    // depends on others at that moment; placed first, it appears there at
    // once instead of coming up elsewhere and moving.
    virtual void placeBeforeShowing() {}

    // Makes this the program's active form and runs its activation handler,
    // unless it is the active form already: a window the program shows, as
    // it is shown (sorvel::show); one the player or the window manager
    // activates, as it becomes active.
    void becomeActiveForm();
    // Gone, or about to go: its next activation runs the handler again.
    void leaveActiveForm();

    // Hiding, keeps where the window stood and the frame it had.
    void setVisible(bool visible) override;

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

    // One of the pictures the window needs, at its place on the client area.
    QLabel *addPicture(assets::WindowPicture picture, QPoint at, QSize size);
    // One of the fonts the window needs, as its step readied it.
    QFont neededFont(NeededFont::Make make) const { return needs_.font(make); }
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
    const WindowNeeds &needs_;
    QWidget *client_;
    WindowPlace where_;
    QColor colour_;
    QPointer<QWidget> focusWhileDisabled_;
    DisabledEditLook editLook_;
};

// The caption of the start, quiz, results and help windows: "SORVEL-K v"
// and the version the program is built as.
QString versionCaption();

// Makes a text box refuse, silently and whole, an edit that would leave half
// a character in it. A box's length limit counts UTF-16 units, so a
// character beyond the first plane (an emoji) that does not fit whole would
// otherwise be cut in two.
void keepCharactersWhole(QLineEdit *box);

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

} // namespace sorvel
