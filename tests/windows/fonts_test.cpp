#include "platform/backends/win32/fonts.h"
#include "platform/backends/win32/utf16.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace {

using vcl::TFont;

struct FaceCase {
    const char* name;
    std::string wanted;
    std::set<std::wstring> installed;
    std::wstring face;
    friend void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }
};

class FaceTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceTest, TakesTheFirstFaceTheSystemHas) {
    const FaceCase& c = GetParam();
    auto lookup = [&](std::wstring_view face) { return c.installed.count(std::wstring(face)) > 0; };
    EXPECT_EQ(vcl::faceFor(c.wanted, lookup), c.face);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, FaceTest,
    ::testing::Values(
        FaceCase{"kaiItself", "標楷體", {L"標楷體", L"DFKai-SB"}, L"標楷體"},
        FaceCase{"kaiByItsEnglishName", "標楷體", {L"DFKai-SB", L"PMingLiU"}, L"DFKai-SB"},
        FaceCase{"debianKai", "標楷體", {L"Arial", L"AR PL UKai TW"}, L"AR PL UKai TW"},
        FaceCase{"anotherTraditionalFace", "標楷體", {L"Arial", L"PMingLiU"}, L"PMingLiU"},
        // Nothing fits: the name goes to the system's mapper, which keeps to Big5 faces.
        FaceCase{"none", "標楷體", {L"Arial"}, L"標楷體"},
        FaceCase{"sansAsTheSystemMapsIt", "MS Sans Serif", {L"Liberation Sans"}, L"MS Sans Serif"}),
    [](const auto& row) { return std::string(row.param.name); });

// A memory DC with the font for the TFont selected.
class FontOnDc {
  public:
    explicit FontOnDc(const TFont& font, const vcl::FaceLookup& installed = vcl::systemHasFace)
        : dc_(CreateCompatibleDC(nullptr)),
          font_(vcl::createFont(font, DEFAULT_QUALITY, installed)) {
        old_ = SelectObject(dc_, font_);
    }
    ~FontOnDc() {
        SelectObject(dc_, old_);
        DeleteObject(font_);
        DeleteDC(dc_);
    }
    FontOnDc(const FontOnDc&) = delete;
    FontOnDc& operator=(const FontOnDc&) = delete;

    // The characters of the text that the selected face has no glyph for.
    [[nodiscard]] std::wstring missing(const std::wstring& text) const {
        std::wstring glyphs(text.size(), L'\0');
        GetGlyphIndicesW(dc_, text.data(), static_cast<int>(text.size()),
                         reinterpret_cast<WORD*>(glyphs.data()), GGI_MARK_NONEXISTING_GLYPHS);
        std::wstring absent;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (glyphs[i] == 0xFFFF)
                absent += text[i];
        return absent;
    }
    [[nodiscard]] TEXTMETRICW metrics() const {
        TEXTMETRICW m{};
        GetTextMetricsW(dc_, &m);
        return m;
    }

  private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

const std::wstring Captions = vcl::toUtf16("矩形數30-50點數2-5錯誤");

TEST(FontTest, TheCaptionsFontHasEveryGlyphAtItsEmHeight) {
    const FontOnDc kai(TFont("標楷體", -16, vcl::clBlack));
    EXPECT_EQ(kai.missing(Captions), L"");
    EXPECT_EQ(kai.metrics().tmHeight - kai.metrics().tmInternalLeading, 16);
}

TEST(FontTest, WithoutTheKaiFaceAnotherTraditionalFaceHasEveryGlyph) {
    auto lacksKai = [](std::wstring_view face) {
        return face != L"標楷體" && face != L"DFKai-SB" && vcl::systemHasFace(face);
    };
    EXPECT_EQ(FontOnDc(TFont("標楷體", -16, vcl::clBlack), lacksKai).missing(Captions), L"");
}

TEST(FontTest, TheSansFontDrawsTheButtonsAndNumbers) {
    const FontOnDc sans(TFont("MS Sans Serif", -11, vcl::clBlack));
    EXPECT_EQ(sans.missing(L"STARTENDRUNok0123456789"), L"");
    EXPECT_EQ(sans.metrics().tmHeight - sans.metrics().tmInternalLeading, 11);
}

} // namespace
