#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>

// A main window the size of the quiz window with one line edit the size of
// its answer box, which has the keyboard focus: what any Qt Widgets program
// pays to echo a typed key.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *client = new QWidget;
    auto *edit = new QLineEdit(client);
    edit->setGeometry(20, 20, 121, 21);
    window.setCentralWidget(client);
    window.resize(528, 318);
    window.show();
    // Given the keyboard, as a program does with the window it shows.
    window.activateWindow();
    edit->setFocus();
    return QApplication::exec();
}
