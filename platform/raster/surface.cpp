#include "surface.h"

#include <cassert>

namespace vcl {

Surface::Surface(int width, int height, Rgb fill) {
    reset(width, height, fill);
}

void Surface::reset(int width, int height, Rgb fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   fill.value);
}

Rgb Surface::pixel(int x, int y) const {
    assert(bounds().contains({x, y}) && "pixel read outside the surface");
    return Rgb{pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)]};
}

void Surface::setPixel(int x, int y, Rgb colour) {
    if (!bounds().contains({x, y}))
        return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = colour.value;
}

void Surface::fillSpan(int y, long long x0, long long x1, Rgb colour) {
    if (y < 0 || y >= height_)
        return;
    const long long from = std::max(x0, 0LL);
    const long long to = std::min(x1, static_cast<long long>(width_) - 1);
    if (from > to)
        return;
    auto* row = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    std::fill(row + from, row + to + 1, colour.value);
}

void Surface::fillRect(Rect r, Rgb colour) {
    const Rect clipped = r.intersected(bounds());
    if (clipped.isEmpty())
        return;
    for (int y = clipped.top; y < clipped.bottom; ++y)
        fillSpan(y, clipped.left, clipped.right - 1, colour);
}

std::vector<std::uint8_t> Surface::rgba(Rect part) const {
    std::vector<std::uint8_t> bytes;
    appendRgba(part, bytes);
    return bytes;
}

void Surface::appendRgba(Rect part, std::vector<std::uint8_t>& bytes) const {
    const Rect shown = part.intersected(bounds());
    if (shown.isEmpty())
        return;
    std::size_t at = bytes.size();
    bytes.resize(at + static_cast<std::size_t>(shown.width()) *
                          static_cast<std::size_t>(shown.height()) * 4);
    for (int y = shown.top; y < shown.bottom; ++y) {
        const std::uint32_t* row =
            pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        for (int x = shown.left; x < shown.right; ++x) {
            const Rgb p{row[x]};
            bytes[at++] = p.red();
            bytes[at++] = p.green();
            bytes[at++] = p.blue();
            bytes[at++] = 0xFF;
        }
    }
}

} // namespace vcl
