#pragma once

// How a backend's own files reach what stands behind the layer's forms and controls: the
// structures each backend defines in its native.h.

#include "forms.h"
#include "stdctrls.h"

namespace vcl {

struct NativeAccess {
    static TWidgetControl::Native& native(const TWidgetControl& control) {
        return *control.native_;
    }
    static TForm::Impl& impl(const TForm& form) { return *form.impl_; }
};

} // namespace vcl
