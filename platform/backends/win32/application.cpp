// The application on Win32: the system's message loop and message box.

#include "platform/application.h"

#include "conversions.h"
#include "native.h"

namespace vcl {

// A program of the Windows subsystem has no console to answer on: it reads no command line.
const SystemOptions& TApplication::systemOptions() {
    return NoCommandLine;
}

// The desktop is there from the start; the form's window class is made with the first form.
void TApplication::Initialize() {}

void TApplication::runEventLoop() {
    // The dialog manager reads the keys first, so that Tab, Space and Enter move and press
    // as in any dialog of the system.
    const HWND dialog = windowOf(*GetMainForm());
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void TApplication::endEventLoop() {
    PostQuitMessage(0);
}

void TApplication::disconnect() {}

// The system's message box always waits for OK, holding the form it belongs to; the presses
// come back as `closed` goes, when it returns.
bool TApplication::showBox(const BoxText& text, bool, BoxClosed) {
    TForm* main = GetMainForm();
    const HWND owner = main ? windowOf(*main) : nullptr;
    const std::wstring title = toUtf16(programIdentity.name);
    const std::wstring shownText = withoutMarksInQuote(text);
    return MessageBoxW(owner, shownText.c_str(), title.c_str(), MB_OK | MB_ICONERROR) != 0;
}

// The work that failed has unwound by now; the box comes up at once, before the next message.
void TApplication::showErrorLater(std::function<void()> show) {
    show();
}

} // namespace vcl
