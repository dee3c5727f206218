#include "form_window.h"

#include "fonts.h"
#include "resources.h"
#include "utf16.h"

#include "platform/sysutils.h"

#include <cstdio>

namespace vcl {

namespace {

// The layout gives the client size the form had where it was designed, inside a frame of
// 8 x 34 pixels: an outer size of 800 x 600. The window keeps that outer size, and its client
// area is what this system's frame leaves of it.
constexpr int DesignedFrameWidth = 8;
constexpr int DesignedFrameHeight = 34;

HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

HICON programIcon(int size) {
    return static_cast<HICON>(
        LoadImageW(instance(), MAKEINTRESOURCEW(SCATTER_ICON), IMAGE_ICON, size, size, 0));
}

LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* impl =
            static_cast<TForm::Impl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        impl->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl));
    }
    auto* impl = reinterpret_cast<TForm::Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (!impl)
        return DefWindowProcW(window, message, wParam, lParam);
    // Nothing may unwind through the system's frames; the handlers' own errors are caught
    // where they are dispatched, so only the backend's could arrive here.
    try {
        return impl->handle(message, wParam, lParam);
    } catch (...) {
        std::fputs("scatter: an error escaped a message of the window\n", stderr);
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
        wc.lpszClassName = L"ScatterForm";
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
    CreateWindowExW(0, formClass(), L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance(),
                    this);
    if (!window)
        throw Exception("The window could not be made.");
    canvas = std::make_unique<GdiCanvas>(window);
}

HFONT TForm::Impl::fontOf(const TWidgetControl& control) const {
    const OwnedFont& own = NativeAccess::native(control).font;
    return own ? own.get() : gdiFont.get();
}

LRESULT TForm::Impl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const HWND child = reinterpret_cast<HWND>(lParam);
        if (HIWORD(wParam) == BN_CLICKED && isOurChild(window, child)) {
            if (auto* native = nativeOf(child); native && native->onClick)
                native->onClick();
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
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE && isOurChild(window, GetFocus()))
            focus = GetFocus();
        break;
    case WM_SETFOCUS:
        if (isOurChild(window, focus) && IsWindowEnabled(focus))
            SetFocus(focus);
        return 0;
    case WM_CLOSE:
        ShowWindow(window, SW_HIDE);
        if (form.OnClosed)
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
    DestroyWindow(impl_->window);
    impl_->controls.clear();
}

TCanvas& TForm::GetCanvas() {
    return *impl_->canvas;
}

void TForm::Close() {
    SendMessageW(impl_->window, WM_CLOSE, 0, 0);
}

std::string TForm::GetText() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(impl_->window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(impl_->window, text.data(), static_cast<int>(text.size()))));
    return toUtf8(text);
}

void TForm::SetText(std::string_view text) {
    SetWindowTextW(impl_->window, toUtf16(text).c_str());
}

void TForm::Refresh() {
    // At once: the drawing that follows goes straight to the window, and must not be erased
    // by a paint that comes after it.
    RedrawWindow(impl_->window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TForm::SetBounds(int left, int top, int clientWidth, int clientHeight) {
    SetWindowPos(impl_->window, nullptr, left, top, clientWidth + DesignedFrameWidth,
                 clientHeight + DesignedFrameHeight, SWP_NOZORDER | SWP_NOACTIVATE);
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
    OwnedFont made(createFont(font));
    if (!made)
        throw Exception("The font " + font.GetName() + " could not be made.");
    impl_->gdiFont = std::move(made);
    impl_->canvas->GetFont() = font;
    for (const auto& control : impl_->controls)
        if (!NativeAccess::native(*control).font)
            SendMessageW(windowOf(*control), WM_SETFONT,
                         reinterpret_cast<WPARAM>(impl_->gdiFont.get()), TRUE);
}

void TForm::adopt(std::unique_ptr<TWidgetControl> control) {
    SendMessageW(windowOf(*control), WM_SETFONT, reinterpret_cast<WPARAM>(impl_->fontOf(*control)),
                 FALSE);
    impl_->controls.push_back(std::move(control));
}

void TForm::Show() {
    // The dialog keys walk the children in their order: the focusable controls go first, in
    // their tab order, each after its caption.
    const std::vector<TWidgetControl*> order = inTabOrder(impl_->controls);
    HWND previous = HWND_TOP;
    for (TWidgetControl* control : order) {
        for (const auto& caption : impl_->controls)
            if (NativeAccess::native(*caption).focusControl == control)
                placeAfter(windowOf(*caption), previous);
        const HWND window = windowOf(*control);
        SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_TABSTOP);
        placeAfter(window, previous);
    }
    impl_->focus = order.empty() ? nullptr : windowOf(*order.front());
    ShowWindow(impl_->window, SW_SHOWNORMAL);
    UpdateWindow(impl_->window);
    if (impl_->focus)
        SetFocus(impl_->focus);
}

} // namespace vcl
