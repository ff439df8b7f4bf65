#include "desktopservices.h"
#include "environment.h"
#include "launchfeedback.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <vector>

// The home page opens through the real services: the desktop's opener is
// started with the environment the program was started with, never with
// what the program set for itself, nor with what names the program's own
// launch. The opener here is a stand-in on the PATH that writes down its
// arguments and environment.
class TestBrowser : public QObject
{
    Q_OBJECT
public:
    explicit TestBrowser(QString folder) : folder_(std::move(folder)) {}

private slots:
    void programHasItsOwnSettings()
    {
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));
        QCOMPARE(qgetenv("NO_AT_BRIDGE"), QByteArray("1"));
        // The launch id is the program's own, out of the environment before
        // any second thread reads it.
        QVERIFY(!qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID"));
        QCOMPARE(sorvel::launchId(), QByteArray("menu-launch_TIME42"));
    }

    // The message that ends a launcher's feedback, quoted where the id
    // needs it.
    void launchRemoveMessage_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("plain") << QByteArray("menu-launch_TIME42")
                               << QByteArray("remove: ID=menu-launch_TIME42");
        QTest::newRow("space") << QByteArray("a b") << QByteArray("remove: ID=\"a b\"");
        QTest::newRow("quote and backslash")
            << QByteArray("a\"b\\c") << QByteArray("remove: ID=\"a\\\"b\\\\c\"");
    }
    void launchRemoveMessage()
    {
        QFETCH(QByteArray, id);
        QFETCH(QByteArray, message);
        QCOMPARE(sorvel::launchRemoveMessage(id), message);
    }

    // What the opener is given of the environment: the start environment
    // stays, what the program set for itself goes, and so does what names
    // this program's launch alone (a program started with it would present
    // itself as this launch). An empty value: not there at all.
    void browserGetsTheStartEnvironment_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::newRow("session type") << "XDG_SESSION_TYPE"
                                      << "wayland";
        QTest::newRow("started with") << "SORVEL_STARTED_WITH"
                                      << "this";
        QTest::newRow("program's platform") << "QT_QPA_PLATFORM" << QString();
        QTest::newRow("program's accessibility setting") << "NO_AT_BRIDGE" << QString();
        QTest::newRow("X11 launch id") << "DESKTOP_STARTUP_ID" << QString();
        QTest::newRow("Wayland activation token") << "XDG_ACTIVATION_TOKEN" << QString();
    }
    void browserGetsTheStartEnvironment()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        const QStringList lines = opened();
        QCOMPARE(lines.value(0), QStringLiteral("1 ") + page().toString(QUrl::FullyEncoded));
        const QString prefix = variable + QLatin1Char('=');
        QStringList given;
        for (const QString &line : lines) {
            if (line.startsWith(prefix)) {
                given << line.mid(prefix.size());
            }
        }
        QCOMPARE(given, value.isEmpty() ? QStringList() : QStringList{value});
    }

private:
    static QUrl page()
    {
        return QUrl(QStringLiteral("https://example.org/katakana/?a=1&b=two words"));
    }

    // The stand-in opener's record of one opening of the home page, made
    // the first time it is asked for: its arguments, then its environment.
    QStringList opened()
    {
        if (opened_.isEmpty()) {
            sorvel::DesktopServices().openUrl(page());
            const QString record = folder_ + QStringLiteral("/opened");
            const QDeadlineTimer deadline(10000);
            while (!QFile::exists(record) && !deadline.hasExpired()) {
                QTest::qWait(10);
            }
            QFile file(record);
            if (file.open(QIODevice::ReadOnly)) {
                opened_ = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            }
        }
        return opened_;
    }

    QString folder_;
    QStringList opened_;
};

int main(int argc, char **argv)
{
    // A Wayland session that also offers X11, as a desktop starts the
    // program, with the stand-in opener first on the PATH.
    QTemporaryDir folder;
    QFile opener(folder.path() + QStringLiteral("/xdg-open"));
    if (!folder.isValid() || !opener.open(QIODevice::WriteOnly)) {
        qFatal("cannot write the stand-in opener");
    }
    opener.write("#!/bin/sh\n"
                 "out=\"$(dirname \"$0\")/opened\"\n"
                 "{ echo \"$# $*\"; env; } > \"$out.part\" && mv \"$out.part\" \"$out\"\n");
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", folder.path().toLocal8Bit() + ':' + qgetenv("PATH"));
    qputenv("XDG_SESSION_TYPE", "wayland");
    qputenv("DISPLAY", ":99");
    qputenv("SORVEL_STARTED_WITH", "this");
    // Launched from a menu that shows launch feedback, and as a Wayland
    // launcher hands over its activation.
    qputenv("DESKTOP_STARTUP_ID", "menu-launch_TIME42");
    qputenv("XDG_ACTIVATION_TOKEN", "wayland-launch-token-42");
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("NO_AT_BRIDGE");

    sorvel::prepareEnvironment();
    // The services are made, as in the program, once the application object
    // exists; its platform is no display's here.
    std::vector<char *> arguments(argv, argv + argc);
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    arguments.insert(arguments.begin() + 1, {platformOption, offscreen});
    arguments.push_back(nullptr);
    int count = argc + 2;
    QApplication app(count, arguments.data());
    TestBrowser test(folder.path());
    return QTest::qExec(&test, count, arguments.data());
}

#include "tst_browser.moc"
