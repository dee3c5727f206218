// The form in the browser: an element of the page whose <canvas> shows the surface.

#include "native.h"

#include "platform/raster/parts.h"

#include <algorithm>
#include <utility>

namespace vcl {

namespace {

// A press that changes many parts is shown as one: past this many, the union. A START of 50
// rectangles stays below it.
constexpr std::size_t mostParts = 128;

// What a putImageData call costs beyond its pixels, in pixels: the parts a press changed are
// joined where copying the box about them costs less than a call more. In headless Chromium a
// call costs about 2 us and a pixel, made and copied, about 1 ns.
constexpr long long copyCost = 2048;

// A part that is at most this many rectangles of one colour is filled, not copied: a rectangle
// of a START, its outline and its inside, is 5, and one that another overlaps 8 to 16. A point's
// number, a run of a pixel or a few for each shade of its ink, is a few dozen and is copied: in
// headless Chromium, counted with the drawing the canvas does for them, its fills cost more than
// the one putImageData (a point START 1.2 times the floor with them filled, 0.8 copied).
constexpr std::size_t mostFills = 16;

} // namespace

TForm::Impl::Impl() : element(scatter_page_create(ScatterForm, 0)) {}

TForm::Impl::~Impl() {
    scatter_page_destroy(element);
}

void TForm::Impl::erase() {
    surface.fill(colorToRgb(colour));
    erased = true;
    dirty.clear();
}

void TForm::Impl::changed(Rect area) {
    const Rect shown = area.intersected(surface.bounds());
    if (shown.isEmpty())
        return;
    for (const Rect& part : dirty)
        if (part.intersected(shown) == shown)
            return;
    dirty.push_back(shown);
    if (dirty.size() > mostParts) {
        Rect all;
        for (const Rect& part : dirty)
            all = all.united(part);
        dirty.assign(1, all);
    }
}

// The fills go to the page first, those of one colour together so that the page sets each
// colour once, then the image data of the rest.
void TForm::Impl::flush() {
    if (erased)
        scatter_page_fill(element, colorToRgb(colour).value & 0xFFFFFFu);
    fills.clear();
    copies.clear();
    // A disc's or a number's part, which leaves its corners in the field's colour, would only
    // fail the scan: in the browser that scan was most of what a point START cost over before.
    const Rgb background = colorToRgb(colour);
    for (const Rect& part : dirty)
        if (!worthFilling(surface, part, background) ||
            !appendFills(surface, part, mostFills, fills))
            copies.push_back(part);
    std::stable_sort(fills.begin(), fills.end(),
                     [](const Fill& a, const Fill& b) { return a.colour.value < b.colour.value; });
    for (const Fill& fill : fills)
        scatter_page_fill_rect(element, fill.area.left, fill.area.top, fill.area.width(),
                               fill.area.height(), fill.colour.value & 0xFFFFFFu);
    // Each part is read from where its own pixels begin.
    pixels.clear();
    for (const Rect& part : fewerParts(std::move(copies), copyCost)) {
        const std::size_t at = pixels.size();
        surface.appendRgba(part, pixels);
        scatter_page_put(element, pixels.data() + at, part.left, part.top, part.width(),
                         part.height());
    }
    erased = false;
    dirty.clear();
}

TForm::TForm() : impl_(std::make_unique<Impl>()) {
    impl_->canvas.onChanged = [this](Rect area) { impl_->changed(area); };
    SetFont(TFont{});
}

// The controls go before the form's element.
TForm::~TForm() {
    controls_.clear();
}

TCanvas& TForm::GetCanvas() {
    return impl_->canvas;
}

int elementOf(const TForm& form) {
    return NativeAccess::impl(form).element;
}

void TForm::Close() {
    if (impl_->closed)
        return;
    impl_->closed = true;
    if (OnClosed)
        OnClosed(*this);
}

std::string TForm::GetText() const {
    return textOf(impl_->element);
}

void TForm::SetText(std::string_view text) {
    scatter_page_set_text(impl_->element, std::string(text).c_str());
}

// The canvas shows the erased field once the press is over, with what the press drew after.
void TForm::Refresh() {
    impl_->erase();
}

// The page places the form; only the size of its client area counts.
void TForm::SetBounds(int, int, int width, int height) {
    const Point client = clientSizeFor(width, height);
    scatter_page_set_bounds(impl_->element, 0, 0, client.x, client.y);
    impl_->surface.reset(client.x, client.y, colorToRgb(impl_->colour));
    impl_->erased = true;
    impl_->dirty.clear();
}

void TForm::SetColor(TColor colour) {
    impl_->colour = colour;
    scatter_page_set_colour(impl_->element, colorToRgb(colour).value & 0xFFFFFFu);
}

void TForm::SetFont(const TFont& font) {
    impl_->font = font;
    scatter_page_set_font(impl_->element, familiesFor(font.GetName()).c_str(), font.pixelSize());
    impl_->canvas.GetFont() = font;
}

// The canvas catches up with the surface once each event is over, not while it draws.
void TForm::eventDone() {
    if (!impl_->closed)
        impl_->flush();
}

// The page's order is its tab order: the controls that take the focus go to the end of the
// form in that order.
void TForm::showWindow(const std::vector<TWidgetControl*>& tabOrder) {
    std::vector<int> order;
    for (TWidgetControl* control : tabOrder)
        order.push_back(NativeAccess::native(*control).element);
    impl_->flush();
    scatter_page_show(impl_->element, order.data(), static_cast<int>(order.size()));
}

} // namespace vcl
