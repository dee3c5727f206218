#pragma once

// Test doubles for the field operations: a canvas that records every call it draws, and
// controls that keep their text and log what is done to them.

#include "platform/controls.h"
#include "platform/raster/raster_canvas.h"

#include <string>
#include <vector>

namespace recording {

struct Call {
    std::string what;
    std::vector<int> args;
    std::string text;
    vcl::TBrushStyle brushStyle;
    vcl::TColor brushColour;
    int fontSize;
};

struct SurfaceHolder {
    vcl::Surface surface{792, 566, vcl::Rgb::fromRgb(240, 240, 240)};
};

// Draws for real as well, so pixels can be checked beside the calls.
class RecordingCanvas : private SurfaceHolder, public vcl::RasterCanvas {
  public:
    RecordingCanvas() : RasterCanvas(surface) {}

    std::vector<Call> calls;

    [[nodiscard]] std::vector<Call> callsOf(const std::string& what) const {
        std::vector<Call> found;
        for (const Call& c : calls)
            if (c.what == what)
                found.push_back(c);
        return found;
    }
    using SurfaceHolder::surface;

    void Rectangle(int l, int t, int r, int b) override {
        record("Rectangle", {l, t, r, b});
        RasterCanvas::Rectangle(l, t, r, b);
    }
    void Ellipse(int l, int t, int r, int b) override {
        record("Ellipse", {l, t, r, b});
        RasterCanvas::Ellipse(l, t, r, b);
    }
    void FloodFill(int x, int y, vcl::TColor colour, vcl::TFillStyle style) override {
        record("FloodFill", {x, y, colour, style});
        RasterCanvas::FloodFill(x, y, colour, style);
    }
    void TextOut(int x, int y, std::string_view text) override {
        record("TextOut", {x, y}, std::string(text));
        RasterCanvas::TextOut(x, y, text);
    }
    void MoveTo(int x, int y) override {
        record("MoveTo", {x, y});
        RasterCanvas::MoveTo(x, y);
    }
    void LineTo(int x, int y) override {
        record("LineTo", {x, y});
        RasterCanvas::LineTo(x, y);
    }

  private:
    void record(const char* what, std::vector<int> args, std::string text = {}) {
        calls.push_back({what, std::move(args), std::move(text), GetBrush().GetStyle(),
                         GetBrush().GetColor(), GetFont().GetSize()});
    }
};

// A control that keeps its text; every read, write and repaint goes into a shared log.
class FakeControl : public vcl::TControl {
  public:
    FakeControl(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}

    std::string text;

    [[nodiscard]] std::string GetText() const override {
        log_.push_back("read " + name_);
        return text;
    }
    void SetText(std::string_view t) override {
        text = t;
        log_.push_back(name_ + " = '" + text + "'");
    }
    void Refresh() override { log_.push_back("refresh " + name_); }

  private:
    std::string name_;
    std::vector<std::string>& log_;
};

} // namespace recording
