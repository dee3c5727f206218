#pragma once

// What stands behind the layer's objects on Qt: the form's window and its drawing surface, and
// each control's widget; for the backend's own files and for tests that drive the real widgets.

#include "text.h"

#include "platform/native_access.h"
#include "platform/raster/raster_canvas.h"
#include "platform/raster/surface.h"

class QImage;
class QWidget;

namespace vcl {

class FormWindow;

// The widget belongs to the form's window, which deletes it.
struct TWidgetControl::Native {
    QWidget* widget;
};

struct TForm::Impl {
    explicit Impl(TForm& form);

    // Erases the surface to the form's colour, at the window's current size up to the designed
    // client area: nothing the program draws reaches past that, however large the window.
    void erase();
    // The surface as an image Qt can paint, sharing its pixels.
    [[nodiscard]] QImage image() const;

    TColor colour = clBtnFace;
    int designedWidth = 0; // The client area SetBounds gave, which bounds the surface.
    int designedHeight = 0;
    Surface surface;
    QtTextPainter textPainter;
    RasterCanvas canvas{surface, &textPainter};
    FormWindow* window; // Owned here; deleted after the controls.
};

[[nodiscard]] inline QWidget* widgetOf(const TWidgetControl& control) {
    return NativeAccess::native(control).widget;
}
// The form's top-level window.
[[nodiscard]] QWidget* windowOf(const TForm& form);
// The pixels of the form's drawing surface.
[[nodiscard]] const Surface& surfaceOf(const TForm& form);

} // namespace vcl
