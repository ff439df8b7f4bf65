#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>

#include <vector>

namespace {

// A label that shows the next of its pictures each time Enter is pressed.
class Pictures final : public QLabel
{
public:
    explicit Pictures(std::vector<QPixmap> pictures) : pictures_(std::move(pictures))
    {
        setFocusPolicy(Qt::StrongFocus);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setPixmap(pictures_.front());
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            shown_ = (shown_ + 1) % pictures_.size();
            setPixmap(pictures_[shown_]);
            return;
        }
        QLabel::keyPressEvent(event);
    }

private:
    std::vector<QPixmap> pictures_;
    std::size_t shown_ = 0;
};

// Twelve pictures the size of the quiz window's glyph, each unlike the last:
// a dark figure on a light ground, placed differently.
std::vector<QPixmap> makePictures()
{
    std::vector<QPixmap> pictures;
    for (int i = 0; i < 12; ++i) {
        QPixmap picture(221, 188);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 14, Qt::SolidLine, Qt::RoundCap));
        const int shift = 8 * i;
        painter.drawLine(30 + shift, 30, 190 - shift, 160);
        painter.drawLine(40, 150 - shift, 180, 40 + shift);
        painter.end();
        pictures.push_back(picture);
    }
    return pictures;
}

} // namespace

// A main window the size of the quiz window with a label the size of its
// glyph picture, which swaps its picture for the next on Enter: what any Qt
// Widgets program pays to show a new picture in answer to a key.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *client = new QWidget;
    auto *label = new Pictures(makePictures());
    label->setParent(client);
    label->setGeometry(28, 117, 221, 188);
    window.setCentralWidget(client);
    window.resize(528, 318);
    window.show();
    // Given the keyboard, as a program does with the window it shows.
    window.activateWindow();
    label->setFocus();
    return QApplication::exec();
}
