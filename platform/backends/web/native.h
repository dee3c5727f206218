#pragma once

// What stands behind the layer's objects in the browser: elements of the page.

#include "page.h"
#include "text.h"

#include "platform/native_access.h"
#include "platform/raster/parts.h"
#include "platform/raster/raster_canvas.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

struct TWidgetControl::Native {
    Native(ScatterElementKind kind, int form);
    ~Native();
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    int element;
    Rect bounds;
    TFont font; // What a label's text is drawn and measured in.
    std::function<void()> onClick;
};

struct TForm::Impl {
    Impl();
    ~Impl();

    // Erases the surface to the form's colour and shows it all once the press is over.
    void erase();
    // Puts what changed since the last time on the page's canvas.
    void flush();
    void changed(Rect area);

    int element;
    TColor colour = clBtnFace;
    TFont font;
    Surface surface;
    WebTextPainter textPainter;
    RasterCanvas canvas{surface, &textPainter};
    // What the canvas needs to catch up with the surface: the whole of it in the form's colour
    // when it was erased, and then the parts drawn since, shown as fills of one colour where
    // they are a few rectangles of one colour, copied from the surface where not.
    bool erased = false;
    std::vector<Rect> dirty;
    // What a flush hands the page, kept from one to the next so that a press allocates nothing.
    std::vector<std::uint8_t> pixels;
    std::vector<Rect> copies;
    std::vector<Fill> fills;
    bool closed = false;
};

// The form's element on the page.
[[nodiscard]] int elementOf(const TForm& form);
// The text of an element as UTF-8.
[[nodiscard]] std::string textOf(int element);

} // namespace vcl
