#include "platform/backends/win32/conversions.h"
#include "platform/backends/win32/text.h"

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
    // The face and the character set the system picked for the font.
    [[nodiscard]] std::wstring face() const {
        wchar_t name[LF_FACESIZE] = {};
        GetTextFaceW(dc_, LF_FACESIZE, name);
        return name;
    }
    [[nodiscard]] int charset() const { return GetTextCharset(dc_); }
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

// Where the system has no face of any name the program knows, the name goes to the system's
// font mapper, which must still pick a face with every caption glyph: the font asks for Big5.
TEST(FontTest, WhereNoFaceOfItsNamesIsInstalledTheMapperPicksOneWithEveryGlyph) {
    const FontOnDc kai(TFont("標楷體", -16, vcl::clBlack), [](std::wstring_view) { return false; });
    EXPECT_EQ(kai.charset(), CHINESEBIG5_CHARSET) << "picked " << vcl::toUtf8(kai.face());
    EXPECT_EQ(kai.missing(Captions), L"") << "picked " << vcl::toUtf8(kai.face());
}

// The same in a system where not even 標楷體 is mapped to a face, as the test prefix maps it:
// this program again, in a process that starts with the mapping taken out of the registry.
TEST(FontTest, TheMapperPicksAFaceWithEveryGlyphAlsoWhereNothingStandsInForTheKaiFace) {
    const wchar_t* const replacements = L"Software\\Wine\\Fonts\\Replacements";
    const wchar_t* const kai = L"標楷體";
    HKEY key = nullptr;
    std::wstring kept;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, replacements, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) ==
        ERROR_SUCCESS) {
        wchar_t value[LF_FACESIZE] = {};
        DWORD size = sizeof value;
        if (RegQueryValueExW(key, kai, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) ==
            ERROR_SUCCESS)
            kept = value;
        RegDeleteValueW(key, kai);
    }
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = std::wstring(L"\"") + self +
                           L"\" --gtest_filter=FontTest.WhereNoFaceOfItsNamesIsInstalled*";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    DWORD status = 1;
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &child)) {
        WaitForSingleObject(child.hProcess, 60000);
        GetExitCodeProcess(child.hProcess, &status);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    }
    if (key) {
        if (!kept.empty())
            RegSetValueExW(key, kai, 0, REG_SZ, reinterpret_cast<const BYTE*>(kept.c_str()),
                           static_cast<DWORD>((kept.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    EXPECT_EQ(status, 0u) << "the caption font, with nothing standing in for 標楷體, lacks glyphs "
                             "or Big5 (its run is above)";
}

TEST(FontTest, TheSansFontDrawsTheButtonsAndNumbers) {
    const FontOnDc sans(TFont("MS Sans Serif", -11, vcl::clBlack));
    EXPECT_EQ(sans.missing(L"STARTENDRUNok0123456789"), L"");
    EXPECT_EQ(sans.metrics().tmHeight - sans.metrics().tmInternalLeading, 11);
}

} // namespace
