#include "form.h"

#include "artwork.h"
#include "disabledlook.h"
#include "fonts.h"
#include "windowframe.h"

#include <QCloseEvent>
#include <QInputMethodQueryEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>
#include <QWindow>

namespace forms {

namespace {
// The form whose activation handler ran last; message boxes are no forms, so
// coming back from one does not count as a new activation.
Form *activeForm = nullptr;

// The frame a window of each kind gets.
FrameOfKind &learnedFrame(Form::Frame kind)
{
    static FrameOfKind frames[2];
    return frames[kind == Form::Frame::Titled];
}
} // namespace

Form::Form(Services &services, const QString &caption, Frame frame, QSize clientSize,
           QPoint designedPosition, quiz::Rgb colour)
    : services_(services), client_(new QWidget(this)), frameKind_(frame), place_(designedPosition),
      colour_(toQColor(colour))
{
    setWindowTitle(caption);
    if (frame == Frame::Borderless) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    } else {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowCloseButtonHint);
    }
    // The window's colour is the form's own, painted where no picture covers
    // it; the menu bar, edit boxes and buttons keep the style's colours.
    setFont(formFont(Face::MsSansSerif, 11));

    client_->setFixedSize(clientSize);
    setCentralWidget(client_);
    // The whole window, menu bar included, keeps the size of its contents:
    // the window manager is told equal minimum and maximum sizes and offers
    // no resizing.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QPoint Form::place() const
{
    if (!isVisible()) {
        return place_;
    }
    // The window system's own account: pos() may still count the frame
    // the window manager had before it published the present one.
    const QWindow *window = windowHandle();
    return window ? window->framePosition() : pos();
}

void Form::setPlace(QPoint p)
{
    place_ = p;
    const QWindow *window = windowHandle();
    if (!window || !window->handle()) {
        // Before the window exists, Qt keeps the position as the frame's,
        // and the window manager is asked to put the frame there when it
        // first shows the window.
        move(p);
        return;
    }
    // Otherwise the client area goes where the frame puts it, and the
    // window manager keeps it there. Qt's own account of the frame in pos()
    // and move() can lag behind the window manager's, and is lost while the
    // window is hidden and has no frame; the window's own frame, or the one
    // it had when last shown, is the one it will get.
    const QMargins margins = frame();
    const QRect client(p + QPoint(margins.left(), margins.top()), size());
    if (client != geometry()) {
        setGeometry(client);
    }
}

QMargins Form::frame() const
{
    if (isVisible() && windowHandle()) {
        return windowHandle()->frameMargins();
    }
    return frame_.isNull() ? learnedFrame(frameKind_).margins() : frame_;
}

void Form::learnFrame()
{
    if (isVisible() || !frame_.isNull() || learnedFrame(frameKind_).known()) {
        return;
    }
    // The window manager answers for the window's hints: its fixed size
    // among them, which the layout sets.
    layout()->activate();
    learnedFrame(frameKind_).askOnce(this);
}

QSize Form::outerSize() const
{
    if (!isVisible() && layout()) {
        layout()->activate(); // a window never shown takes its fixed size here
    }
    return size().grownBy(frame());
}

Form::~Form()
{
    // A later window may be made at this one's address.
    if (activeForm == this) {
        activeForm = nullptr;
    }
}

void Form::setFormEnabled(bool enabled)
{
    if (enabled == isEnabled()) {
        return;
    }
    if (!enabled) {
        focusWhileDisabled_ = focusWidget();
        setEnabled(false);
        editLook_.keep(this);
        return;
    }
    setEnabled(true);
    editLook_.restore();
    if (focusWhileDisabled_ && focusWhileDisabled_->isEnabled() &&
        focusWhileDisabled_->isVisibleTo(this)) {
        focusWhileDisabled_->setFocus(Qt::OtherFocusReason);
    }
    focusWhileDisabled_ = nullptr;
}

void Form::FormClose(CloseAction &) {}

void Form::FormActivate() {}

void Form::closeEvent(QCloseEvent *event)
{
    // A disabled window takes no input, its frame's close box included; a
    // close asked by the program itself still runs the handler.
    if (event->spontaneous() && !isEnabled()) {
        event->ignore();
        return;
    }
    // A handler that fails has refused: the window stays, so a failure never
    // leaves the player without a window.
    CloseAction action = CloseAction::None;
    guarded([&] {
        CloseAction chosen = CloseAction::Hide;
        FormClose(chosen);
        action = chosen;
    });
    if (action == CloseAction::None) {
        event->ignore();
    } else {
        event->accept();
    }
}

bool Form::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && activeForm != this) {
        activeForm = this;
        guarded([this] { FormActivate(); });
    }
    return handled;
}

void Form::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRegion uncovered(rect());
    if (const QWidget *menu = menuWidget()) {
        uncovered -= menu->geometry();
    }
    painter.setClipRegion(uncovered);
    painter.fillRect(rect(), colour_);
}

void Form::hideEvent(QHideEvent *event)
{
    // Still on screen as far as Qt knows: its place and frame are the ones
    // the user last saw. A window hidden again before the window manager
    // framed it (the start window at the end of a quiz) has no frame yet;
    // it stands where the frame it had before puts it.
    if (const QWindow *window = windowHandle(); window && !event->spontaneous()) {
        const QMargins margins = window->frameMargins();
        if (!margins.isNull()) {
            frame_ = margins;
            learnedFrame(frameKind_).seen(margins);
        }
        place_ = window->geometry().topLeft() - QPoint(frame_.left(), frame_.top());
    }
    if (activeForm == this) {
        activeForm = nullptr;
    }
    QMainWindow::hideEvent(event);
}

QLabel *Form::addPicture(const QString &name, QPoint at, QSize size)
{
    auto *picture = new ClickLabel(client_);
    picture->setPixmap(assets::windowPicture(name));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setGeometry(QRect(at, size));
    return picture;
}

QLineEdit *Form::addEdit(const QString &name, QRect geometry, int maxLength)
{
    auto *edit = new QLineEdit(client_);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    edit->setMaxLength(maxLength);
    return edit;
}

QPushButton *Form::addButton(const QString &name, const QString &caption, QRect geometry)
{
    auto *button = new QPushButton(caption, client_);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // Outside a dialog a Qt button ignores Enter unless it is an auto-default.
    button->setAutoDefault(true);
    return button;
}

Form::MainMenu Form::addMainMenu()
{
    MainMenu menu{};
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    menu.newItem = file->addAction(QStringLiteral("New"));
    QFont bold = menu.newItem->font();
    bold.setBold(true);
    menu.newItem->setFont(bold);
    menu.exitItem = file->addAction(QStringLiteral("Exit"));
    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    menu.aboutItem = help->addAction(QStringLiteral("About"));
    menu.helpItem = help->addAction(QStringLiteral("Help!"));
    return menu;
}

QLabel *Form::addLabel(const QString &text, QPoint at, const QFont &font, quiz::Rgb colour)
{
    auto *label = new ClickLabel(client_);
    // A label may show what the player typed: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setTextColour(label, colour);
    label->move(at);
    setCaption(label, text);
    return label;
}

QString versionCaption()
{
    return QStringLiteral("SORVEL-K v" SORVEL_VERSION);
}

namespace {
class WholeCharacters final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (input[i].isHighSurrogate() && i + 1 < input.size() &&
                input[i + 1].isLowSurrogate()) {
                ++i;
            } else if (input[i].isSurrogate()) {
                return Invalid;
            }
        }
        return Acceptable;
    }
};
} // namespace

void keepCharactersWhole(QLineEdit *box)
{
    box->setValidator(new WholeCharacters(box));
}

namespace {
// Qt asks a box that takes the focus whether it takes an input method, and
// routes its keys through one only on a yes; a line edit says yes whatever
// its attributes or hints say. This lets the box answer every question it is
// asked, then turns that one answer to no, so the keys reach the box as typed.
class KeysAsTyped final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::InputMethodQuery) {
            return false;
        }
        auto *query = static_cast<QInputMethodQueryEvent *>(event);
        if (!(query->queries() & Qt::ImEnabled)) {
            return false;
        }
        watched->event(query);
        query->setValue(Qt::ImEnabled, false);
        return true;
    }
};
} // namespace

void takeKeysAsTyped(QLineEdit *box)
{
    box->installEventFilter(new KeysAsTyped(box));
}

void setCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

void setTextColour(QWidget *widget, quiz::Rgb colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, toQColor(colour)); // in every colour group
    widget->setPalette(palette);
}

QColor toQColor(quiz::Rgb colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

} // namespace forms
