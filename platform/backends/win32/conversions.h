#pragma once

// Conversions between the layer's types and the system's, for the backend's own files. Text
// is UTF-8 in the program and UTF-16 at the Win32 boundary; these are the only places that
// convert between the two.

#include "win32.h"

#include <string>
#include <string_view>

namespace vcl {

// Bytes that are not UTF-8 become U+FFFD; the rest of the text is kept.
[[nodiscard]] std::wstring toUtf16(std::string_view utf8);
// A lone surrogate becomes U+FFFD; the rest of the text is kept.
[[nodiscard]] std::string toUtf8(std::wstring_view utf16);

// The text as the system's message box can draw it. Wine draws the isolates (U+2066 to U+2069)
// as missing glyphs, and sets the glyphs next to any other mark of direction out of place,
// cutting the end of the line off; so an isolate's contents are given without their marks.
// What the marks are there to keep is kept: nothing inside can reach the text after it, and
// an override to right to left turns a text holding no right-to-left letter around, as it
// would inside the isolate.
[[nodiscard]] std::wstring isolatesResolved(std::wstring_view text);

// The text of a window (a caption, an entry's contents), as UTF-8.
[[nodiscard]] std::string textOf(HWND window);
void setTextOf(HWND window, std::string_view text);

} // namespace vcl
