#include "forms.h"

#include <cstdio>

namespace vcl {

void TForm::Dispatch(const std::function<void()>& work) {
    if (dispatcher) {
        dispatcher(work);
        return;
    }
    try {
        work();
    } catch (...) {
        std::fputs("scatter: an error escaped an event of a form nobody owns\n", stderr);
    }
}

} // namespace vcl
