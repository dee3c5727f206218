// The controls on Win32: the system's STATIC, EDIT and BUTTON windows on the form's window.

#include "native.h"

#include "conversions.h"
#include "text.h"

#include "platform/sysutils.h"

namespace vcl {

namespace {

// A child window of the form, of one of the system's control classes, that leads back to the
// control through its user data.
std::unique_ptr<TWidgetControl::Native> newNative(TForm& owner, const wchar_t* windowClass,
                                                  DWORD style, DWORD extendedStyle = 0) {
    auto native = std::make_unique<TWidgetControl::Native>();
    TForm::Impl& form = NativeAccess::impl(owner);
    native->window = CreateWindowExW(
        extendedStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, form.window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(form.nextControlId())),
        GetModuleHandleW(nullptr), nullptr);
    if (!native->window)
        throw Exception("A control of the window could not be made.");
    SetWindowLongPtrW(native->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(native.get()));
    SendMessageW(native->window, WM_SETFONT, reinterpret_cast<WPARAM>(form.gdiFont.get()), FALSE);
    return native;
}

SIZE extentOf(HWND window, HFONT font, const std::wstring& text) {
    SIZE size{};
    const HDC dc = GetDC(window);
    const HGDIOBJ previous = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return size;
}

// The system's edit control's own window procedure, to which an entry's passes on every message
// but the paste.
WNDPROC systemEdit = nullptr;

// The clipboard's text, if it holds any.
std::wstring clipboardText(HWND window) {
    std::wstring text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(window))
        return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// An entry's paste (Ctrl+V, Shift+Insert, its menu) puts the layer's pastedLine of the clipboard's
// text in place of the selection.
LRESULT CALLBACK entryProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PASTE)
        return CallWindowProcW(systemEdit, window, message, wParam, lParam);
    const std::wstring kept = toUtf16(pastedLine(toUtf8(clipboardText(window))));
    SendMessageW(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept.c_str()));
    return 0;
}

} // namespace

OwnedFont controlFont(const TFont& font) {
    OwnedFont made(createFont(font));
    if (!made)
        throw Exception("The font " + font.GetName() + " could not be made.");
    return made;
}

TWidgetControl::TWidgetControl(std::unique_ptr<Native> native) : native_(std::move(native)) {
    native_->control = this;
}

// The window itself goes with the form's.
TWidgetControl::~TWidgetControl() = default;

void TWidgetControl::SetBounds(int left, int top, int width, int height) {
    MoveWindow(windowOf(*this), left, top, width, height, TRUE);
}

Rect TWidgetControl::GetBounds() const {
    RECT r;
    GetWindowRect(windowOf(*this), &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(windowOf(*this)), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

// The system's controls have no names; tests find them by their place.
void TWidgetControl::SetName(std::string_view) {}

void TWidgetControl::Refresh() {
    RedrawWindow(windowOf(*this), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void TWidgetControl::SetFocus() {
    ::SetFocus(windowOf(*this));
}

TLabel::TLabel(TForm& owner)
    : TWidgetControl(newNative(owner, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX)) {}

std::string TLabel::GetText() const {
    return textOf(windowOf(*this));
}

void TLabel::showText(std::string_view text) {
    setTextOf(windowOf(*this), text);
}

void TLabel::SetFocusControl(TWidgetControl* control) {
    NativeAccess::native(*this).focusControl = control;
}

// The system's assistive tools name a label by its text, and an entry by the label before it.
void TLabel::showAccessible(std::string_view, std::string_view) {}

void TLabel::showFont(const TFont& font) {
    Native& native = NativeAccess::native(*this);
    native.font = controlFont(font);
    SendMessageW(native.window, WM_SETFONT, reinterpret_cast<WPARAM>(native.font.get()), TRUE);
}

Point TLabel::textExtent(std::string_view text) const {
    const HWND window = windowOf(*this);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    const SIZE size = extentOf(window, font, toUtf16(text));
    return {size.cx, size.cy};
}

TEdit::TEdit(TForm& owner)
    : TWidgetControl(newNative(owner, L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE)) {
    systemEdit = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        windowOf(*this), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&entryProcedure)));
}

std::string TEdit::GetText() const {
    return textOf(windowOf(*this));
}

void TEdit::SetText(std::string_view text) {
    setTextOf(windowOf(*this), text);
}

TButton::TButton(TForm& owner)
    : TWidgetControl(newNative(owner, L"BUTTON", BS_PUSHBUTTON)), owner_(owner) {}

std::string TButton::GetText() const {
    return textOf(windowOf(*this));
}

void TButton::SetText(std::string_view text) {
    setTextOf(windowOf(*this), text);
}

} // namespace vcl
