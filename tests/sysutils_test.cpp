#include "platform/sysutils.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using vcl::StrToInt;

struct Conversion {
    std::string text;
    std::optional<int> value; // nullopt: the text is not a whole number
};

// A failing row names its text, not its bytes.
void PrintTo(const Conversion& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class StrToIntTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(StrToIntTest, ConvertsWholeNumbersAndRejectsTheRest) {
    const Conversion& c = GetParam();
    if (c.value) {
        EXPECT_EQ(StrToInt(c.text), *c.value);
    } else {
        EXPECT_THROW((void)StrToInt(c.text), vcl::EConvertError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StrToIntTest,
    ::testing::Values(
        Conversion{"40", 40}, Conversion{"+40", 40}, Conversion{"-0", 0}, Conversion{"007", 7},
        Conversion{" 40", 40}, Conversion{"40 ", 40}, Conversion{"\t-3\t", -3},
        Conversion{"2147483647", 2147483647}, Conversion{"-2147483648", -2147483647 - 1},
        Conversion{"0000000000000000000000000042", 42}, Conversion{"", {}}, Conversion{"   ", {}},
        Conversion{"+", {}}, Conversion{"-", {}}, Conversion{"4 0", {}}, Conversion{"40abc", {}},
        Conversion{"abc", {}}, Conversion{"0x28", {}}, Conversion{"$28", {}}, Conversion{"+-4", {}},
        Conversion{"4.0", {}}, Conversion{"2147483648", {}}, Conversion{"-2147483649", {}},
        Conversion{"21474836480", {}}, Conversion{"-21474836480", {}},
        Conversion{"99999999999999999999", {}}, Conversion{"４０", {}}, Conversion{"40\n", {}},
        Conversion{std::string("4\0"
                               "0",
                               3),
                   {}}));

TEST(StrToInt, MessageQuotesTheText) {
    try {
        (void)StrToInt("abc");
        FAIL() << "no exception";
    } catch (const vcl::Exception& e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid integer value.");
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value.");
    }
}

TEST(StrToInt, MessageOfAHugeTextIsCutShortOnACharacterBoundary) {
    std::string text = "x";
    for (int i = 0; i < 5000; ++i)
        text += "錯";
    try {
        (void)StrToInt(text);
        FAIL() << "no exception";
    } catch (const vcl::Exception& e) {
        EXPECT_LT(e.Message().size(), 200U);
        EXPECT_EQ(e.Message().rfind("…' is not a valid integer value."),
                  e.Message().size() - std::string("…' is not a valid integer value.").size());
        EXPECT_EQ(e.Message().substr(1, 4), "x錯");
        // Every character before the ellipsis is whole: 'x' then complete three-byte glyphs.
        const std::size_t glyphs = e.Message().find("…") - 2;
        EXPECT_EQ(glyphs % 3, 0U);
    }
}

} // namespace
