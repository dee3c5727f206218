#include "platform/application.h"

#include "native.h"
#include "utf16.h"

#include <cstdio>

namespace vcl {

namespace {

TApplication theApplication;

} // namespace

TApplication* Application = &theApplication;

// Win32 keeps nothing for the application beyond its forms.
struct TApplication::Impl {};

TApplication::TApplication() : impl_(std::make_unique<Impl>()) {}

TApplication::~TApplication() = default;

// The desktop is there from the start; the form's window class is made with the first form.
void TApplication::Initialize() {}

void TApplication::Run() {
    TForm* main = GetMainForm();
    if (!main)
        return;
    main->Show();
    // The dialog manager reads the keys first, so that Tab, Space and Enter move and press
    // as in any dialog of the system.
    const HWND dialog = windowOf(*main);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    ReleaseForms();
}

void TApplication::FormClosed(TForm& form) {
    if (&form == GetMainForm())
        PostQuitMessage(0);
}

// The system's message box always waits for OK, holding the form it belongs to.
void TApplication::showError(const std::string& message, bool) noexcept {
    try {
        TForm* main = GetMainForm();
        const HWND owner = main ? windowOf(*main) : nullptr;
        const std::wstring text = toUtf16(boxText(message));
        const std::wstring title = toUtf16(title_);
        if (MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR) == 0)
            std::fputs("scatter: an error could not be shown\n", stderr);
    } catch (...) {
        // The error display itself failed (most likely out of memory): the console is all
        // that is left, and the program goes on.
        std::fputs("scatter: an error could not be shown\n", stderr);
    }
}

// The work that failed has unwound by now; the box comes up at once, before the next message.
void TApplication::showErrorLater(const std::string& message) {
    showError(message, true);
}

} // namespace vcl
