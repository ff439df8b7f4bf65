#include "form.h"

#include "artwork.h"
#include "disabledlook.h"
#include "fonts.h"
#include "frameofkind.h"
#include "qtinternals.h"
#include "screenpixels.h"
#include "windowmanager.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QValidator>
#include <QWindow>
#include <cmath>

namespace forms {

namespace {
// The form whose activation handler ran last; message boxes are no forms, so
// coming back from one does not count as a new activation.
Form *activeForm = nullptr;

// The frame a window of each kind gets.
FrameOfKind &learnedFrame(Form::Frame kind)
{
    // A window without a frame is its own outer frame: nothing to ask.
    static FrameOfKind frames[2] = {FrameOfKind(QMargins()), FrameOfKind()};
    return frames[kind == Form::Frame::Titled];
}
} // namespace

Form::Form(Services &services, const QString &caption, Frame frame, QSize clientSize,
           QPoint designedPosition, quiz::Rgb colour)
    : services_(services), client_(new QWidget(this)), frameKind_(frame), colour_(toQColor(colour))
{
    place_ = toScreenPixels(screenAtLogical(designedPosition), designedPosition);
    placeBeforeMade(this, designedPosition, frame == Frame::Titled);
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
    // The first window of its kind asks the window manager now which frame
    // it will get, so that the answer is in when it is first shown.
    askFrame();
}

QPoint Form::place() const
{
    const QPoint pixels = screenPlace();
    return toLogicalPixels(screenAtPixel(pixels), pixels);
}

QPoint Form::screenPlace() const
{
    if (!isVisible()) {
        return place_;
    }
    // The window system's own account, in its own pixels; until the window
    // manager has framed the window, the place it was given.
    const std::optional<QMargins> around = frameAround(this);
    if (!around) {
        return place_;
    }
    return clientOnScreen(this) - QPoint(around->left(), around->top());
}

void Form::setScreenPlace(QPoint p)
{
    place_ = p;
    const QWindow *window = windowHandle();
    if (!window || !window->handle()) {
        placeBeforeMade(this, toLogicalPixels(screenAtPixel(p), p), frameKind_ == Frame::Titled);
    }
    placeOuter(this, p, frame());
}

std::optional<QMargins> Form::frame() const
{
    if (isVisible()) {
        if (std::optional<QMargins> around = frameAround(this)) {
            return around;
        }
    }
    if (std::optional<QMargins> last = frame_.margins()) {
        return last;
    }
    return learnedFrame(frameKind_).margins();
}

void Form::askFrame()
{
    if (frame_.margins() || learnedFrame(frameKind_).known()) {
        return;
    }
    // The window manager answers for the window's hints: its fixed size
    // among them, which the layout sets.
    layout()->activate();
    learnedFrame(frameKind_).ask(this);
}

void Form::learnFrame()
{
    if (isVisible() || frame_.margins()) {
        return;
    }
    FrameOfKind &kind = learnedFrame(frameKind_);
    kind.takeAnswer();
    if (kind.known()) {
        return;
    }
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        const auto *other = qobject_cast<const Form *>(widget);
        if (other && other != this && other->frameKind_ == frameKind_ && other->isVisible()) {
            if (const std::optional<QMargins> around = frameAround(other)) {
                kind.seen(around);
                return;
            }
        }
    }
    askFrame();
}

QSize Form::outerSize(QSize larger) const
{
    if (!isVisible() && layout()) {
        layout()->activate(); // a window never shown takes its fixed size here
    }
    // On the screen it stands on, or is to come up on; the whole size is
    // rounded once, as the window system rounds it.
    const QScreen *on = screenAtPixel(screenPlace());
    const QMargins margins = frame().value_or(learnedFrame(frameKind_).room(on));
    return toScreenPixels(on, size() + larger).grownBy(margins);
}

void Form::rememberPlace()
{
    // Still on screen: its place and frame are the ones the user last saw.
    // A window hidden again before the window manager framed it stands where
    // it was placed.
    if (isVisible() && testAttribute(Qt::WA_WState_Created)) {
        if (const std::optional<QMargins> around = frameAround(this)) {
            frame_.learn(around);
            learnedFrame(frameKind_).seen(around);
            place_ = clientOnScreen(this) - QPoint(around->left(), around->top());
        }
    }
}

void Form::setVisible(bool visible)
{
    if (!visible) {
        rememberPlace();
    }
    QMainWindow::setVisible(visible);
}

Form::~Form()
{
    // A later window may be made at this one's address.
    leaveActiveForm();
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

void Form::becomeActiveForm()
{
    if (activeForm != this) {
        activeForm = this;
        // A window becomes active only once it is made, and its activation
        // reaches only the windows made before it.
        guarded([this] { FormActivate(); }, Reach::MadeWindows);
    }
}

void Form::leaveActiveForm()
{
    if (activeForm == this) {
        activeForm = nullptr;
    }
}

bool Form::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate) {
        becomeActiveForm();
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

void Form::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Qt may have moved the window again as it gave it its final size.
    if (!event->spontaneous()) {
        placeOuter(this, place_, frame());
    }
}

void Form::hideEvent(QHideEvent *event)
{
    leaveActiveForm();
    QMainWindow::hideEvent(event);
}

QLabel *Form::addPicture(assets::WindowPicture drawing, QPoint at, QSize size)
{
    auto *picture = new ClickLabel(client_);
    picture->setPixmap(assets::windowPicture(drawing));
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

void renewAccessible(QWidget *control)
{
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleInterface *old = QAccessible::queryAccessibleInterface(control);
    if (old == nullptr) {
        return;
    }
    // Told by the control, while the old object is still its own.
    QAccessibleEvent gone(control, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&gone);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    QAccessibleEvent made(control, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&made);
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
