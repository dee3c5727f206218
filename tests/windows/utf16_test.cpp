#include "platform/backends/win32/conversions.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

struct Text {
    const char* name;
    std::string utf8;
    // Holds UTF-16 code units, since wchar_t is 16 bits wide on Windows, so one character may take
    // two elements.
    std::wstring utf16;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
    // raw bytes.
    friend void PrintTo(const Text& t, std::ostream* os) { *os << t.name; }
};

class BothWaysTest : public ::testing::TestWithParam<Text> {};

// Each row is checked in both directions, so it must be well formed in both encodings; malformed
// text does not survive the round trip and has its own test. For the surrogate row, U+1F600 less
// 0x10000 is 0xF600: its top ten bits, 0x3D, give 0xD83D and its low ten, 0x200, give 0xDE00. The
// innerNul row passes its length of 3 because a constructor given only the pointer would stop at
// the NUL.
TEST_P(BothWaysTest, ConvertsToUtf16AndBack) {
    const Text& t = GetParam();
    EXPECT_EQ(vcl::toUtf16(t.utf8), t.utf16);
    EXPECT_EQ(vcl::toUtf8(t.utf16), t.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BothWaysTest,
    ::testing::Values(Text{"empty", "", L""},
                      Text{"captions", "矩形數30-50 點數2-5", L"矩形數30-50 點數2-5"},
                      Text{"verdict", "錯誤", L"\x932F\x8AA4"},
                      Text{"outsideTheBasicPlane", "\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
                      Text{"innerNul",
                           std::string("4\0"
                                       "0",
                                       3),
                           std::wstring(L"4\0"
                                        L"0",
                                        3)}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Utf16Test, WhatIsNotUtf8BecomesAReplacementAndTheRestStays) {
    // The literal is split because a hex escape takes in every hex digit that follows, so the
    // final 0 would join \xFF. That byte never occurs in UTF-8 and turns into one U+FFFD.
    EXPECT_EQ(vcl::toUtf16("4\xFF"
                           "0"),
              L"4\xFFFD"
              L"0");
    // A high surrogate followed by an ordinary 0 has no partner, so it becomes U+FFFD, which is EF
    // BF BD in UTF-8.
    EXPECT_EQ(vcl::toUtf8(std::wstring(L"4\xD800"
                                       L"0")),
              "4\xEF\xBF\xBD"
              "0");
}

// What the message box is given for a message that quotes a text: the quote's characters as
// they were typed, without the marks of direction Wine cannot draw in their place; the rest
// of the message as it stands.
struct Quoting {
    const char* name;
    std::string message;
    std::optional<vcl::QuotedPart> quoted;
    std::wstring shown;
    friend void PrintTo(const Quoting& t, std::ostream* os) { *os << t.name; }
};

class WithoutMarksInQuoteTest : public ::testing::TestWithParam<Quoting> {};

TEST_P(WithoutMarksInQuoteTest, GivesTheMessageBoxNoMarkOfDirectionInTheQuote) {
    const Quoting& t = GetParam();
    EXPECT_EQ(vcl::withoutMarksInQuote({t.message, t.quoted}), t.shown);
}

// RLO U+202E (E2 80 AE), LRE U+202A, PDF U+202C, LRO U+202D; FSI U+2068 (E2 81 A8), PDI
// U+2069, LRI U+2066, RLI U+2067; LRM U+200E (E2 80 8E), RLM U+200F; ALM U+061C (D8 9C).
INSTANTIATE_TEST_SUITE_P(
    Messages, WithoutMarksInQuoteTest,
    ::testing::Values(
        Quoting{"noQuote", "\u202E'abc' x", std::nullopt, L"\u202E'abc' x"},
        Quoting{"latin", "'abc 12' x", vcl::QuotedPart{1, 6}, L"'abc 12' x"},
        Quoting{"empty", "'' x", vcl::QuotedPart{1, 0}, L"'' x"},
        Quoting{"hebrew", "'\u05E9\u05DC' x", vcl::QuotedPart{1, 4}, L"'\u05E9\u05DC' x"},
        Quoting{"overrideAsTyped", "'\u202E04' is", vcl::QuotedPart{1, 5}, L"'04' is"},
        Quoting{"everyMark",
                "'\u202Aa\u202C\u2066\u200Eb\u200F\u2069\u061C\u202Dc\u2067\u2068\u202E' x",
                vcl::QuotedPart{1, 35}, L"'abc' x"},
        Quoting{"marksAroundTheQuoteKept", "\u200E'\u202Ea' x\u200F", vcl::QuotedPart{4, 4},
                L"\u200E'a' x\u200F"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
