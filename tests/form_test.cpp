// The real form and its widgets on Qt's offscreen platform, driven as a user drives them.

#include "form_driver.h"
#include "layout.h"
#include "model.h"
#include "pictures.h"
#include "platform/application.h"
#include "platform/backends/qt/native.h"
#include "platform/raster/raster_canvas.h"
#include "platform/system.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <stdexcept>

namespace {

using namespace driver;
using pictures::Background;
using pictures::Black;
using pictures::White;

// Only a run that names the platform it starts the tests on can tell a silent fallback.
TEST_F(FormTest, RunsOnThePlatformAsked) {
    const char* expected = std::getenv("SCATTER_EXPECT_PLATFORM");
    if (expected == nullptr)
        GTEST_SKIP() << "SCATTER_EXPECT_PLATFORM is not set; the Wayland run sets it";
    EXPECT_EQ(QGuiApplication::platformName().toStdString(), expected);
}

TEST_F(FormTest, StartsEmptyWithTheFocusInTheRectangleCount) {
    EXPECT_EQ(window()->windowTitle(), "Form1");
    EXPECT_EQ(window()->size(), QSize(792, 566));
    EXPECT_EQ(Form1->in1->GetText(), "");
    EXPECT_EQ(Form1->in2->GetText(), "");
    EXPECT_EQ(shown(Form1->out1), "");
    EXPECT_EQ(shown(Form1->out2), "");
    EXPECT_EQ(pictures::countColour(surface(), Background), 792 * 566);
    EXPECT_EQ(QApplication::focusWidget(), vcl::widgetOf(*Form1->in1));
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QWidget* widgetNamed(QWidget* form, std::string_view name) {
    return form->findChild<QWidget*>(fromUtf8(name));
}

TEST_F(FormTest, ControlsStandWhereTheLayoutPutsThem) {
    for (const layout::Control& control : layout::controls) {
        SCOPED_TRACE(control.name);
        QWidget* w = widgetNamed(window(), control.name);
        ASSERT_NE(w, nullptr);
        const QRect at = w->geometry();
        EXPECT_EQ((std::array{at.left(), at.top(), at.width(), at.height()}),
                  (std::array{control.left, control.top, control.width, control.height}))
            << "left, top, width, height";
        auto* label = qobject_cast<QLabel*>(w);
        auto* button = qobject_cast<QPushButton*>(w);
        EXPECT_EQ(label != nullptr, control.isLabel());
        EXPECT_EQ(button != nullptr, control.kind == layout::Kind::Button);
        EXPECT_EQ(qobject_cast<QLineEdit*>(w) != nullptr, control.kind == layout::Kind::Edit);
        if (label != nullptr) {
            EXPECT_EQ(label->text(), fromUtf8(control.text));
        }
        if (button != nullptr) {
            EXPECT_EQ(button->text(), fromUtf8(control.text));
        }
    }
}

TEST_F(FormTest, CaptionsUseAKaiFaceThatHoldsEveryGlyph) {
    for (vcl::TLabel* label : {Form1->Label1, Form1->Label2, Form1->out1, Form1->out2}) {
        const QFont font = vcl::widgetOf(*label)->font();
        EXPECT_TRUE(QFontInfo(font).family().startsWith("AR PL"))
            << QFontInfo(font).family().toStdString();
        EXPECT_EQ(QFontInfo(font).pixelSize(), 16);
        const QRawFont raw = QRawFont::fromFont(font);
        for (QChar c : QString("矩形數30-50點數2-5錯誤ok"))
            EXPECT_TRUE(raw.supportsCharacter(c)) << QString(c).toStdString();
    }
    EXPECT_EQ(QFontInfo(vcl::widgetOf(*Form1->in1)->font()).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(vcl::widgetOf(*Form1->Button1)->font()).pixelSize(), 11);
}

TEST_F(FormTest, TabRunsThroughTheControlsWithEndThird) {
    std::vector<const layout::Control*> tabbed;
    for (const layout::Control& control : layout::controls)
        if (control.tabOrder >= 0)
            tabbed.push_back(&control);
    std::ranges::sort(tabbed, {}, &layout::Control::tabOrder);
    std::vector<QWidget*> order;
    for (const layout::Control* control : tabbed)
        order.push_back(widgetNamed(window(), control->name));
    order.push_back(order.front());
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        ASSERT_EQ(QApplication::focusWidget(), order[i]) << tabbed[i]->name;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), order.back());
}

TEST_F(FormTest, AcceptedRectangleCountShowsOkAndDrawsExactlyThoseRectangles) {
    model::ModelField model;
    for (const char* count : {"40", "30", "50"}) {
        type(Form1->in1, count);
        click(Form1->Button1);
        EXPECT_EQ(shown(Form1->out1), "ok");
        EXPECT_EQ(Form1->out1->GetBounds().width(), 16);
        Expected expected;
        for (vcl::Point a : model.rectangles(std::stoi(count)))
            expected.canvas.Rectangle(a.x + 50, a.y + 50, a.x + 65, a.y + 60);
        EXPECT_TRUE(sameField(surface(), expected.surface)) << count;
    }
}

TEST_F(FormTest, RejectedRectangleCountShowsTheErrorVerdictOverAnEmptyField) {
    type(Form1->in1, "40");
    click(Form1->Button1);
    for (const char* count : {"29", "51"}) {
        type(Form1->in1, count);
        click(Form1->Button1);
        EXPECT_EQ(shown(Form1->out1), "錯誤");
        EXPECT_EQ(Form1->out1->GetBounds().width(), 32);
        EXPECT_EQ(pictures::countColour(surface(), Background), 792 * 566);
        EXPECT_EQ(Field1.takenCells(), 0);
    }
}

TEST_F(FormTest, TextThatIsNoNumberBringsUpTheErrorBoxAndTheFormRunsOn) {
    type(Form1->in1, "40");
    click(Form1->Button1);
    for (vcl::TEdit* edit : {Form1->in1, Form1->in2}) {
        type(edit, "abc");
        vcl::TButton* start = edit == Form1->in1 ? Form1->Button1 : Form1->Button3;
        click(start);
        QMessageBox* box = errorBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "\u200E'\u2068abc\u2069' is not a valid integer value.");
        EXPECT_EQ(box->parentWidget(), window());
        EXPECT_TRUE(box->isModal());
        dismissErrorBox();
        EXPECT_EQ(errorBox(), nullptr);
        // Offscreen, no window is made active again: the window's own focus is the one it
        // takes when it is.
        EXPECT_EQ(window()->focusWidget(), vcl::widgetOf(*start))
            << "the focus is not back on the START that was pressed";
    }
    // What ran before the conversion stays done: the field is erased and the verdict empty.
    EXPECT_EQ(pictures::countColour(surface(), Background), 792 * 566);
    EXPECT_EQ(shown(Form1->out1), "");
    type(Form1->in1, "30");
    click(Form1->Button1);
    EXPECT_EQ(shown(Form1->out1), "ok");
}

// Counts START's presses into PRESSES, each still carried out by its handler.
void countPresses(int& presses) {
    Form1->Button1->OnClick = [&presses](vcl::TObject* sender) {
        ++presses;
        Form1->Button1Click(sender);
    };
}

int errorBoxesUp() {
    int boxes = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        boxes += qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible();
    return boxes;
}

// The box comes up once the failed press is over; the presses already queued behind it are
// held until it is closed, as a modal box on the desktop takes them.
TEST_F(FormTest, ADoubleClickOrQueuedEnterPressesGiveOneErrorBox) {
    int presses = 0;
    countPresses(presses);
    const std::pair<const char*, std::function<void(QWidget*)>> bursts[] = {
        {"double click",
         [](QWidget* start) {
             // Its second click comes before the box the first one brings up.
             QTest::mouseClick(start, Qt::LeftButton);
             QTest::mouseClick(start, Qt::LeftButton);
         }},
        {"queued Enter presses",
         [](QWidget* start) {
             start->setFocus();
             for (int i = 0; i < 5; ++i)
                 QTest::keyClick(start, Qt::Key_Return);
         }},
    };
    for (const auto& [name, burst] : bursts) {
        type(Form1->in1, "abc");
        presses = 0;
        burst(vcl::widgetOf(*Form1->Button1));
        QCoreApplication::processEvents();
        EXPECT_EQ(presses, 1) << name;
        EXPECT_EQ(errorBoxesUp(), 1) << name;
        dismissErrorBox();
        EXPECT_EQ(errorBoxesUp(), 0) << name;
    }
    // Once the box is closed, the form takes presses again.
    type(Form1->in1, "30");
    click(Form1->Button1);
    EXPECT_EQ(shown(Form1->out1), "ok");
}

// However the box goes (its OK, Escape, closed or destroyed by something other than the
// user), the form takes presses again; while it is up, it takes none.
TEST_F(FormTest, AnErrorBoxGoneByAnyPathGivesThePressesBack) {
    int presses = 0;
    countPresses(presses);
    const std::pair<const char*, std::function<void(QMessageBox*)>> ends[] = {
        {"its OK", [](QMessageBox*) { dismissErrorBox(); }},
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"closed", [](QMessageBox* box) { box->close(); }},
        {"destroyed", [](QMessageBox* box) { delete box; }},
    };
    for (const auto& [name, end] : ends) {
        type(Form1->in1, "abc");
        presses = 0;
        click(Form1->Button1);
        QMessageBox* box = errorBox();
        ASSERT_NE(box, nullptr) << name;
        click(Form1->Button1);
        EXPECT_EQ(presses, 1) << name << ": a press went through while the box was up";
        end(box);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(errorBox(), nullptr) << name;
        EXPECT_FALSE(vcl::Application->HoldsPresses()) << name << ": the form is still held";
        type(Form1->in1, "30");
        click(Form1->Button1);
        EXPECT_EQ(shown(Form1->out1), "ok") << name;
    }
}

// U+202E in an entry turns what follows it around: inside the quote's isolates, it cannot
// reach the rest of the message.
TEST_F(FormTest, TheErrorBoxIsolatesTheQuotedEntry) {
    type(Form1->in1, QString(QChar(0x202E)) + "04");
    click(Form1->Button1);
    ASSERT_NE(errorBox(), nullptr);
    EXPECT_EQ(errorBox()->text().toStdString(),
              "\u200E'\u2068\u202E04\u2069' is not a valid integer value.");
}

// Qt takes the direction of a plain text from its first strong character: a right-to-left
// word in the quote must not turn the whole message around, as the isolates alone let it.
TEST_F(FormTest, TheErrorBoxReadsLeftToRightWhateverTheEntry) {
    for (const char* entry : {"\u05E9\u05DC\u05D5\u05DD", "\u0633\u0644\u0627\u0645 abc"}) {
        type(Form1->in1, QString::fromUtf8(entry));
        click(Form1->Button1);
        ASSERT_NE(errorBox(), nullptr) << entry;
        const auto* label = errorBox()->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        // The box's label is selectable, and so laid out as a document is.
        QTextDocument document;
        document.setPlainText(label->text());
        EXPECT_EQ(document.firstBlock().textDirection(), Qt::LeftToRight)
            << "the box reads right to left for " << entry;
        dismissErrorBox();
    }
}

TEST_F(FormTest, EmptyEntriesBringUpTheErrorBox) {
    click(Form1->Button1);
    ASSERT_NE(errorBox(), nullptr);
    EXPECT_EQ(errorBox()->text(), "\u200E'\u2068\u2069' is not a valid integer value.");
}

TEST_F(FormTest, SpaceOrEnterOnAFocusedButtonPressesItOnce) {
    int presses = 0;
    countPresses(presses);
    type(Form1->in1, "35");
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Space, Qt::NoModifier},
        {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (auto [key, modifiers] : keys) {
        presses = 0;
        Form1->out1->SetText("");
        vcl::widgetOf(*Form1->Button1)->setFocus();
        QTest::keyClick(vcl::widgetOf(*Form1->Button1), key, modifiers);
        EXPECT_EQ(presses, 1) << key;
        EXPECT_EQ(shown(Form1->out1), "ok") << key;
    }
}

TEST_F(FormTest, EnterInAnEntryDoesNothing) {
    for (const char* typed : {"35", "abc"}) {
        type(Form1->in1, typed);
        QTest::keyClick(vcl::widgetOf(*Form1->in1), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(shown(Form1->out1), "") << typed;
        EXPECT_EQ(errorBox(), nullptr) << typed;
        EXPECT_EQ(Field1.takenCells(), 0) << typed;
    }
}

TEST_F(FormTest, PointsAreNumberedBlackDiscsOffTheRectangles) {
    type(Form1->in1, "40");
    click(Form1->Button1);
    const field::Field rectanglesOnly = Field1;
    type(Form1->in2, "5");
    click(Form1->Button3);
    EXPECT_EQ(shown(Form1->out2), "ok");
    for (std::size_t n = 1; n <= 5; ++n) {
        const int x = Field1.pointX[n] + 50;
        const int y = Field1.pointY[n] + 50;
        EXPECT_TRUE(rectanglesOnly.isFree(Field1.pointX[n], Field1.pointY[n]));
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i)
                if (pictures::disc[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] ==
                    '#') {
                    EXPECT_EQ(surface().pixel(x - 5 + i, y - 5 + j), Black) << "point " << n;
                }
        // The number's ink lies in its cell, 10 pixels left of the disc.
        int ink = 0;
        for (int j = y - 8; j < y + 7; ++j)
            for (int i = x - 15; i < x - 6; ++i)
                ink += surface().pixel(i, j) == Black;
        EXPECT_GT(ink, 8) << "point " << n;
    }
}

// The face the point numbers are drawn in, as the classic 10 points come out on a 96 dpi
// screen: Liberation Sans of 13 pixels, unsmoothed. Its glyphs are whatever release of the
// font is installed.
QFont numberFace() {
    QFont face("Liberation Sans");
    face.setPixelSize(13);
    face.setStyleStrategy(QFont::NoAntialias);
    face.setHintingPreference(QFont::PreferFullHinting);
    return face;
}

// What the field shows once its points are numbered: each number in black with the top-left
// corner of its text cell 15 pixels left of and 8 above the point, over what lay beneath.
QImage numbered(const vcl::Surface& beneath, const field::Field& f) {
    QImage image = QImage(reinterpret_cast<const uchar*>(beneath.data()), beneath.width(),
                          beneath.height(), beneath.bytesPerLine(), QImage::Format_RGB32)
                       .copy();
    QPainter painter(&image);
    painter.setFont(numberFace());
    painter.setPen(Qt::black);
    const int ascent = QFontMetrics(numberFace()).ascent();
    for (int n = 1; n <= f.pointCount; ++n)
        painter.drawText(QPoint(f.pointX[n] + 50 - 15, f.pointY[n] + 50 - 8 + ascent),
                         QString::number(n));
    return image;
}

// Point 1 is numbered with the white brush of a fresh canvas, the later points with the black
// one the discs leave behind: the brush is clear for the numbers, so neither shows.
TEST_F(FormTest, NumberOneIsTheClassicGlyphOnATransparentBackground) {
    ASSERT_EQ(QFontInfo(numberFace()).family(), "Liberation Sans");
    type(Form1->in1, "40");
    click(Form1->Button1);
    const vcl::Surface beneath = surface();
    type(Form1->in2, "5");
    click(Form1->Button3);
    const QImage expected = numbered(beneath, Field1);
    const QFontMetrics metrics(numberFace());

    auto inADisc = [&](int x, int y) {
        for (int n = 1; n <= Field1.pointCount; ++n) {
            const int cx = Field1.pointX[n] + 50, cy = Field1.pointY[n] + 50;
            if (x >= cx - 5 && x < cx + 5 && y >= cy - 5 && y < cy + 5)
                return true;
        }
        return false;
    };
    for (int n = 1; n <= Field1.pointCount; ++n) {
        // The text cell and a pixel round it: the glyph's ink, and nothing else changed.
        const int left = Field1.pointX[n] + 50 - 15, top = Field1.pointY[n] + 50 - 8;
        const vcl::Rect around{left - 1, top - 1,
                               left + metrics.horizontalAdvance(QString::number(n)) + 1,
                               top + metrics.height() + 1};
        int wrong = 0;
        for (int y = around.top; y < around.bottom; ++y)
            for (int x = around.left; x < around.right; ++x)
                wrong += !inADisc(x, y) && surface().pixel(x, y).value != expected.pixel(x, y);
        std::string shown;
        for (const std::string& row : pictures::picture(surface(), around))
            shown += row + "\n";
        EXPECT_EQ(wrong, 0) << "number " << n << " is not the glyph over what lay beneath:\n"
                            << shown;
    }
}

TEST_F(FormTest, RejectedPointCountsDrawNothing) {
    type(Form1->in1, "40");
    click(Form1->Button1);
    const std::vector<std::uint32_t> before(surface().data(), surface().data() + 792 * 566);
    for (const char* count : {"1", "6"}) {
        type(Form1->in2, count);
        click(Form1->Button3);
        EXPECT_EQ(shown(Form1->out2), "錯誤");
        EXPECT_TRUE(std::equal(before.begin(), before.end(), surface().data()));
    }
}

// The pixels of the L-lines joining the points of the field in number order.
std::set<std::pair<int, int>> lPixels(const field::Field& f) {
    std::set<std::pair<int, int>> pixels;
    for (std::size_t i = 2; i <= 5; ++i) {
        const int x0 = f.pointX[i - 1] + 50, y0 = f.pointY[i - 1] + 50;
        const int x1 = f.pointX[i] + 50, y1 = f.pointY[i] + 50;
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
            if (x != x1)
                pixels.insert({x, y0});
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            if (y != y1)
                pixels.insert({x1, y});
        if (x0 != x1 || y0 != y1)
            pixels.insert({x1, y0});
    }
    return pixels;
}

TEST_F(FormTest, RunJoinsThePointsAndStillDoesSoOverANewField) {
    type(Form1->in1, "40");
    click(Form1->Button1);
    type(Form1->in2, "5");
    click(Form1->Button3);
    click(Form1->Button4);
    for (auto [x, y] : lPixels(Field1))
        ASSERT_EQ(surface().pixel(x, y), Black) << x << "," << y;

    click(Form1->Button1); // A new field of black rectangles; the discs are gone.
    const std::vector<std::uint32_t> field(surface().data(), surface().data() + 792 * 566);
    click(Form1->Button4);
    int changed = 0;
    for (std::size_t i = 0; i < field.size(); ++i)
        changed += field[i] != surface().data()[i];
    EXPECT_GT(changed, 0);
    for (auto [x, y] : lPixels(Field1))
        ASSERT_EQ(surface().pixel(x, y), Black) << x << "," << y;
    EXPECT_EQ(pictures::countColour(surface(), White), 0) << "rectangles after points are black";
}

TEST_F(FormTest, AResizeErasesTheDrawingAndKeepsTheControls) {
    type(Form1->in1, "40");
    click(Form1->Button1);
    window()->resize(700, 560);
    QCoreApplication::processEvents();
    EXPECT_EQ(surface().width(), 700);
    EXPECT_EQ(pictures::countColour(surface(), Background), 700 * 560);
    EXPECT_EQ(shown(Form1->out1), "ok");
    EXPECT_TRUE(vcl::widgetOf(*Form1->Button1)->isVisible());
}

// The surface stops at the designed client area, where the drawing ends; a larger window
// shows the form's colour past it and takes no more memory for the surface.
TEST_F(FormTest, ALargerWindowShowsTheFormColourPastTheSurface) {
    window()->resize(2400, 1500);
    QCoreApplication::processEvents();
    type(Form1->in1, "40");
    click(Form1->Button1);
    EXPECT_EQ(surface().width(), 792);
    EXPECT_EQ(surface().height(), 566);
    QTest::qWait(20);
    const QImage screen = window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.size(), QSize(2400, 1500));
    int differences = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            if (x < 792 && y < 566 && (x < 680 || y > 540))
                differences += screen.pixel(x, y) != surface().pixel(x, y).value;
            else if (x >= 792 || y >= 566)
                differences += screen.pixel(x, y) != Background.value;
        }
    EXPECT_EQ(differences, 0);
    EXPECT_GT(pictures::countColour(surface(), White), 0) << "the rectangles are drawn";
}

TEST_F(FormTest, TheWindowShowsTheSurface) {
    type(Form1->in1, "40");
    click(Form1->Button1);
    QTest::qWait(20);
    const QImage screen = window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int differences = 0;
    for (int y = 0; y < 566; ++y)
        for (int x = 0; x < 680; ++x)
            differences += screen.pixel(x, y) != surface().pixel(x, y).value;
    EXPECT_EQ(differences, 0);
}

// At any scale each surface pixel covers whole device pixels: a block of 2 x 2 at scale 2,
// blocks of one or two at 1.5, and never a blended colour.
TEST_F(FormTest, DrawingStaysCrispAtTheScreensScale) {
    type(Form1->in1, "40");
    click(Form1->Button1);
    type(Form1->in2, "5");
    click(Form1->Button3);
    click(Form1->Button4);
    QTest::qWait(20);
    const QPixmap grabbed = window()->grab();
    const qreal scale = grabbed.devicePixelRatio();
    const QImage screen = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.width(), qRound(792 * scale));
    const bool whole = scale == std::floor(scale);
    int wrong = 0;
    for (int y = 0; y < qRound(566 * scale); ++y)
        for (int x = 0; x < qRound(680 * scale); ++x) {
            const QRgb shown = screen.pixel(x, y);
            if (whole) {
                const int sx = x / static_cast<int>(scale), sy = y / static_cast<int>(scale);
                wrong += shown != surface().pixel(sx, sy).value;
            } else {
                wrong += shown != Black.value && shown != White.value && shown != Background.value;
            }
        }
    EXPECT_EQ(wrong, 0) << "at scale " << scale;
}

// Counts the pixels the window is asked to paint, and keeps where they lie.
class PaintMeter : public QObject {
  public:
    long painted = 0;
    QRegion region;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QRegion asked = static_cast<QPaintEvent*>(event)->region();
            for (const QRect& r : asked)
                painted += static_cast<long>(r.width()) * r.height();
            region += asked;
        }
        return false;
    }
};

// A pixel the surface changes but the window does not repaint stays stale on the screen.
TEST_F(FormTest, APressRepaintsEveryPixelItChanged) {
    struct Press {
        const char* name;
        vcl::TEdit* entry; // typed into first, unless null
        QString count;
        vcl::TButton* button;
    };
    const Press presses[] = {
        {"rectangle START", Form1->in1, "40", Form1->Button1},
        {"point START", Form1->in2, "5", Form1->Button3},
        {"RUN", nullptr, "", Form1->Button4},
        {"second point START", Form1->in2, "3", Form1->Button3},
    };
    PaintMeter meter;
    window()->installEventFilter(&meter);
    for (const Press& press : presses) {
        if (press.entry)
            type(press.entry, press.count);
        QCoreApplication::processEvents();
        const vcl::Surface before = surface();
        meter.region = QRegion();
        click(press.button);
        int changed = 0, stale = 0;
        for (int y = 0; y < 566; ++y)
            for (int x = 0; x < 680; ++x)
                if (surface().pixel(x, y) != before.pixel(x, y)) {
                    ++changed;
                    stale += !meter.region.contains(QPoint(x, y));
                }
        EXPECT_GT(changed, 0) << press.name;
        EXPECT_EQ(stale, 0) << press.name << " changed " << changed << " pixels";
    }
    window()->removeEventFilter(&meter);
}

TEST_F(FormTest, APressRepaintsOnlyWhatChangedAndShowsItAtOnce) {
    type(Form1->in1, "40");
    click(Form1->Button1);
    QCoreApplication::processEvents();
    PaintMeter meter;
    window()->installEventFilter(&meter);

    type(Form1->in2, "5");
    QCoreApplication::processEvents();
    meter.painted = 0;
    click(Form1->Button3); // One round of the event loop: the discs are on the screen.
    const long points = meter.painted;
    EXPECT_GT(points, 5 * 10 * 10);
    EXPECT_LT(points, 680 * 566 / 20) << "five discs, their numbers and the verdict, not the field";

    meter.painted = 0;
    click(Form1->Button4);
    const long lines = meter.painted;
    EXPECT_GT(lines, 0);
    EXPECT_LT(lines, 680 * 566 / 20) << "thin strips along the lines, not the field";

    meter.painted = 0;
    click(Form1->Button1);
    EXPECT_GE(meter.painted, 680L * 566) << "a new field paints the whole window";
    window()->removeEventFilter(&meter);
}

TEST_F(FormTest, EndClosesTheWindow) {
    click(Form1->Button2);
    EXPECT_FALSE(window()->isVisible());
}

struct Throw {
    const char* name;
    std::function<void()> raise;
    QString shown;
};

const Throw throws[] = {
    {"Exception", [] { throw vcl::Exception("broken"); }, "broken"},
    {"bad_alloc", [] { throw std::bad_alloc(); }, "std::bad_alloc"},
    {"int", [] { throw 42; }, "An unexpected error occurred."},
    {"hugeInvalidUtf8", [] { throw std::runtime_error("\xff\xfe" + std::string(1 << 20, 'x')); },
     QString(QChar::ReplacementCharacter) + QChar::ReplacementCharacter + QString(1998, 'x') + "…"},
    {"longChinese",
     [] {
         std::string message;
         for (int i = 0; i < 2001; ++i)
             message += "錯";
         throw vcl::Exception(message);
     },
     QString(2000, QChar(0x932F)) + "…"},
};

TEST_F(FormTest, AnyExceptionFromAHandlerIsShownAndTheProgramRunsOn) {
    for (const Throw& t : throws) {
        Form1->Button4->OnClick = [&](vcl::TObject*) { t.raise(); };
        click(Form1->Button4);
        ASSERT_NE(errorBox(), nullptr) << t.name;
        EXPECT_EQ(errorBox()->text(), leftToRight + t.shown);
        dismissErrorBox();
    }
    type(Form1->in1, "30");
    click(Form1->Button1);
    EXPECT_EQ(shown(Form1->out1), "ok");
}

// The entry shows what escapes start-up in the same words, and waits for OK.
TEST_F(FormTest, AnExceptionAtStartUpIsShownInTheSameWords) {
    for (const Throw& t : throws) {
        QString seen;
        QTimer::singleShot(0, [&] {
            if (QMessageBox* box = errorBox()) {
                seen = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        try {
            t.raise();
        } catch (...) {
            vcl::Application->ShowCurrentException();
        }
        EXPECT_EQ(seen, leftToRight + t.shown) << t.name;
    }
}

} // namespace

SCATTER_FORM_TEST_MAIN
