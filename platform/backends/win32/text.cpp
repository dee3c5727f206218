// The fonts on Win32: the faces that stand in for the program's, and the GDI fonts made of them.

#include "text.h"

#include "conversions.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vcl {

namespace {

// The Traditional Chinese Kai face the captions are written in, then faces that hold its
// glyphs: its English name, the Kai faces of Linux desktops (which Wine sees), and the Hei and
// Ming faces of Traditional Chinese Windows.
constexpr std::array<std::string_view, 7> KaiStandIns = {
    KaiFace,    "DFKai-SB", "AR PL UKai TW", "AR PL KaitiM Big5", "Microsoft JhengHei",
    "PMingLiU", "MingLiU"};

int CALLBACK noteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0; // One is enough.
}

} // namespace

bool systemHasFace(std::wstring_view face) {
    if (face.empty() || face.size() >= LF_FACESIZE)
        return false;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::copy(face.begin(), face.end(), wanted.lfFaceName);
    HDC dc = CreateCompatibleDC(nullptr);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, noteFound, reinterpret_cast<LPARAM>(&found), 0);
    DeleteDC(dc);
    return found;
}

std::wstring faceFor(std::string_view name, const FaceLookup& installed) {
    if (name == KaiFace) {
        for (std::string_view standIn : KaiStandIns) {
            std::wstring face = toUtf16(standIn);
            if (installed(face))
                return face;
        }
    }
    return toUtf16(name);
}

BYTE charsetFor(std::string_view name) {
    return name == KaiFace ? CHINESEBIG5_CHARSET : DEFAULT_CHARSET;
}

HFONT createFont(const TFont& font, BYTE quality, const FaceLookup& installed) {
    LOGFONTW logFont{};
    logFont.lfHeight = font.GetHeight();
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = charsetFor(font.GetName());
    logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = quality;
    logFont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring face = faceFor(font.GetName(), installed);
    const std::size_t length = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    std::copy_n(face.begin(), length, logFont.lfFaceName);
    return CreateFontIndirectW(&logFont);
}

} // namespace vcl
