#pragma once

// Conversions between the layer's types and the system's, for the backend's own files. Text
// is UTF-8 in the program and UTF-16 at the Win32 boundary; these are the only places that
// convert between the two.

#include "platform/application.h"
#include "win32.h"

#include <string>
#include <string_view>

namespace vcl {

// Bytes that are not UTF-8 become U+FFFD; the rest of the text is kept.
[[nodiscard]] std::wstring toUtf16(std::string_view utf8);
// A lone surrogate becomes U+FFFD; the rest of the text is kept.
[[nodiscard]] std::string toUtf8(std::wstring_view utf16);

// An error box's message as the system's message box can draw it: Wine draws the isolates
// (U+2066 to U+2069) as missing glyphs, and sets the glyphs next to any other mark of
// direction out of place, cutting the end of the line off. So the quote is given as its
// characters were typed, without its marks of direction, and nothing of it can turn the rest
// of the message around.
[[nodiscard]] std::wstring withoutMarksInQuote(const BoxText& text);

// The text of a window (a caption, an entry's contents), as UTF-8.
[[nodiscard]] std::string textOf(HWND window);
void setTextOf(HWND window, std::string_view text);

} // namespace vcl
