/*
 * Checks the Win32 string conversions: UTF-8 to UTF-16 and back, the replacement of malformed
 * input, and the resolving of directional isolates in message box text. The two table-driven
 * suites run one body per row, and the lambda at the end of each table turns a row's name into the
 * test's name. GoogleTest therefore needs row names that are unique within a suite and made of
 * letters, digits or underscores.
 */
#include "platform/backends/win32/conversions.h"

#include <gtest/gtest.h>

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

// What the message box is given for a message that isolates a text: the text without the
// marks Wine cannot draw in their place, an override inside it applied, nothing reaching out.
struct Isolated {
    const char* name;
    std::wstring text;
    // The expected text is in display order, so an overridden 04 is written here as 40.
    std::wstring shown;
    friend void PrintTo(const Isolated& t, std::ostream* os) { *os << t.name; }
};

class IsolatesResolvedTest : public ::testing::TestWithParam<Isolated> {};

TEST_P(IsolatesResolvedTest, GivesTheMessageBoxNoMarkOfDirection) {
    const Isolated& t = GetParam();
    // In closedOverride the PDF ends the reversal, so 04 turns into 40 and the 1 stays behind it.
    // A nested isolate moves as one block and keeps its own order: a, bc, d becomes dbca. Brackets
    // are mirrored as well as moved, so (a] becomes [a). A PDI also ends an override opened inside
    // its isolate, and a newline ends whatever is still open.
    EXPECT_EQ(vcl::isolatesResolved(t.text), t.shown);
}

// FSI U+2068, PDI U+2069, LRI U+2066, RLI U+2067; LRE U+202A, RLE U+202B, PDF U+202C,
// LRO U+202D, RLO U+202E; LRM U+200E, RLM U+200F, ALM U+061C.
INSTANTIATE_TEST_SUITE_P(
    Messages, IsolatesResolvedTest,
    ::testing::Values(Isolated{"noIsolate", L"'abc' x", L"'abc' x"},
                      Isolated{"latin", L"'\u2068abc 12\u2069' x", L"'abc 12' x"},
                      Isolated{"empty", L"'\u2068\u2069' x", L"'' x"},
                      Isolated{"hebrew", L"'\u2068\u05E9\u05DC\u05D5\u05DD\u2069' x",
                               L"'\u05E9\u05DC\u05D5\u05DD' x"},
                      Isolated{"unclosedOverride", L"'\u2068\u202E04\u2069' is", L"'40' is"},
                      Isolated{"closedOverride",
                               L"'\u2068\u202E04\u202C"
                               L"1\u2069' x",
                               L"'401' x"},
                      Isolated{"overrideMirrorsBrackets", L"'\u2068\u202E(a]\u2069' x", L"'[a)' x"},
                      Isolated{"overrideKeepsSurrogatePairs",
                               L"'\u2068\u202Ea\xD83D\xDE00\u2069' x",
                               L"'\xD83D\xDE00"
                               L"a' x"},
                      Isolated{"overrideOverHebrewLeftToTheSystem",
                               L"'\u2068\u202Ea\u05E9\u2069' x", L"'a\u05E9' x"},
                      Isolated{"nestedRegionsTurnAsOne",
                               L"'\u2068\u202Ea\u2066bc\u2069"
                               L"d\u2069' x",
                               L"'dbca' x"},
                      Isolated{"marksLeftOut",
                               L"'\u2068\u202Aa\u202C\u200Eb\u200F\u061C\u202Dc\u2069' x",
                               L"'abc' x"},
                      Isolated{"strayPdf", L"'\u2068\u202Ca\u202Cb\u2069' x", L"'ab' x"},
                      Isolated{"pdiClosesWhatIsOpenInside",
                               L"'\u2068\u2066\u202E12\u2069"
                               L"3\u2069' x",
                               L"'213' x"},
                      Isolated{"endsWithItsParagraph", L"'\u2068\u202E12\nx\u2069", L"'21\nx"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
