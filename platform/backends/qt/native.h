#pragma once

// What stands behind the layer's objects on Qt: for the backend's own files, and for tests
// that drive the real widgets.

#include "platform/forms.h"
#include "platform/raster/surface.h"
#include "platform/stdctrls.h"

class QWidget;

namespace vcl {

// The widget belongs to the form's window, which deletes it.
struct TWidgetControl::Native {
    QWidget* widget;
};

struct NativeAccess {
    static QWidget* widget(const TWidgetControl& control) { return control.native_->widget; }
    static TForm::Impl& impl(const TForm& form) { return *form.impl_; }
};

[[nodiscard]] inline QWidget* widgetOf(const TWidgetControl& control) {
    return NativeAccess::widget(control);
}
// The form's top-level window.
[[nodiscard]] QWidget* windowOf(const TForm& form);
// The pixels of the form's drawing surface.
[[nodiscard]] const Surface& surfaceOf(const TForm& form);

} // namespace vcl
