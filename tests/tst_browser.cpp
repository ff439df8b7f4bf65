#include "environment.h"
#include "launchfeedback.h"
#include "services.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <vector>

// The home page opens through the real services: the desktop's opener is
// started with the environment the program was started with, never with
// what the program set for itself, nor with the program's own launch id. The opener here is a
// stand-in on the PATH that writes down its arguments and environment.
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
        QCOMPARE(forms::launchId(), QByteArray("menu-launch_TIME42"));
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
        QCOMPARE(forms::launchRemoveMessage(id), message);
    }

    void browserGetsTheStartEnvironment()
    {
        const QUrl page(QStringLiteral("https://example.org/katakana/?a=1&b=two words"));
        forms::DesktopServices().openUrl(page);
        const QString record = folder_ + QStringLiteral("/opened");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("1 ") + page.toString(QUrl::FullyEncoded));
        QVERIFY(lines.contains(QStringLiteral("XDG_SESSION_TYPE=wayland")));
        QVERIFY(lines.contains(QStringLiteral("SORVEL_STARTED_WITH=this")));
        for (const QString &line : lines) {
            QVERIFY2(!line.startsWith(QStringLiteral("QT_QPA_PLATFORM=")), qPrintable(line));
            QVERIFY2(!line.startsWith(QStringLiteral("NO_AT_BRIDGE=")), qPrintable(line));
            // The browser's own launch is not this program's.
            QVERIFY2(!line.startsWith(QStringLiteral("DESKTOP_STARTUP_ID=")), qPrintable(line));
        }
    }

private:
    QString folder_;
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
    // Launched from a menu that shows launch feedback.
    qputenv("DESKTOP_STARTUP_ID", "menu-launch_TIME42");
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("NO_AT_BRIDGE");

    forms::prepareEnvironment();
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
