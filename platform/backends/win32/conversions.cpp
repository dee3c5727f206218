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

// The marks of directional formatting: embeddings, overrides and their end, isolates and
// theirs, and the marks of a direction.
bool marksDirection(wchar_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
           c == 0x200F || c == 0x061C;
}

} // namespace

std::wstring withoutMarksInQuote(const BoxText& text) {
    if (!text.quoted)
        return toUtf16(text.message);
    const std::string_view message = text.message;
    std::wstring quote = toUtf16(message.substr(text.quoted->begin, text.quoted->length));
    std::erase_if(quote, marksDirection);
    return toUtf16(message.substr(0, text.quoted->begin)) + quote +
           toUtf16(message.substr(text.quoted->begin + text.quoted->length));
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
