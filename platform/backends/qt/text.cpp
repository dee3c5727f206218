// The fonts on Qt, and the canvas's text drawn by Qt.

#include "text.h"

#include "conversions.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <map>

namespace vcl {

namespace {

// The classic faces the program asks for, and the installed faces that stand in for them.
// The Kai faces hold every glyph of the captions; Liberation Sans keeps the classic metrics.
QStringList familiesFor(const std::string& name) {
    static const std::map<std::string, QStringList> standIns = {
        {KaiFace, {"AR PL KaitiM Big5", "AR PL UKai TW", "AR PL UKai CN"}},
        {SansFace, {"Liberation Sans", "DejaVu Sans"}},
    };
    const auto found = standIns.find(name);
    return found != standIns.end() ? found->second : QStringList{toQString(name)};
}

} // namespace

QFont toQFont(const TFont& font) {
    QFont q;
    q.setFamilies(familiesFor(font.GetName()));
    q.setPixelSize(font.pixelSize());
    q.setStyleStrategy(QFont::NoAntialias);
    q.setHintingPreference(QFont::PreferFullHinting);
    return q;
}

Point QtTextPainter::cell(std::string_view text, const TFont& font) {
    const QFontMetrics metrics(toQFont(font));
    return {metrics.horizontalAdvance(toQString(text)), metrics.height()};
}

Rect QtTextPainter::paint(Surface& surface, Point topLeft, std::string_view text,
                          const TFont& font) {
    const QFont qfont = toQFont(font);
    const QFontMetrics metrics(qfont);
    const QString qtext = toQString(text);
    const QRect ink =
        metrics.boundingRect(qtext).translated(topLeft.x, topLeft.y + metrics.ascent());
    const QRect bounds(0, 0, surface.width(), surface.height());
    const QRect touched = ink.adjusted(-1, -1, 1, 1);
    if (!touched.intersects(bounds))
        return {};

    QImage image(reinterpret_cast<uchar*>(surface.data()), surface.width(), surface.height(),
                 surface.bytesPerLine(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(qfont);
    painter.setPen(toQColor(font.GetColor()));
    painter.drawText(QPoint(topLeft.x, topLeft.y + metrics.ascent()), qtext);
    painter.end();
    return {touched.left(), touched.top(), touched.right() + 1, touched.bottom() + 1};
}

} // namespace vcl
