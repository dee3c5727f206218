// The yardstick for start-up on Windows: the same ten system controls, with the same texts,
// fonts and places, in a bare window written straight on Win32, and nothing of the program's
// own. Each caption is sized to its text, as any program must size a static control.

#include <windows.h>

namespace {

constexpr int ClientWidth = 792;
constexpr int ClientHeight = 566;
// The frame the layout was designed in, which the program's window also keeps.
constexpr int FrameWidth = 8;
constexpr int FrameHeight = 34;

HFONT font(const wchar_t* face, int height, BYTE charset) {
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"Baseline";
    RegisterClassExW(&wc);
    const HWND form = CreateWindowExW(
        0, L"Baseline", L"Form1", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 192, 114,
        ClientWidth + FrameWidth, ClientHeight + FrameHeight, nullptr, nullptr, instance, nullptr);
    const HFONT sansSerif = font(L"MS Sans Serif", -11, DEFAULT_CHARSET);
    const HFONT kai = font(L"標楷體", -16, CHINESEBIG5_CHARSET);
    const HDC dc = GetDC(form);
    SelectObject(dc, kai);
    auto make = [&](const wchar_t* windowClass, const wchar_t* text, DWORD style, DWORD extended,
                    int x, int y, int w, int h, HFONT shownIn) {
        const HWND control =
            CreateWindowExW(extended, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                            form, nullptr, instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(shownIn), FALSE);
        return control;
    };
    auto label = [&](const wchar_t* text, int x, int y, int w, int h) {
        SIZE size{w, h};
        if (*text)
            GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
        make(L"STATIC", text, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, x, y, size.cx, size.cy, kai);
    };
    auto edit = [&](int x, int y) {
        return make(L"EDIT", L"", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, x, y, 49,
                    21, sansSerif);
    };
    auto button = [&](const wchar_t* text, int x, int y) {
        make(L"BUTTON", text, BS_PUSHBUTTON | WS_TABSTOP, 0, x, y, 75, 25, sansSerif);
    };
    label(L"矩形數30-50", 680, 24, 88, 16);
    const HWND firstEntry = edit(696, 56);
    label(L"", 680, 88, 8, 16);
    button(L"START", 680, 112);
    label(L"點數2-5", 680, 176, 56, 16);
    edit(696, 208);
    label(L"", 680, 240, 8, 16);
    button(L"START", 680, 272);
    button(L"RUN", 680, 384);
    button(L"END", 680, 504);
    ReleaseDC(form, dc);
    ShowWindow(form, SW_SHOWNORMAL);
    UpdateWindow(form);
    SetFocus(firstEntry);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(form, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(kai);
    DeleteObject(sansSerif);
    return 0;
}
