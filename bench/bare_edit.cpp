#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>

// A main window with one line edit that has the keyboard focus, the size of
// the quiz window: what any Qt Widgets program pays to echo a typed key.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *edit = new QLineEdit;
    window.setCentralWidget(edit);
    window.resize(528, 318);
    window.show();
    // Given the keyboard, as a program does with the window it shows.
    window.activateWindow();
    edit->setFocus();
    return QApplication::exec();
}
