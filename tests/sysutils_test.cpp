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
        Conversion{"++4", {}}, Conversion{"-+4", {}}, Conversion{"4.0", {}},
        Conversion{"2147483648", {}}, Conversion{"-2147483649", {}}, Conversion{"21474836480", {}},
        Conversion{"-21474836480", {}}, Conversion{"99999999999999999999", {}},
        Conversion{"４０", {}}, Conversion{"40\n", {}},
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

std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct Cut {
    std::string text;
    std::size_t characters;
    std::string kept; // what comes back, "…" included
};

class Shortened : public ::testing::TestWithParam<Cut> {};

TEST_P(Shortened, CutsAfterThatManyCharactersNeverInsideOne) {
    EXPECT_EQ(vcl::shortened(GetParam().text, GetParam().characters), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Shortened,
    ::testing::Values(Cut{repeated("x", 64), 64, repeated("x", 64)},
                      Cut{repeated("x", 65), 64, repeated("x", 64) + "…"},
                      Cut{repeated("錯", 64), 64, repeated("錯", 64)},
                      Cut{repeated("錯", 65), 64, repeated("錯", 64) + "…"},
                      Cut{"x" + repeated("錯", 5000), 64, "x" + repeated("錯", 63) + "…"},
                      Cut{repeated("𝟒", 3) + "x", 3, repeated("𝟒", 3) + "…"},
                      Cut{repeated("錯", 2001), 2000, repeated("錯", 2000) + "…"}, Cut{"", 0, ""},
                      Cut{"ab", 0, "…"},
                      // Bytes that are no UTF-8 count one character each.
                      Cut{std::string(100, '\x98'), 64, std::string(64, '\x98') + "…"},
                      Cut{"\xe9\x8c" + repeated("x", 99), 3, "\xe9\x8cx…"},
                      Cut{repeated("\xff", 70), 64, repeated("\xff", 64) + "…"},
                      // A sequence that is whole but no character (the three bytes a browser's
                      // string gives a lone surrogate, an overlong form) is one, never cut
                      // into; the command line, which must print UTF-8, shows each of its bytes
                      // as U+FFFD.
                      Cut{repeated("\xED\xA0\x80", 5), 3, repeated("\xED\xA0\x80", 3) + "…"},
                      Cut{repeated("\xC0\xAF", 5), 2, repeated("\xC0\xAF", 2) + "…"}));

TEST(StrToInt, MessageQuotesAtMostSixtyFourCharactersOfTheText) {
    const std::string suffix = " is not a valid integer value.";
    for (const auto& [text, quoted] :
         {std::pair{repeated("錯", 64), "'" + repeated("錯", 64) + "'"},
          std::pair{repeated("錯", 100), "'" + repeated("錯", 64) + "…'"}}) {
        try {
            (void)StrToInt(text);
            FAIL() << "no exception";
        } catch (const vcl::Exception& e) {
            EXPECT_EQ(e.Message(), quoted + suffix);
            // The part the box isolates is what lies between the quotes, cut short or not.
            ASSERT_TRUE(e.Quoted());
            EXPECT_EQ(e.Message().substr(e.Quoted()->begin, e.Quoted()->length),
                      quoted.substr(1, quoted.size() - 2));
        }
    }
}

} // namespace
