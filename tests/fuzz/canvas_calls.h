#pragma once

// The canvas calls the canvas fuzzer reads from its bytes, as values: the fuzzer plays them on
// our rasterizer, and the Windows tests play the same inputs on our rasterizer and on GDI.

#include "platform/canvas.h"

#include <cstddef>
#include <cstdint>
#include <ostream>

namespace canvas_calls {

// Bytes read one at a time; past the end every read gives 0.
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

inline constexpr int MaxCalls = 64;

struct Size {
    int width = 0;
    int height = 0;
};

// The surface an input draws on: its first two bytes give 1 .. 96 by 1 .. 64 pixels.
inline Size readSize(Input& in) {
    const int width = 1 + in.byte() % 96;
    const int height = 1 + in.byte() % 64;
    return {width, height};
}

struct Call {
    enum Kind { Rectangle, Ellipse, FloodFill, MoveTo, LineTo, BrushStyle, BrushColour, TextOut };
    Kind kind = Rectangle;
    int a = 0; // the coordinates, in the order of the call's arguments
    int b = 0;
    int c = 0;
    int d = 0;
    vcl::TColor colour = vcl::clBlack; // a fill's border, or the brush's new colour
    vcl::TFillStyle fill = vcl::fsBorder;
    vcl::TBrushStyle style = vcl::bsSolid;
};

// The next call. Arguments are read in the order the call takes them.
inline Call readCall(Input& in) {
    Call call;
    call.kind = static_cast<Call::Kind>(in.byte() % 8);
    switch (call.kind) {
    case Call::Rectangle:
    case Call::Ellipse:
        call.a = in.coordinate();
        call.b = in.coordinate();
        call.c = in.coordinate();
        call.d = in.coordinate();
        break;
    case Call::FloodFill:
        call.a = in.coordinate();
        call.b = in.coordinate();
        call.colour = in.byte() % 2 ? vcl::clBlack : vcl::clWhite;
        call.fill = in.byte() % 2 ? vcl::fsBorder : vcl::fsSurface;
        break;
    case Call::MoveTo:
    case Call::LineTo:
    case Call::TextOut:
        call.a = in.coordinate();
        call.b = in.coordinate();
        break;
    case Call::BrushStyle:
        call.style = in.byte() % 2 ? vcl::bsClear : vcl::bsSolid;
        break;
    case Call::BrushColour:
        call.colour = static_cast<vcl::TColor>(in.byte() * 0x010101);
        break;
    }
    return call;
}

inline void play(const Call& call, vcl::TCanvas& canvas) {
    switch (call.kind) {
    case Call::Rectangle:
        canvas.Rectangle(call.a, call.b, call.c, call.d);
        break;
    case Call::Ellipse:
        canvas.Ellipse(call.a, call.b, call.c, call.d);
        break;
    case Call::FloodFill:
        canvas.FloodFill(call.a, call.b, call.colour, call.fill);
        break;
    case Call::MoveTo:
        canvas.MoveTo(call.a, call.b);
        break;
    case Call::LineTo:
        canvas.LineTo(call.a, call.b);
        break;
    case Call::BrushStyle:
        canvas.GetBrush().SetStyle(call.style);
        break;
    case Call::BrushColour:
        canvas.GetBrush().SetColor(call.colour);
        break;
    case Call::TextOut:
        canvas.TextOut(call.a, call.b, "1");
        break;
    }
}

// The call as it would be written in the program, for reports.
inline std::ostream& operator<<(std::ostream& os, const Call& call) {
    switch (call.kind) {
    case Call::Rectangle:
    case Call::Ellipse:
        return os << (call.kind == Call::Rectangle ? "Rectangle(" : "Ellipse(") << call.a << ", "
                  << call.b << ", " << call.c << ", " << call.d << ")";
    case Call::FloodFill:
        return os << "FloodFill(" << call.a << ", " << call.b << ", "
                  << (call.colour == vcl::clBlack ? "clBlack" : "clWhite") << ", "
                  << (call.fill == vcl::fsBorder ? "fsBorder" : "fsSurface") << ")";
    case Call::MoveTo:
    case Call::LineTo:
    case Call::TextOut:
        return os << (call.kind == Call::MoveTo   ? "MoveTo("
                      : call.kind == Call::LineTo ? "LineTo("
                                                  : "TextOut(")
                  << call.a << ", " << call.b << (call.kind == Call::TextOut ? ", \"1\")" : ")");
    case Call::BrushStyle:
        return os << "Brush->Style = " << (call.style == vcl::bsClear ? "bsClear" : "bsSolid");
    case Call::BrushColour:
        return os << "Brush->Color = 0x" << std::hex << call.colour << std::dec;
    }
    return os;
}

} // namespace canvas_calls
