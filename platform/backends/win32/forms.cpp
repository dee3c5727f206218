// The form on Win32: a top-level window of its own class, drawn on by GDI.

#include "native.h"

#include "conversions.h"
#include "text.h"

#include "platform/application.h"
#include "platform/sysutils.h"

#include <cstdio>

namespace vcl {

namespace {

constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

HICON programIcon(int size) {
    return static_cast<HICON>(LoadImageW(instance(), MAKEINTRESOURCEW(programIdentity.iconResource),
                                         IMAGE_ICON, size, size, 0));
}

LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* impl =
            static_cast<TForm::Impl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        impl->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl));
    }
    auto* impl = reinterpret_cast<TForm::Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY && impl) {
        // The window is gone: the form lets go of it.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        impl->window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (!impl)
        return DefWindowProcW(window, message, wParam, lParam);
    // Nothing may unwind through the system's frames; the handlers' own errors are caught
    // where they are dispatched, so only the backend's could arrive here.
    try {
        return impl->handle(message, wParam, lParam);
    } catch (...) {
        std::fprintf(stderr, "%s: an error escaped a message of the window\n",
                     programIdentity.name);
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

const wchar_t* formClass() {
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // A resize repaints, and so erases, the whole window, as a Refresh does.
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = formProcedure;
        wc.hInstance = instance();
        wc.hIcon = programIcon(GetSystemMetrics(SM_CXICON));
        wc.hIconSm = programIcon(GetSystemMetrics(SM_CXSMICON));
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"TForm";
        return RegisterClassExW(&wc);
    }();
    if (atom == 0)
        throw Exception("The window class could not be registered.");
    return MAKEINTATOM(atom);
}

bool isOurChild(HWND form, HWND child) {
    return child != nullptr && GetParent(child) == form;
}

TWidgetControl::Native* nativeOf(HWND child) {
    return reinterpret_cast<TWidgetControl::Native*>(GetWindowLongPtrW(child, GWLP_USERDATA));
}

// The control whose window it is, if it is one of the form's.
TWidgetControl* controlOf(HWND form, HWND child) {
    if (!isOurChild(form, child))
        return nullptr;
    const TWidgetControl::Native* native = nativeOf(child);
    return native ? native->control : nullptr;
}

bool isPushButton(HWND window) {
    return (SendMessageW(window, WM_GETDLGCODE, 0, 0) &
            (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void placeAfter(HWND window, HWND& previous) {
    SetWindowPos(window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = window;
}

} // namespace

HWND windowOf(const TForm& form) {
    return NativeAccess::impl(form).window;
}

TForm::Impl::Impl(TForm& owner) : form(owner) {
    CreateWindowExW(0, formClass(), L"", FormStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, nullptr, nullptr, instance(), this);
    if (!window)
        throw Exception("The window could not be made.");
    canvas = std::make_unique<GdiCanvas>(window);
}

void TForm::Impl::giveFocusBack() {
    const HWND focused = GetFocus();
    if ((focused != window && focused != nullptr) || IsIconic(window) ||
        GetActiveWindow() != window)
        return;
    if (TWidgetControl* control = form.FocusOnReturn();
        control && IsWindowEnabled(windowOf(*control)))
        control->SetFocus();
}

LRESULT TForm::Impl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const HWND child = reinterpret_cast<HWND>(lParam);
        if (HIWORD(wParam) == BN_CLICKED && isOurChild(window, child)) {
            if (auto* button = dynamic_cast<TButton*>(controlOf(window, child)))
                button->Click();
            return 0;
        }
        break;
    }
    case DM_GETDEFID: {
        // Enter presses the focused button, as in a dialog; elsewhere it does nothing.
        const HWND focused = GetFocus();
        if (isOurChild(window, focused) && isPushButton(focused))
            return MAKELRESULT(GetDlgCtrlID(focused), DC_HASDEFID);
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        // The labels stand on the form's colour, in the system's text colour.
        DefWindowProcW(window, message, wParam, lParam);
        SetBkColor(reinterpret_cast<HDC>(wParam), toColorRef(colour));
        return reinterpret_cast<LRESULT>(background);
    }
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, background);
        return 1;
    }
    // The form's own window never keeps the focus: whichever way the form comes back, the
    // control that had the focus when it went takes it again.
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            form.FocusLeaving(controlOf(window, GetFocus()));
            break;
        }
        DefWindowProcW(window, message, wParam, lParam);
        giveFocusBack();
        return 0;
    case WM_SYSCOMMAND:
        // Minimising takes the focus away before any WM_ACTIVATE tells of it.
        if ((wParam & 0xFFF0) == SC_MINIMIZE)
            form.FocusLeaving(controlOf(window, GetFocus()));
        break;
    case WM_SETFOCUS:
        giveFocusBack();
        return 0;
    case WM_SIZE:
    case WM_NCLBUTTONDOWN:
    case WM_LBUTTONDOWN: {
        // A restore, or a click on the frame or the field, when the form itself has the focus.
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        giveFocusBack();
        return result;
    }
    case WM_CLOSE:
        ShowWindow(window, SW_HIDE);
        if (form.OnClosed)
            form.OnClosed(form);
        return 0;
    case WM_DESTROY:
        // Destroyed other than by the form itself: the window is gone, so the form is closed.
        if (!destroying && form.OnClosed)
            form.OnClosed(form);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TForm::TForm() : impl_(std::make_unique<Impl>(*this)) {
    SetColor(impl_->colour);
    SetFont(TFont{});
}

TForm::~TForm() {
    // The window takes its controls' windows with it; the controls' fonts go after them.
    impl_->destroying = true;
    DestroyWindow(impl_->window);
    controls_.clear();
}

TCanvas& TForm::GetCanvas() {
    return *impl_->canvas;
}

void TForm::Close() {
    SendMessageW(impl_->window, WM_CLOSE, 0, 0);
}

std::string TForm::GetText() const {
    return textOf(impl_->window);
}

void TForm::SetText(std::string_view text) {
    setTextOf(impl_->window, text);
}

void TForm::Refresh() {
    // At once: the drawing that follows goes straight to the window, and must not be erased
    // by a paint that comes after it.
    RedrawWindow(impl_->window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The frame is this system's own, as wide as its theme makes it: the window is as large as
// the client area needs.
void TForm::SetBounds(int left, int top, int width, int height) {
    SetWindowPos(impl_->window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetColor(TColor colour) {
    impl_->colour = colour;
    if (colour < 0) {
        impl_->ownBackground.reset();
        impl_->background = GetSysColorBrush(colour & 0xFF);
    } else {
        impl_->ownBackground.reset(CreateSolidBrush(toColorRef(colour)));
        impl_->background = impl_->ownBackground.get();
    }
}

void TForm::SetFont(const TFont& font) {
    impl_->gdiFont = controlFont(font);
    impl_->canvas->GetFont() = font;
    for (const auto& control : controls_)
        if (!NativeAccess::native(*control).font)
            SendMessageW(windowOf(*control), WM_SETFONT,
                         reinterpret_cast<WPARAM>(impl_->gdiFont.get()), TRUE);
}

// The system repaints what the canvas changed by itself.
void TForm::eventDone() {}

// The dialog keys walk the children in their order: the focusable controls go first, in their
// tab order, each after its caption.
void TForm::showWindow(const std::vector<TWidgetControl*>& tabOrder) {
    HWND previous = HWND_TOP;
    for (TWidgetControl* control : tabOrder) {
        for (const auto& caption : controls_)
            if (NativeAccess::native(*caption).focusControl == control)
                placeAfter(windowOf(*caption), previous);
        const HWND window = windowOf(*control);
        SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_TABSTOP);
        placeAfter(window, previous);
    }
    ShowWindow(impl_->window, SW_SHOWNORMAL);
    UpdateWindow(impl_->window);
}

} // namespace vcl
