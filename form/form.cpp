#include "form.h"

#include "artwork.h"
#include "disabledlook.h"
#include "fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>

namespace sorvel {

namespace {
// The form whose activation handler ran last; message boxes are no forms, so
// coming back from one does not count as a new activation.
Form *activeForm = nullptr;
} // namespace

Form::Form(Services &services, const WindowNeeds &needs, const QString &caption, Frame frame,
           QSize clientSize, QPoint designedPosition, quiz::Rgb colour)
    : services_(services), needs_(needs), client_(new QWidget(this)),
      where_(this, frame, designedPosition), colour_(toQColor(colour))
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
    // The first window of its kind asks the window manager now which frame
    // it will get, so that the answer is in when it is first shown.
    where_.askFrame();
}

void Form::setVisible(bool visible)
{
    if (!visible) {
        where_.remember();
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
        where_.placeAgain();
    }
}

void Form::hideEvent(QHideEvent *event)
{
    leaveActiveForm();
    QMainWindow::hideEvent(event);
}

QLabel *Form::addPicture(assets::WindowPicture drawing, QPoint at, QSize size)
{
    needs_.checkPicture(drawing);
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

} // namespace sorvel
