#pragma once

// Conversions between the layer's types and Qt's, for the backend's own files.

#include "platform/raster/colour.h"

#include <QColor>
#include <QString>

namespace vcl {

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

} // namespace vcl
