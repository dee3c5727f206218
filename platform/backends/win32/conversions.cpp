// Conversions between UTF-8 and the system's UTF-16.

#include "conversions.h"

#include <climits>
#include <stdexcept>
#include <vector>

namespace vcl {

namespace {

// The system's conversions count in int.
int lengthOf(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("text too long for the window system");
    return static_cast<int>(size);
}

// The marks of directional formatting.
constexpr wchar_t LRE = 0x202A, RLE = 0x202B, PDF = 0x202C, LRO = 0x202D, RLO = 0x202E;
constexpr wchar_t LRI = 0x2066, RLI = 0x2067, FSI = 0x2068, PDI = 0x2069;
constexpr wchar_t LRM = 0x200E, RLM = 0x200F, ALM = 0x061C;

bool opensIsolate(wchar_t c) {
    return c == LRI || c == RLI || c == FSI;
}

bool opensEmbedding(wchar_t c) {
    return c == LRE || c == RLE || c == LRO || c == RLO;
}

// Where the system's line breaking starts a new paragraph, which ends every isolate.
bool endsParagraph(wchar_t c) {
    return c == L'\n' || c == L'\r' || c == 0x1C || c == 0x1D || c == 0x1E || c == 0x85 ||
           c == 0x2029;
}

// Whether the system writes the character from right to left, by its own table. The scripts
// written so beyond the Basic Multilingual Plane lie in U+10800 to U+10FFF and U+1E800 to
// U+1EFFF: their high surrogates are told here.
bool rightToLeft(wchar_t c) {
    if ((c >= 0xD802 && c <= 0xD803) || (c >= 0xD83A && c <= 0xD83B))
        return true;
    WORD type = C2_NOTAPPLICABLE;
    GetStringTypeW(CT_CTYPE2, &c, 1, &type);
    return type == C2_RIGHTTOLEFT;
}

// The bracket a character turned around becomes, as the system mirrors it.
wchar_t mirrored(wchar_t c) {
    constexpr std::wstring_view pairs = L"()[]{}<>";
    const std::size_t at = pairs.find(c);
    return at == std::wstring_view::npos ? c : pairs[at ^ 1];
}

// Where the isolate whose contents start at `begin` ends: at its PDI, or where its paragraph
// ends.
std::size_t isolateEnd(std::wstring_view text, std::size_t begin) {
    int depth = 0;
    for (std::size_t i = begin; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (endsParagraph(c))
            return i;
        if (opensIsolate(c))
            ++depth;
        else if (c == PDI && depth-- == 0)
            return i;
    }
    return text.size();
}

// The characters shown for what follows `i` in an isolate's contents, up to where the mark
// `opening` (none for the isolate itself) is closed; `i` is left after its closing. The marks
// are left out; an override to right to left turns a text that holds no right-to-left letter
// around, as the system would draw it.
std::wstring shownUntilClosed(std::wstring_view text, std::size_t& i, wchar_t opening) {
    std::vector<std::wstring> pieces;
    while (i < text.size()) {
        const wchar_t c = text[i++];
        if (opensEmbedding(c) || opensIsolate(c)) {
            pieces.push_back(shownUntilClosed(text, i, c));
        } else if (c == PDF) {
            // One that closes no embedding or override of the text does nothing.
            if (opensEmbedding(opening))
                break;
        } else if (c == PDI) {
            // It closes the isolate it ends, and the embeddings left open inside it.
            if (opensIsolate(opening))
                break;
            if (opensEmbedding(opening)) {
                --i;
                break;
            }
        } else if (c != LRM && c != RLM && c != ALM) {
            std::wstring piece(1, c);
            if (IS_HIGH_SURROGATE(c) && i < text.size() && IS_LOW_SURROGATE(text[i]))
                piece += text[i++];
            pieces.push_back(piece);
        }
    }
    const auto holdsRightToLeft = [&] {
        for (const std::wstring& piece : pieces)
            for (const wchar_t c : piece)
                if (rightToLeft(c))
                    return true;
        return false;
    };
    std::wstring shown;
    if (opening == RLO && !holdsRightToLeft()) {
        for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
            shown += piece->size() == 1 ? std::wstring(1, mirrored(piece->front())) : *piece;
    } else {
        for (const std::wstring& piece : pieces)
            shown += piece;
    }
    return shown;
}

} // namespace

std::wstring isolatesResolved(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // A PDI that closes no isolate does nothing, but would be drawn.
        if (c == PDI)
            continue;
        if (!opensIsolate(c)) {
            out += c;
            continue;
        }
        const std::size_t end = isolateEnd(text, i + 1);
        std::size_t at = 0;
        out += shownUntilClosed(text.substr(i + 1, end - i - 1), at, 0);
        // Past the PDI, if the isolate has one.
        i = end < text.size() && text[end] == PDI ? end : end - 1;
    }
    return out;
}

std::wstring toUtf16(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int inLength = lengthOf(utf8.size());
    const int outLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLength, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(outLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLength, out.data(), outLength);
    return out;
}

std::string toUtf8(std::wstring_view utf16) {
    if (utf16.empty())
        return {};
    const int inLength = lengthOf(utf16.size());
    const int outLength =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), inLength, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(outLength), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), inLength, out.data(), outLength, nullptr,
                        nullptr);
    return out;
}

std::string textOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return toUtf8(text);
}

void setTextOf(HWND window, std::string_view text) {
    SetWindowTextW(window, toUtf16(text).c_str());
}

} // namespace vcl
