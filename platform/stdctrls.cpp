#include "stdctrls.h"

#include "forms.h"

#include <algorithm>

namespace vcl {

// The rules of the controls, the same on every window system; the backend shows and measures.

std::vector<TWidgetControl*>
inTabOrder(const std::vector<std::unique_ptr<TWidgetControl>>& controls) {
    std::vector<TWidgetControl*> order;
    for (const auto& control : controls)
        if (control->GetTabOrder() >= 0)
            order.push_back(control.get());
    std::stable_sort(order.begin(), order.end(),
                     [](auto* a, auto* b) { return a->GetTabOrder() < b->GetTabOrder(); });
    return order;
}

std::string_view pastedLine(std::string_view pasted) {
    return pasted.substr(0, pasted.find_first_of("\r\n"));
}

void TLabel::SetText(std::string_view text) {
    showText(text);
    describe();
    adjustBounds();
}

void TLabel::SetAccessibleName(std::string_view name) {
    accessibleName_ = name;
    describe();
}

// A label with a name of its own shows a result: its description is its current text.
void TLabel::describe() {
    if (accessibleName_.empty())
        return;
    description_ = GetText();
    showAccessible(accessibleName_, description_);
}

void TLabel::SetBounds(int left, int top, int width, int height) {
    designed_ = {left, top, left + width, top + height};
    adjustBounds();
}

void TLabel::SetFont(const TFont& font) {
    showFont(font);
    adjustBounds();
}

// An empty label keeps the box it was designed with; any other fits its text in its font.
void TLabel::adjustBounds() {
    const std::string text = GetText();
    if (text.empty()) {
        TWidgetControl::SetBounds(designed_.left, designed_.top, designed_.width(),
                                  designed_.height());
        return;
    }
    const Point extent = textExtent(text);
    TWidgetControl::SetBounds(designed_.left, designed_.top, extent.x, extent.y);
}

void TButton::Click() {
    owner_.Press([this] {
        if (OnClick)
            OnClick(this);
    });
}

} // namespace vcl
