#pragma once

// The form's side of the Win32 backend: its top-level window and what the window shows, for
// the backend's own files.

#include "gdi_canvas.h"
#include "native.h"

#include <memory>
#include <vector>

namespace vcl {

struct TForm::Impl {
    explicit Impl(TForm& owner);
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The window's messages that the form answers itself.
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // The identifier of the next control made on the form.
    int nextControlId() { return controlId++; }
    [[nodiscard]] HFONT fontOf(const TWidgetControl& control) const;

    TForm& form;
    HWND window = nullptr;
    TColor colour = clBtnFace;
    // The brush the window is erased with: the system's own for a system colour.
    HBRUSH background = nullptr;
    OwnedBrush ownBackground;
    OwnedFont gdiFont;
    std::unique_ptr<GdiCanvas> canvas;
    std::vector<std::unique_ptr<TWidgetControl>> controls;
    // The control that has the focus while the window is active, and takes it back when the
    // window is active again.
    HWND focus = nullptr;
    int controlId = 100; // Clear of IDOK and IDCANCEL, which the dialog keys send.
};

} // namespace vcl
