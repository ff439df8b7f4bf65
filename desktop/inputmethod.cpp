#include "inputmethod.h"

#include <QEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QVariant>

namespace sorvel {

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

} // namespace sorvel
