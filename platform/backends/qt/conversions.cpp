#include "conversions.h"

#include <algorithm>
#include <map>

namespace vcl {

namespace {

// The classic faces the program asks for, and the installed faces that stand in for them.
// The Kai faces hold every glyph of the captions; Liberation Sans keeps the classic metrics.
QStringList familiesFor(const std::string& name) {
    static const std::map<std::string, QStringList> standIns = {
        {"標楷體", {"AR PL KaitiM Big5", "AR PL UKai TW", "AR PL UKai CN"}},
        {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
    };
    const auto found = standIns.find(name);
    return found != standIns.end() ? found->second : QStringList{toQString(name)};
}

} // namespace

QFont toQFont(const TFont& font) {
    QFont q;
    q.setFamilies(familiesFor(font.GetName()));
    q.setPixelSize(std::max(1, font.pixelSize()));
    q.setStyleStrategy(QFont::NoAntialias);
    q.setHintingPreference(QFont::PreferFullHinting);
    return q;
}

} // namespace vcl
