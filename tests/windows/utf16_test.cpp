#include "platform/backends/win32/conversions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Text {
    const char* name;
    std::string utf8;
    std::wstring utf16;
    friend void PrintTo(const Text& t, std::ostream* os) { *os << t.name; }
};

class BothWaysTest : public ::testing::TestWithParam<Text> {};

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
    EXPECT_EQ(vcl::toUtf16("4\xFF"
                           "0"),
              L"4\xFFFD"
              L"0");
    EXPECT_EQ(vcl::toUtf8(std::wstring(L"4\xD800"
                                       L"0")),
              "4\xEF\xBF\xBD"
              "0");
}

} // namespace
