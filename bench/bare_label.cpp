#include <QApplication>
#include <QLabel>
#include <QMainWindow>

// A main window that shows one line of text in the default font, the size of
// the program's start window: what any Qt Widgets program pays to show text.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Name: Easy (10)")));
    window.resize(523, 275);
    window.show();
    return QApplication::exec();
}
