#pragma once

// What the Win32 backend keeps for a form: the handle of its top-level window, its colour,
// brush, font and canvas, for the backend's own files.

#include "gdi_canvas.h"
#include "native.h"

#include <memory>

namespace vcl {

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

} // namespace vcl
