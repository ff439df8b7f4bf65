#include "environment.h"

#include <optional>

namespace sorvel {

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

// The launch id: set by a launcher that shows launch feedback, for this
// program's own launch only.
constexpr char LaunchIdVariable[] = "DESKTOP_STARTUP_ID";

// What names this program's launch alone: the X11 launch id, and the token a
// Wayland launcher hands in for the same ends (xdg-activation). A program
// started with either would present itself as this launch.
constexpr const char *LaunchOnlyVariables[] = {LaunchIdVariable, "XDG_ACTIVATION_TOKEN"};

QProcessEnvironment withoutLaunch(QProcessEnvironment environment)
{
    for (const char *name : LaunchOnlyVariables) {
        environment.remove(QString::fromLatin1(name));
    }
    return environment;
}

QByteArray &takenLaunchId()
{
    static QByteArray id;
    return id;
}

void takeLaunchId()
{
    if (qEnvironmentVariableIsSet(LaunchIdVariable)) {
        takenLaunchId() = qgetenv(LaunchIdVariable);
        qunsetenv(LaunchIdVariable);
    }
}

} // namespace

void prepareEnvironment()
{
    if (!started()) {
        started() = withoutLaunch(QProcessEnvironment::systemEnvironment());
    }
    takeLaunchId();
    preferX11UnderWayland();
    noGtkAccessibilityBridge();
}

QByteArray launchId()
{
    return takenLaunchId();
}

QProcessEnvironment startEnvironment()
{
    if (started()) {
        return *started();
    }
    return withoutLaunch(QProcessEnvironment::systemEnvironment());
}

} // namespace sorvel
