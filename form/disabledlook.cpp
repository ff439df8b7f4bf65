#include "disabledlook.h"

#include "form.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace sorvel {

namespace {

// A disabled window is never the one the player works in: it shows the
// colours of an enabled window that is not active.
constexpr QPalette::ColorGroup Shown = QPalette::Inactive;

// While one drawing call runs, its option says "enabled" in the colours the
// control shows enabled, with nothing under the pointer (the window takes no
// input, so nothing in it answers the pointer); the caller's option is put
// back afterwards.
class DrawnAsEnabled
{
public:
    DrawnAsEnabled(const QStyleOption *option, const QWidget *widget)
    {
        if (!option || (option->state & QStyle::State_Enabled) ||
            !disabledByItsWindowOnly(widget)) {
            return;
        }
        // Written in place, since a style option cannot be copied whole
        // without knowing its kind. That is sound only because every caller
        // passes an option of its own, made on its stack for this one call
        // (Qt's widgets do, and styles pass such an option on or copy it),
        // never a const object or one that it reads again while the call
        // runs. A caller that kept or shared its option would need a copy
        // drawn from instead.
        option_ = const_cast<QStyleOption *>(option);
        state_ = option_->state;
        palette_ = option_->palette;
        option_->state |= QStyle::State_Enabled;
        option_->state &= ~QStyle::State_MouseOver;
        option_->palette.setCurrentColorGroup(Shown);
    }
    ~DrawnAsEnabled()
    {
        if (option_) {
            option_->state = state_;
            option_->palette = palette_;
        }
    }
    DrawnAsEnabled(const DrawnAsEnabled &) = delete;
    DrawnAsEnabled &operator=(const DrawnAsEnabled &) = delete;

private:
    QStyleOption *option_ = nullptr;
    QStyle::State state_;
    QPalette palette_;
};

class DisabledWindowStyle final : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        const DrawnAsEnabled asEnabled(option, widget);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const DrawnAsEnabled asEnabled(option, widget);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        const DrawnAsEnabled asEnabled(option, widget);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    // A label draws its text straight through here, with no option that
    // names it; the painter's device is the label.
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                      bool enabled, const QString &text,
                      QPalette::ColorRole textRole) const override
    {
        const auto *widget = dynamic_cast<const QWidget *>(painter->device());
        if (!enabled && disabledByItsWindowOnly(widget)) {
            QPalette shown = palette;
            shown.setCurrentColorGroup(Shown);
            QProxyStyle::drawItemText(painter, rect, flags, shown, true, text, textRole);
            return;
        }
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    }

    // A picture of a disabled window keeps its colours.
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap &pixmap,
                                const QStyleOption *option) const override
    {
        if (mode == QIcon::Disabled && option &&
            disabledByItsWindowOnly(qobject_cast<const QWidget *>(option->styleObject))) {
            return pixmap;
        }
        return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    }
};

} // namespace

void useDisabledWindowLook()
{
    if (!dynamic_cast<DisabledWindowStyle *>(QApplication::style())) {
        // With no base style given, the proxy uses the desktop's (or the one
        // chosen with -style).
        QApplication::setStyle(new DisabledWindowStyle);
    }
}

bool disabledByItsWindowOnly(const QWidget *widget)
{
    if (!widget || widget->isEnabled()) {
        return false;
    }
    const QWidget *window = widget->window();
    if (!qobject_cast<const Form *>(window)) {
        return false;
    }
    for (const QWidget *w = widget; w != window; w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_ForceDisabled)) {
            return false;
        }
    }
    return true;
}

void DisabledEditLook::keep(QWidget *window)
{
    restore();
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (!disabledByItsWindowOnly(edit)) {
            continue;
        }
        kept_.append({edit, edit->palette(), edit->testAttribute(Qt::WA_SetPalette)});
        QPalette palette = edit->palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            palette.setBrush(QPalette::Disabled, r, palette.brush(Shown, r));
        }
        edit->setPalette(palette);
    }
}

void DisabledEditLook::restore()
{
    for (const Kept &k : std::as_const(kept_)) {
        if (k.edit) {
            k.edit->setPalette(k.ownPalette ? k.palette : QPalette());
        }
    }
    kept_.clear();
}

} // namespace sorvel
