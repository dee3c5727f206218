// Arbitrary drawing calls with arbitrary arguments and brush states on a small surface:
// coordinates far outside it, huge and negative sizes, fills from anywhere. Nothing may read
// or write outside the surface, and every pixel keeps one of the colours that were drawn.

#include "canvas_calls.h"
#include "platform/raster/raster_canvas.h"

#include <cstdint>
#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    canvas_calls::Input in(data, size);
    const canvas_calls::Size area = canvas_calls::readSize(in);
    vcl::Surface surface(area.width, area.height, vcl::colorToRgb(vcl::clBtnFace));
    vcl::RasterCanvas canvas(surface);
    std::set<std::uint32_t> colours = {vcl::colorToRgb(vcl::clBtnFace).value,
                                       vcl::colorToRgb(vcl::clBlack).value,
                                       vcl::colorToRgb(vcl::clWhite).value};
    for (int calls = 0; calls < canvas_calls::MaxCalls && !in.empty(); ++calls) {
        const canvas_calls::Call call = canvas_calls::readCall(in);
        if (call.kind == canvas_calls::Call::BrushColour)
            colours.insert(vcl::colorToRgb(call.colour).value);
        canvas_calls::play(call, canvas);
    }
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (!colours.count(surface.pixel(x, y).value))
                std::abort();
    return 0;
}
