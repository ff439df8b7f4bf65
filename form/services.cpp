#include "services.h"

#include "handover.h"

#include <exception>
#include <utility>

namespace sorvel {

QString errorText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

namespace {
std::function<bool()> &beforeHandlers()
{
    static std::function<bool()> prepare;
    return prepare;
}
} // namespace

void setBeforeHandlers(std::function<bool()> prepare)
{
    beforeHandlers() = std::move(prepare);
}

void guarded(Services &services, const std::function<void()> &handler, Reach reach)
{
    // What the handler hands over takes effect as it returns; an error box
    // opens over the hand-overs made before the failure.
    const HandOverScope handOvers;
    try {
        if (reach == Reach::AnyWindow && beforeHandlers()) {
            // A copy: preparing may clear the original.
            const std::function<bool()> prepare = beforeHandlers();
            if (!prepare()) {
                return;
            }
        }
        handler();
    } catch (const std::exception &failure) {
        services.error(errorText(QString::fromUtf8(failure.what())));
    } catch (...) {
        services.error(errorText(QStringLiteral("Unexpected error")));
    }
}

} // namespace sorvel
