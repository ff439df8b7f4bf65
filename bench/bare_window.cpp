#include <QApplication>
#include <QMainWindow>

// An empty main window: what any Qt Widgets program pays to show itself,
// with no text.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    return QApplication::exec();
}
