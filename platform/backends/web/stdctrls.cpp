// The controls in the browser: elements of the form's element on the page.

#include "native.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <map>

namespace vcl {

namespace {

// The buttons the page can click, by element. A button leaves it as it goes, so that a click
// that comes after its form has gone finds nothing to run.
std::map<int, TWidgetControl::Native*>& clickable() {
    static std::map<int, TWidgetControl::Native*> buttons;
    return buttons;
}

std::unique_ptr<TWidgetControl::Native> nativeFor(ScatterElementKind kind, TForm& owner) {
    return std::make_unique<TWidgetControl::Native>(kind, elementOf(owner));
}

} // namespace

std::string textOf(int element) {
    int length = 0;
    const std::unique_ptr<char, decltype(&std::free)> text(scatter_page_text(element, &length),
                                                           &std::free);
    return text ? std::string(text.get(), static_cast<std::size_t>(length)) : std::string();
}

TWidgetControl::Native::Native(ScatterElementKind kind, int form)
    : element(scatter_page_create(kind, form)) {}

TWidgetControl::Native::~Native() {
    clickable().erase(element);
    scatter_page_destroy(element);
}

TWidgetControl::TWidgetControl(std::unique_ptr<Native> native) : native_(std::move(native)) {}

TWidgetControl::~TWidgetControl() = default;

void TWidgetControl::SetBounds(int left, int top, int width, int height) {
    native_->bounds = {left, top, left + width, top + height};
    scatter_page_set_bounds(native_->element, left, top, width, height);
}

Rect TWidgetControl::GetBounds() const {
    return native_->bounds;
}

void TWidgetControl::SetName(std::string_view name) {
    scatter_page_set_name(native_->element, std::string(name).c_str());
}

// The page paints its elements itself, as soon as the press is over.
void TWidgetControl::Refresh() {}

void TWidgetControl::SetFocus() {
    scatter_page_focus(native_->element);
}

TLabel::TLabel(TForm& owner) : TWidgetControl(nativeFor(ScatterLabel, owner)) {
    NativeAccess::native(*this).font = NativeAccess::impl(owner).font;
}

std::string TLabel::GetText() const {
    return textOf(NativeAccess::native(*this).element);
}

void TLabel::showText(std::string_view text) {
    scatter_page_set_text(NativeAccess::native(*this).element, std::string(text).c_str());
}

void TLabel::SetFocusControl(TWidgetControl* control) {
    scatter_page_set_label_for(NativeAccess::native(*this).element,
                               control ? NativeAccess::native(*control).element : 0);
}

void TLabel::showAccessible(std::string_view name, std::string_view description) {
    scatter_page_set_description(NativeAccess::native(*this).element, std::string(name).c_str(),
                                 std::string(description).c_str());
}

void TLabel::showFont(const TFont& font) {
    Native& native = NativeAccess::native(*this);
    native.font = font;
    scatter_page_set_font(native.element, familiesFor(font.GetName()).c_str(), font.pixelSize());
}

Point TLabel::textExtent(std::string_view text) const {
    return measured(text, NativeAccess::native(*this).font);
}

TEdit::TEdit(TForm& owner) : TWidgetControl(nativeFor(ScatterEdit, owner)) {}

std::string TEdit::GetText() const {
    return textOf(NativeAccess::native(*this).element);
}

void TEdit::SetText(std::string_view text) {
    scatter_page_set_text(NativeAccess::native(*this).element, std::string(text).c_str());
}

TButton::TButton(TForm& owner) : TWidgetControl(nativeFor(ScatterButton, owner)), owner_(owner) {
    Native& native = NativeAccess::native(*this);
    native.onClick = [this] {
        if (!NativeAccess::impl(owner_).closed)
            Click();
    };
    clickable()[native.element] = &native;
}

std::string TButton::GetText() const {
    return textOf(NativeAccess::native(*this).element);
}

void TButton::SetText(std::string_view text) {
    scatter_page_set_text(NativeAccess::native(*this).element, std::string(text).c_str());
}

} // namespace vcl

extern "C" EMSCRIPTEN_KEEPALIVE int scatter_page_pasted(const char* text, int length) {
    return static_cast<int>(vcl::pastedLine({text, static_cast<std::size_t>(length)}).size());
}

extern "C" EMSCRIPTEN_KEEPALIVE void scatter_page_clicked(int element) {
    const auto found = vcl::clickable().find(element);
    if (found != vcl::clickable().end() && found->second->onClick)
        found->second->onClick();
}
