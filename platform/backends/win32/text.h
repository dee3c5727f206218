#pragma once

// The text of the Win32 backend: which installed face draws a font the program names, and the
// GDI font for a TFont. The system's GDI draws the canvas's text itself (gdi_canvas.h).

#include "platform/graphics.h"
#include "win32.h"

#include <functional>
#include <string>
#include <string_view>

namespace vcl {

// Whether the system has a font of the face.
using FaceLookup = std::function<bool(std::wstring_view face)>;

// The face a font of this name is drawn in. A Traditional Chinese face the system lacks gives
// way to one it has, so the captions never come out as boxes; any other name, MS Sans Serif
// among them, goes to the system as it stands and the system maps it as it always does.
[[nodiscard]] std::wstring faceFor(std::string_view name, const FaceLookup& installed);
[[nodiscard]] bool systemHasFace(std::wstring_view face);

// The character set to ask for: Big5 for the Traditional Chinese faces, so that where none of
// them is installed the system's font mapper still picks a face with their glyphs.
[[nodiscard]] BYTE charsetFor(std::string_view name);

// A GDI font for the TFont, in the face faceFor gives; a negative height is the em height in
// pixels, a positive one the cell height. The caller deletes it.
[[nodiscard]] HFONT createFont(const TFont& font, BYTE quality = DEFAULT_QUALITY,
                               const FaceLookup& installed = systemHasFace);

} // namespace vcl
