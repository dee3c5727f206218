#include "stdctrls.h"

#include <algorithm>

namespace vcl {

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

} // namespace vcl
