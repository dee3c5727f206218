#pragma once

// What stands behind the layer's objects on Win32: for the backend's own files.

#include "platform/forms.h"
#include "platform/stdctrls.h"
#include "win32.h"

#include <memory>
#include <type_traits>

namespace vcl {

struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, DeleteGdiObject>;
using OwnedBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, DeleteGdiObject>;

// The GDI font a control shows the TFont in; raises Exception when the system cannot make it.
[[nodiscard]] OwnedFont controlFont(const TFont& font);

// A child window of the form's window, which destroys it.
struct TWidgetControl::Native {
    HWND window = nullptr;
    // The control this window stands behind, which the window's messages go to.
    TWidgetControl* control = nullptr;
    // A font of the control's own; without one it shows the form's.
    OwnedFont font;
    // The control a label is the caption of: it stands just before that control among the
    // form's children, where assistive tools look for an entry's name.
    TWidgetControl* focusControl = nullptr;
};

struct NativeAccess {
    static TWidgetControl::Native& native(const TWidgetControl& control) {
        return *control.native_;
    }
    static TForm::Impl& impl(const TForm& form) { return *form.impl_; }
};

[[nodiscard]] inline HWND windowOf(const TWidgetControl& control) {
    return NativeAccess::native(control).window;
}
// The form's top-level window.
[[nodiscard]] HWND windowOf(const TForm& form);

} // namespace vcl
