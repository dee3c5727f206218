// The real event loop, ended while the error box is up. Each scenario runs in a process of
// its own, as the program does, and must end with status 0 and nothing for a sanitizer.
//   close_stress end-blocked     END pressed (and refused) while the box is up, then the
//                                window closed as a window manager would
//   close_stress presses         START pressed again and again while the box is up
//   close_stress form-close      the form closed while the box is up

#include "platform/application.h"
#include "platform/backends/qt/native.h"
#include "ui/Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

int failures = 0;

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
}

QWidget* window();

// A click as the window system delivers it, so that the modal box can refuse it.
void press(vcl::TButton* button) {
    QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, {},
                      vcl::widgetOf(*button)->geometry().center());
}

int visibleBoxes() {
    int boxes = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        boxes += qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible();
    return boxes;
}

void raiseErrorBox() {
    auto* entry = static_cast<QLineEdit*>(vcl::widgetOf(*Form1->in1));
    entry->setText("abc");
    press(Form1->Button1);
    QTest::qWait(10);
    check(visibleBoxes() == 1, "the error box is up");
}

QWidget* window() {
    return vcl::widgetOf(*Form1->in1)->window();
}

const std::map<std::string, std::function<void()>> scenarios = {
    {"end-blocked",
     [] {
         raiseErrorBox();
         press(Form1->Button2);
         QTest::qWait(10);
         check(window()->isVisible(), "END is refused while the box is up");
         check(visibleBoxes() == 1, "the box stays");
         window()->close();
     }},
    {"presses",
     [] {
         raiseErrorBox();
         for (int i = 0; i < 50; ++i) {
             press(Form1->Button1);
             press(Form1->Button3);
             QTest::keyClick(window()->windowHandle(), Qt::Key_Space);
         }
         QTest::qWait(10);
         check(visibleBoxes() == 1, "one box, however often the buttons are pressed");
         Form1->Close();
     }},
    {"form-close",
     [] {
         raiseErrorBox();
         Form1->Close();
     }},
};

} // namespace

int main(int argc, char** argv) {
    const auto scenario = argc == 2 ? scenarios.find(argv[1]) : scenarios.end();
    if (scenario == scenarios.end()) {
        std::fprintf(stderr, "usage: close_stress end-blocked|presses|form-close\n");
        return 2;
    }
    vcl::Application->Initialize();
    vcl::Application->CreateForm(Form1);
    QTimer::singleShot(0, scenario->second);
    vcl::Application->Run();
    check(QApplication::instance() == nullptr, "the run took Qt down with it");
    return failures == 0 ? 0 : 1;
}
