#pragma once

// The Qt side of a form, for the backend's own files.

#include "conversions.h"
#include "native.h"
#include "text_painter.h"

#include "platform/raster/raster_canvas.h"

#include <QImage>
#include <QWidget>

namespace vcl {

class FormWindow final : public QWidget {
  public:
    explicit FormWindow(TForm& form);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    TForm& form_;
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

} // namespace vcl
