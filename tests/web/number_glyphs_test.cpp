// The page's table of the points' numbers: found for each number the field draws in its face
// and size, and for nothing else, each map of coverage the size of its ink and inside the cell
// about it. That the glyphs are Qt's is the Linux build's number-glyphs test.

#include "platform/backends/web/number_glyphs.h"

#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vcl::drawnNumber;
using vcl::numberGlyphs;

TEST(NumberGlyphs, EachNumberOfTheFieldIsFoundInItsFaceAndSizeOnly) {
    vcl::TFont font;
    font.SetSize(10);
    ASSERT_EQ(numberGlyphs.face, font.GetName());
    ASSERT_EQ(numberGlyphs.pixelSize, font.pixelSize());
    for (int n = 1; n <= 5; ++n) {
        const std::string text = std::to_string(n);
        const vcl::DrawnText* found = drawnNumber(text, numberGlyphs.face, numberGlyphs.pixelSize);
        ASSERT_NE(found, nullptr) << text;
        EXPECT_EQ(found->text, text);
        EXPECT_EQ(drawnNumber(text, vcl::KaiFace, numberGlyphs.pixelSize), nullptr) << text;
        EXPECT_EQ(drawnNumber(text, numberGlyphs.face, numberGlyphs.pixelSize + 1), nullptr)
            << text;
    }
    for (const char* text : {"", "0", "6", "12", "5 ", "a", "\xff"})
        EXPECT_EQ(drawnNumber(text, numberGlyphs.face, numberGlyphs.pixelSize), nullptr)
            << '"' << text << '"';
}

TEST(NumberGlyphs, EachMapIsItsInkAndLiesInItsCell) {
    for (const vcl::DrawnText& drawn : numberGlyphs.texts) {
        const vcl::Rect ink = drawn.ink;
        ASSERT_FALSE(ink.isEmpty()) << drawn.text;
        EXPECT_EQ(drawn.coverage.size(), static_cast<std::size_t>(ink.width() * ink.height()))
            << drawn.text;
        EXPECT_TRUE(ink.left >= 0 && ink.top >= 0 && ink.right <= drawn.cell.x &&
                    ink.bottom <= drawn.cell.y)
            << drawn.text;
        for (std::uint8_t alpha : drawn.coverage)
            EXPECT_TRUE(alpha == 0 || alpha == 255) << drawn.text;
    }
}

} // namespace
