// Makes platform/backends/web/number_glyphs.cpp: the points' numbers as the Linux build draws
// them, each drawn by the Qt backend's own text painter into a surface of the rasterizer, in the
// field's font, and read back pixel by pixel. With --check FILE it compares them with FILE
// instead and says what differs: a change of the installed face or of the way Qt draws it
// shows there.
//   number_glyphs OUT | number_glyphs --check FILE

#include "field/field.h"
#include "platform/backends/qt/text.h"
#include "platform/raster/colour.h"

#include <QGuiApplication>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr vcl::Rgb paper = vcl::Rgb::fromRgb(255, 255, 255);

// The font the field draws its numbers in: the canvas's own, at the points' size.
vcl::TFont numberFont() {
    vcl::TFont font;
    font.SetSize(field::PointFontSize);
    return font;
}

// One number drawn into a blank surface, well inside it, and its ink read back; every inked
// pixel must be the font's colour in full, as Qt draws unsmoothed text. Its coverage goes to
// `arrays` (255 where it is inked, 0 elsewhere, a row a line) and its entry of the table to
// `table`.
void drawn(vcl::QtTextPainter& painter, const vcl::TFont& font, const std::string& text,
           std::ostringstream& arrays, std::ostringstream& table, std::string& problem) {
    constexpr int margin = 32;
    const vcl::Point cell = painter.cell(text, font);
    vcl::Surface surface(cell.x + 2 * margin, cell.y + 2 * margin, paper);
    painter.paint(surface, {margin, margin}, text, font);
    const vcl::Rgb ink = vcl::colorToRgb(font.GetColor());
    vcl::Rect box{surface.width(), surface.height(), 0, 0};
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const vcl::Rgb colour = surface.pixel(x, y);
            if (colour == paper)
                continue;
            if (colour != ink)
                problem += "number " + text + " has a pixel at " + std::to_string(x - margin) +
                           ", " + std::to_string(y - margin) + " not in the font's colour\n";
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        }
    if (box.isEmpty()) {
        problem += "number " + text + " has no ink\n";
        return;
    }
    arrays << "const std::uint8_t ink" << text << "[] = {\n";
    for (int y = box.top; y < box.bottom; ++y) {
        std::string values;
        std::string picture;
        for (int x = box.left; x < box.right; ++x) {
            const bool inked = surface.pixel(x, y) != paper;
            values += inked ? "255, " : "  0, ";
            picture += inked ? '#' : '.';
        }
        arrays << "    " << values << "// " << picture << "\n";
    }
    arrays << "};\n";
    table << "    {\"" << text << "\", {" << cell.x << ", " << cell.y << "}, {" << box.left - margin
          << ", " << box.top - margin << ", " << box.right - margin << ", " << box.bottom - margin
          << "}, ink" << text << "},\n";
}

std::string source(std::string& problem) {
    const vcl::TFont font = numberFont();
    vcl::QtTextPainter painter;
    std::ostringstream arrays;
    std::ostringstream table;
    for (int n = 1; n <= field::MaxPoints; ++n)
        drawn(painter, font, std::to_string(n), arrays, table, problem);
    std::ostringstream out;
    out << "// The points' numbers as the Linux build draws them (made by "
           "tests/number_glyphs.cpp,\n"
           "// through scripts/make-number-glyphs.sh; the number-glyphs test makes them again).\n"
           "\n"
           "#include \"number_glyphs.h\"\n"
           "\n"
           "namespace vcl {\n"
           "\n"
           "namespace {\n"
           "\n"
           "// clang-format off\n"
        << arrays.str()
        << "\n"
           "} // namespace\n"
           "\n"
           "const NumberGlyphs numberGlyphs = {\""
        << font.GetName() << "\", " << font.pixelSize() << ", {{\n"
        << table.str()
        << "}}};\n"
           "// clang-format on\n"
           "\n"
           "} // namespace vcl\n";
    return out.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: number_glyphs OUT | number_glyphs --check FILE\n";
        return 2;
    }
    const QGuiApplication application(argc, argv);
    std::string problem;
    const std::string made = source(problem);
    if (!problem.empty()) {
        std::cerr << problem;
        return 1;
    }
    const std::string file = argv[check ? 2 : 1];
    if (!check) {
        std::ofstream(file, std::ios::binary) << made;
        return 0;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (kept == made)
        return 0;
    const std::vector<std::string> want = lines(made);
    const std::vector<std::string> have = lines(kept);
    std::cerr << file << " is not the numbers as Qt draws them here "
              << "(scripts/make-number-glyphs.sh makes it again):\n";
    for (std::size_t i = 0; i < std::max(want.size(), have.size()); ++i) {
        const std::string a = i < have.size() ? have[i] : "(none)";
        const std::string b = i < want.size() ? want[i] : "(none)";
        if (a != b)
            std::cerr << "  line " << i + 1 << ": " << a << "\n     drawn: " << b << "\n";
    }
    return 1;
}
