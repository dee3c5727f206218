#pragma once

// What stands behind the layer's objects on Win32: the form's top-level window with its colour,
// brush, font and canvas, and each control's child window; for the backend's own files and for
// tests that drive the real windows.

#include "gdi_canvas.h"
#include "win32.h"

#include "platform/native_access.h"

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

struct TForm::Impl {
    explicit Impl(TForm& owner);
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The window's messages that the form answers itself.
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // The identifier of the next control made on the form.
    int nextControlId() { return controlId++; }
    // Gives the focus back to the control that had it, if the form's own window has it now.
    void giveFocusBack();

    TForm& form;
    HWND window = nullptr;
    TColor colour = clBtnFace;
    // The brush the window is erased with: the system's own for a system colour.
    HBRUSH background = nullptr;
    OwnedBrush ownBackground;
    OwnedFont gdiFont;
    std::unique_ptr<GdiCanvas> canvas;
    // Set while the form takes its own window down.
    bool destroying = false;
    int controlId = 100; // Clear of IDOK and IDCANCEL, which the dialog keys send.
};

[[nodiscard]] inline HWND windowOf(const TWidgetControl& control) {
    return NativeAccess::native(control).window;
}
// The form's top-level window.
[[nodiscard]] HWND windowOf(const TForm& form);

} // namespace vcl
