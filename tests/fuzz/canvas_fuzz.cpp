// Arbitrary drawing calls with arbitrary arguments and brush states on a small surface:
// coordinates far outside it, huge and negative sizes, fills from anywhere. Nothing may read
// or write outside the surface, and every pixel keeps one of the colours that were drawn.

#include "platform/raster/raster_canvas.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    [[nodiscard]] bool empty() const { return size_ == 0; }
    std::uint8_t byte() {
        if (size_ == 0)
            return 0;
        --size_;
        return *data_++;
    }
    // Mostly small coordinates near the surface, sometimes anything at all.
    int coordinate() {
        const std::uint8_t kind = byte();
        if (kind < 200)
            return static_cast<int>(byte()) - 64;
        std::uint32_t raw = 0;
        for (int i = 0; i < 4; ++i)
            raw = (raw << 8) | byte();
        return static_cast<int>(raw);
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const int width = 1 + in.byte() % 96;
    const int height = 1 + in.byte() % 64;
    vcl::Surface surface(width, height, vcl::colorToRgb(vcl::clBtnFace));
    vcl::RasterCanvas canvas(surface);
    std::set<std::uint32_t> colours = {vcl::colorToRgb(vcl::clBtnFace).value,
                                       vcl::colorToRgb(vcl::clBlack).value,
                                       vcl::colorToRgb(vcl::clWhite).value};
    for (int calls = 0; calls < 64 && !in.empty(); ++calls) {
        switch (in.byte() % 8) {
        case 0:
            canvas.Rectangle(in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate());
            break;
        case 1:
            canvas.Ellipse(in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate());
            break;
        case 2: {
            const int x = in.coordinate();
            const int y = in.coordinate();
            const vcl::TColor border = in.byte() % 2 ? vcl::clBlack : vcl::clWhite;
            canvas.FloodFill(x, y, border, in.byte() % 2 ? vcl::fsBorder : vcl::fsSurface);
            break;
        }
        case 3:
            canvas.MoveTo(in.coordinate(), in.coordinate());
            break;
        case 4:
            canvas.LineTo(in.coordinate(), in.coordinate());
            break;
        case 5:
            canvas.GetBrush().SetStyle(in.byte() % 2 ? vcl::bsClear : vcl::bsSolid);
            break;
        case 6: {
            const vcl::TColor colour = static_cast<vcl::TColor>(in.byte() * 0x010101);
            canvas.GetBrush().SetColor(colour);
            colours.insert(vcl::colorToRgb(colour).value);
            break;
        }
        case 7:
            canvas.TextOut(in.coordinate(), in.coordinate(), "1");
            break;
        }
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!colours.count(surface.pixel(x, y).value))
                std::abort();
    return 0;
}
