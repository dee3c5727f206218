#include "platform/application.h"

#include "native.h"

#include <emscripten/emscripten.h>

#include <cstdio>

namespace vcl {

namespace {

TApplication theApplication;

void releaseForms(void* application) {
    static_cast<TApplication*>(application)->ReleaseForms();
}

struct LaterError {
    TApplication* application;
    std::string message;
};

void showLaterError(void* later) {
    const std::unique_ptr<LaterError> error(static_cast<LaterError*>(later));
    error->application->ShowException(Exception(error->message));
}

} // namespace

TApplication* Application = &theApplication;

// The page keeps nothing for the application beyond its forms.
struct TApplication::Impl {};

TApplication::TApplication() : impl_(std::make_unique<Impl>()) {}

// The page's runtime never exits: the forms live as long as the page.
TApplication::~TApplication() {
    for (auto& form : forms_)
        (void)form.release();
}

// The page is there from the start.
void TApplication::Initialize() {}

// The browser runs the event loop: Run shows the main form and returns, and the page goes on
// calling the program back.
void TApplication::Run() {
    if (TForm* main = GetMainForm())
        main->Show();
}

// The main form closing ends the program: the page says so, and the forms go once the event
// that closed it is over.
void TApplication::FormClosed(TForm& form) {
    if (&form != GetMainForm())
        return;
    scatter_page_end(elementOf(form));
    emscripten_async_call(releaseForms, this, 0);
}

// The box is modal over the page; the browser cannot wait for it, so the program goes on at
// once, as after any event, and the box holds the form until it is closed.
void TApplication::showError(const std::string& message, bool) noexcept {
    try {
        scatter_page_show_error(title_.c_str(), boxText(message).c_str());
    } catch (...) {
        std::fputs("scatter: an error could not be shown\n", stderr);
    }
}

// The box comes once the event that failed is over and its drawing is on the page.
void TApplication::showErrorLater(const std::string& message) {
    emscripten_async_call(showLaterError, new LaterError{this, message}, 0);
}

} // namespace vcl
