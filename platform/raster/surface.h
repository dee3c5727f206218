#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <vector>

namespace vcl {

// A window-sized pixel buffer, 32 bits a pixel (0xFFRRGGBB), rows top to bottom.
// Every write is clipped to the buffer, so callers may pass any coordinates.
class Surface {
  public:
    Surface() = default;
    Surface(int width, int height, Rgb fill);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Rect bounds() const { return {0, 0, width_, height_}; }

    [[nodiscard]] Rgb pixel(int x, int y) const;
    void setPixel(int x, int y, Rgb colour);
    // Paints the pixels of one row from x0 to x1 inclusive, clipped.
    void fillSpan(int y, long long x0, long long x1, Rgb colour);
    void fillRect(Rect r, Rgb colour);
    void fill(Rgb colour) { fillRect(bounds(), colour); }
    // Gives the buffer a new size, every pixel set to the given colour.
    void reset(int width, int height, Rgb fill);

    [[nodiscard]] std::uint32_t* data() { return pixels_.data(); }
    [[nodiscard]] const std::uint32_t* data() const { return pixels_.data(); }
    [[nodiscard]] int bytesPerLine() const { return width_ * 4; }
    // A part of the surface, clipped to it, as a browser's image data holds it: red, green,
    // blue and alpha, a byte each, a pixel at a time, rows top to bottom.
    [[nodiscard]] std::vector<std::uint8_t> rgba(Rect part) const;
    // The same, put at the end of bytes: many parts go to the browser in one buffer.
    void appendRgba(Rect part, std::vector<std::uint8_t>& bytes) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

} // namespace vcl
