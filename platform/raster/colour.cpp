#include "colour.h"

namespace vcl {

Rgb colorToRgb(TColor colour) {
    if (colour < 0) {
        switch (colour & 0xFF) {
        case 0x0F: // button face
            return Rgb::fromRgb(240, 240, 240);
        default: // window text and any other system colour we do not model
            return Rgb::fromRgb(0, 0, 0);
        }
    }
    const auto bgr = static_cast<std::uint32_t>(colour);
    return Rgb::fromRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace vcl
