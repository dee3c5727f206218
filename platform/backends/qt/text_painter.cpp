#include "text_painter.h"

#include "conversions.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace vcl {

Rect QtTextPainter::paint(Surface& surface, Point topLeft, std::string_view text, const TFont& font,
                          const TBrush& brush) {
    const QFont qfont = toQFont(font);
    const QFontMetrics metrics(qfont);
    const QString qtext = toQString(text);
    const QRect cell(topLeft.x, topLeft.y, metrics.horizontalAdvance(qtext), metrics.height());
    QRect ink = metrics.boundingRect(qtext).translated(topLeft.x, topLeft.y + metrics.ascent());
    const QRect bounds(0, 0, surface.width(), surface.height());
    const QRect touched = cell.united(ink).adjusted(-1, -1, 1, 1);
    if (!touched.intersects(bounds))
        return {};

    QImage image(reinterpret_cast<uchar*>(surface.data()), surface.width(), surface.height(),
                 surface.bytesPerLine(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    if (brush.GetStyle() == bsSolid)
        painter.fillRect(cell, toQColor(brush.GetColor()));
    painter.setFont(qfont);
    painter.setPen(toQColor(font.GetColor()));
    painter.drawText(QPoint(topLeft.x, topLeft.y + metrics.ascent()), qtext);
    painter.end();
    return {touched.left(), touched.top(), touched.right() + 1, touched.bottom() + 1};
}

} // namespace vcl
