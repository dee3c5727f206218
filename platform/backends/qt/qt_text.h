#pragma once

// Conversions between the layer's types and Qt's, for the layer's own .cpp files.

#include "platform/raster/raster_canvas.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace vcl {

[[nodiscard]] QFont toQFont(const TFont& font);
[[nodiscard]] inline QColor toQColor(Rgb c) {
    return QColor(c.red(), c.green(), c.blue());
}
[[nodiscard]] inline QColor toQColor(TColor c) {
    return toQColor(colorToRgb(c));
}
[[nodiscard]] inline QString toQString(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
[[nodiscard]] inline std::string toUtf8(const QString& s) {
    return s.toStdString();
}

// Text for a canvas, drawn by Qt into the surface's own pixels: pure colour, no smoothing,
// as the classic canvas does it.
class QtTextPainter final : public TextPainter {
  public:
    Rect paint(Surface& surface, Point topLeft, std::string_view text, const TFont& font,
               const TBrush& brush) override;
};

} // namespace vcl
