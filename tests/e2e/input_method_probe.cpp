// A bare line edit in a window of its own: the witness that a desktop input
// method composes at all. Prints the line's text, one line each time it
// changes, so that `ka` and Enter under a Japanese input method in hiragana
// mode print only "か".

#include <QApplication>
#include <QLineEdit>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLineEdit line;
    line.setWindowTitle(QStringLiteral("Input method probe"));
    QObject::connect(&line, &QLineEdit::textChanged, [](const QString &text) {
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    line.resize(300, 40);
    line.show();
    line.activateWindow();
    return app.exec();
}
