#include "forms.h"

#include "application.h"
#include "stdctrls.h"

#include <algorithm>
#include <cstdio>

namespace vcl {

// The part of the form every backend shares: its controls, where the focus goes, and how the
// work of its events is run.

void TForm::adopt(std::unique_ptr<TWidgetControl> control) {
    controls_.push_back(std::move(control));
}

void TForm::Show() {
    const std::vector<TWidgetControl*> order = inTabOrder(controls_);
    focusOnReturn_ = order.empty() ? nullptr : order.front();
    showWindow(order);
    if (focusOnReturn_)
        focusOnReturn_->SetFocus();
}

void TForm::FocusLeaving(TWidgetControl* focused) {
    const bool ours =
        std::any_of(controls_.begin(), controls_.end(),
                    [focused](const auto& control) { return control.get() == focused; });
    if (ours)
        focusOnReturn_ = focused;
}

void TForm::Press(const std::function<void()>& work) {
    if (holdsPresses && holdsPresses())
        return;
    Dispatch(work);
}

void TForm::Dispatch(const std::function<void()>& work) {
    if (dispatcher) {
        dispatcher(work);
    } else {
        try {
            work();
        } catch (...) {
            std::fputs(programIdentity.name, stderr);
            std::fputs(": an error escaped an event of a form nobody owns\n", stderr);
        }
    }
    eventDone();
}

} // namespace vcl
