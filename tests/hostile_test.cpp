// Hostile entries through the real form, offscreen: each gives the verdict or the error box
// that the conversion rules give, the program runs on, and the state is what the steps say.

#include "form_driver.h"

#include <QClipboard>

namespace {

using namespace driver;

enum class Outcome { Ok, Rejected, NotANumber };

struct Entry {
    const char* name;
    QString text;
    Outcome asRectangles;
    Outcome asPoints;
    int pointCount; // what a point START stores, when it converts
};

// Puts the text into the edit the way a user pastes it.
void paste(vcl::TEdit* edit, const QString& text) {
    auto* line = static_cast<QLineEdit*>(vcl::widgetOf(*edit));
    line->setFocus();
    line->selectAll();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
}

const QString tenThousand(10000, QChar('4'));

const Entry entries[] = {
    {"empty", "", Outcome::NotANumber, Outcome::NotANumber, 0},
    {"blanks", "   ", Outcome::NotANumber, Outcome::NotANumber, 0},
    {"plus", "+40", Outcome::Ok, Outcome::Rejected, 40},
    {"plusPoints", "+4", Outcome::Rejected, Outcome::Ok, 4},
    {"minusZero", "-0", Outcome::Rejected, Outcome::Rejected, 0},
    {"leadingBlank", " 40", Outcome::Ok, Outcome::Rejected, 40},
    {"trailingBlank", "40 ", Outcome::Ok, Outcome::Rejected, 40},
    {"blanksAroundPoints", " 3 ", Outcome::Rejected, Outcome::Ok, 3},
    {"innerBlank", "4 0", Outcome::NotANumber, Outcome::NotANumber, 0},
    {"trailingLetters", "40abc", Outcome::NotANumber, Outcome::NotANumber, 0},
    {"hex", "0x28", Outcome::NotANumber, Outcome::NotANumber, 0},
    {"dollarHex", "$28", Outcome::NotANumber, Outcome::NotANumber, 0},
    {"fullWidth", "４０", Outcome::NotANumber, Outcome::NotANumber, 0},
    {"largest", "2147483647", Outcome::Rejected, Outcome::Rejected, 2147483647},
    {"tooLarge", "2147483648", Outcome::NotANumber, Outcome::NotANumber, 0},
    {"tooSmall", "-2147483649", Outcome::NotANumber, Outcome::NotANumber, 0},
    {"tooSmallByADigit", "-21474836480", Outcome::NotANumber, Outcome::NotANumber, 0},
    {"tenThousandDigits", tenThousand, Outcome::NotANumber, Outcome::NotANumber, 0},
    {"chinese", "四十", Outcome::NotANumber, Outcome::NotANumber, 0},
    {"arabicIndic", "٤٠", Outcome::NotANumber, Outcome::NotANumber, 0},
    {"mathematicalDigits", "𝟒𝟎", Outcome::NotANumber, Outcome::NotANumber, 0},
    {"rightToLeftMark", "\u200f40", Outcome::NotANumber, Outcome::NotANumber, 0},
};

class HostileEntry : public FormTest, public ::testing::WithParamInterface<Entry> {
  protected:
    // A field with points on it, so that every kind of state can be seen to change or not.
    void SetUp() override {
        FormTest::SetUp();
        type(Form1->in1, "40");
        click(Form1->Button1);
        type(Form1->in2, "3");
        click(Form1->Button3);
    }

    void expectErrorBoxFor(const QString& text) {
        QMessageBox* box = errorBox();
        ASSERT_NE(box, nullptr);
        const QString suffix = "' is not a valid integer value.";
        EXPECT_TRUE(box->text().endsWith(suffix)) << box->text().toStdString();
        if (text.size() <= 64)
            EXPECT_EQ(box->text(),
                      leftToRight + QString("'") + QChar(0x2068) + text + QChar(0x2069) + suffix);
        else
            EXPECT_LT(box->text().size(), 120);
        dismissErrorBox();
        EXPECT_EQ(errorBox(), nullptr);
    }
};

TEST_P(HostileEntry, InTheRectangleCount) {
    const Entry& e = GetParam();
    paste(Form1->in1, e.text);
    ASSERT_EQ(static_cast<QLineEdit*>(vcl::widgetOf(*Form1->in1))->text(), e.text);
    const auto slotsX = Field1.pointX;
    click(Form1->Button1);
    switch (e.asRectangles) {
    case Outcome::Ok:
        EXPECT_EQ(shown(Form1->out1), "ok");
        EXPECT_GT(Field1.takenCells(), 0);
        break;
    case Outcome::Rejected:
        EXPECT_EQ(shown(Form1->out1), "錯誤");
        break;
    case Outcome::NotANumber:
        expectErrorBoxFor(e.text);
        EXPECT_EQ(shown(Form1->out1), "");
        break;
    }
    if (e.asRectangles != Outcome::Ok) {
        EXPECT_EQ(Field1.takenCells(), 0);
        EXPECT_EQ(pictures::countColour(surface(), pictures::Background), 792 * 566);
    }
    EXPECT_EQ(Field1.pointX, slotsX);
    EXPECT_EQ(Field1.pointCount, 3);
    // And the form still answers.
    type(Form1->in1, "30");
    click(Form1->Button1);
    EXPECT_EQ(shown(Form1->out1), "ok");
}

TEST_P(HostileEntry, InThePointCount) {
    const Entry& e = GetParam();
    paste(Form1->in2, e.text);
    const field::Field before = Field1;
    const std::vector<std::uint32_t> pixels(surface().data(), surface().data() + 792 * 566);
    click(Form1->Button3);
    switch (e.asPoints) {
    case Outcome::Ok:
        EXPECT_EQ(shown(Form1->out2), "ok");
        EXPECT_EQ(Field1.pointCount, e.pointCount);
        EXPECT_EQ(Field1.takenCells(), before.takenCells() + e.pointCount);
        break;
    case Outcome::Rejected:
        EXPECT_EQ(shown(Form1->out2), "錯誤");
        EXPECT_EQ(Field1.pointCount, e.pointCount);
        break;
    case Outcome::NotANumber:
        expectErrorBoxFor(e.text);
        EXPECT_EQ(shown(Form1->out2), "");
        EXPECT_EQ(Field1.pointCount, 3);
        break;
    }
    if (e.asPoints != Outcome::Ok) {
        EXPECT_EQ(Field1.pointX, before.pointX);
        EXPECT_EQ(Field1.pointY, before.pointY);
        EXPECT_EQ(Field1.grid, before.grid);
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), surface().data()));
    }
    // RUN never reads past the fifth slot, whatever was stored.
    click(Form1->Button4);
    EXPECT_EQ(errorBox(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Entries, HostileEntry, ::testing::ValuesIn(entries),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FormTest, APastedTextKeepsWhatComesBeforeItsFirstLineBreak) {
    struct Paste {
        QString before;
        int cursor;
        QString pasted;
        QString kept;
        int cursorAfter; // just after what the paste kept
    };
    const Paste pastes[] = {
        {"", 0, "4\n0", "4", 1},     {"", 0, "40\n", "40", 2},       {"", 0, "\n40", "", 0},
        {"", 0, "4\r\n0\n", "4", 1}, {"12", 1, "3\n4\n5", "132", 2}, {"", 0, "40\r", "40", 2},
    };
    auto* line = static_cast<QLineEdit*>(vcl::widgetOf(*Form1->in1));
    for (const Paste& p : pastes) {
        line->setText(p.before);
        line->setFocus();
        line->setCursorPosition(p.cursor);
        QApplication::clipboard()->setText(p.pasted);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(line->text(), p.kept) << p.pasted.toStdString();
        EXPECT_EQ(line->cursorPosition(), p.cursorAfter) << p.pasted.toStdString();
    }
    paste(Form1->in1, "40\nand more");
    click(Form1->Button1);
    EXPECT_EQ(shown(Form1->out1), "ok");
}

} // namespace
