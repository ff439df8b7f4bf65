#include "environment.h"

#include <optional>

namespace forms {

namespace {

std::optional<QProcessEnvironment> &started()
{
    static std::optional<QProcessEnvironment> environment;
    return environment;
}

// The windows hand over to each other by position: the quiz window comes up
// exactly where the start window stood. Wayland lets no program place its
// windows, so where the session also offers X11, the program runs through it.
void preferX11UnderWayland()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        return;
    }
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" && qEnvironmentVariableIsSet("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

// Under GNOME (and wherever else Qt's GTK platform theme is chosen), Qt
// loads GTK for the theme, and GTK registers an application of its own on
// the accessibility bus beside Qt's: a screen reader would list the program
// twice, once empty. GTK leaves its bridge unstarted with NO_AT_BRIDGE=1 in
// the environment when it starts.
void noGtkAccessibilityBridge()
{
    if (!qEnvironmentVariableIsSet("NO_AT_BRIDGE")) {
        qputenv("NO_AT_BRIDGE", "1");
    }
}

} // namespace

void prepareEnvironment()
{
    if (!started()) {
        started() = QProcessEnvironment::systemEnvironment();
    }
    preferX11UnderWayland();
    noGtkAccessibilityBridge();
}

QProcessEnvironment startEnvironment()
{
    return started().value_or(QProcessEnvironment::systemEnvironment());
}

} // namespace forms
