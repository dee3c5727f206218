#pragma once

// Drives the real form on Qt's offscreen platform as a user would: types into the entries,
// clicks the buttons, and finds and dismisses the error box.

#include "pictures.h"
#include "platform/application.h"
#include "platform/backends/qt/native.h"
#include "platform/raster/raster_canvas.h"
#include "platform/system.h"
#include "ui/Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace driver {

inline QWidget* window() {
    return vcl::widgetOf(*Form1->in1)->window();
}

inline void type(vcl::TEdit* edit, const QString& text) {
    auto* line = static_cast<QLineEdit*>(vcl::widgetOf(*edit));
    QTest::mouseClick(line, Qt::LeftButton);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, text, Qt::NoModifier);
}

inline void click(vcl::TButton* button) {
    QTest::mouseClick(vcl::widgetOf(*button), Qt::LeftButton);
    QCoreApplication::processEvents(); // Lets a queued error box come up.
}

inline QString shown(vcl::TLabel* label) {
    return static_cast<QLabel*>(vcl::widgetOf(*label))->text();
}

// The mark the box's text starts with, so that it reads left to right whatever it quotes.
inline const QChar leftToRight(0x200E);

inline QMessageBox* errorBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

inline void dismissErrorBox() {
    if (QMessageBox* box = errorBox()) {
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        // Outside a running event loop, deleteLater needs asking.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Pixels of the drawing surface left of the control column, as a fresh canvas would draw them.
struct Expected {
    Expected() : canvas(surface) {}
    vcl::Surface surface{792, 566, pictures::Background};
    vcl::RasterCanvas canvas;
};

inline bool sameField(const vcl::Surface& a, const vcl::Surface& b) {
    for (int y = 0; y < 566; ++y)
        for (int x = 0; x < 680; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

class FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Field1 = field::Field{};
        vcl::resetRandom();
        vcl::Application->CreateForm(Form1);
        Form1->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }
    void TearDown() override {
        dismissErrorBox();
        vcl::Application->ReleaseForms();
        Form1 = nullptr;
    }
    const vcl::Surface& surface() const { return vcl::surfaceOf(*Form1); }
};

} // namespace driver

// Qt's application comes first; the program's application object then uses it.
#define SCATTER_FORM_TEST_MAIN                                                                     \
    int main(int argc, char** argv) {                                                              \
        QApplication app(argc, argv);                                                              \
        vcl::Application->Initialize();                                                            \
        ::testing::InitGoogleTest(&argc, argv);                                                    \
        return RUN_ALL_TESTS();                                                                    \
    }
