#pragma once

#include "platform/graphics.h"

namespace vcl {

// The pixel a TColor stands for in our own surfaces. The system colours take the classic
// scheme, whatever the desktop's: the button face is light grey, and the rest are black.
[[nodiscard]] Rgb colorToRgb(TColor colour);

} // namespace vcl
