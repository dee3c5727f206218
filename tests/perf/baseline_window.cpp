// The yardstick for start-up: the same ten Qt widgets, with the same texts, fonts and
// places, in a bare window, and nothing of the program's own.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

QFont face(const QStringList& families, int pixels) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Form1");
    window.setFont(face({"Liberation Sans", "DejaVu Sans"}, 11));
    window.move(192, 114);
    window.resize(792, 566);
    const QFont kai = face({"AR PL KaitiM Big5", "AR PL UKai TW"}, 16);
    auto label = [&](const char* text, int x, int y) {
        auto* l = new QLabel(QString::fromUtf8(text), &window);
        l->setFont(kai);
        l->move(x, y);
        l->adjustSize();
    };
    auto edit = [&](int x, int y) { (new QLineEdit(&window))->setGeometry(x, y, 49, 21); };
    auto button = [&](const char* text, int x, int y) {
        (new QPushButton(text, &window))->setGeometry(x, y, 75, 25);
    };
    label("矩形數30-50", 680, 24);
    edit(696, 56);
    label("", 680, 88);
    button("START", 680, 112);
    label("點數2-5", 680, 176);
    edit(696, 208);
    label("", 680, 240);
    button("START", 680, 272);
    button("RUN", 680, 384);
    button("END", 680, 504);
    window.show();
    return QApplication::exec();
}
