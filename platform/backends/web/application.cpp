// The application in the browser: the browser's event loop and a modal box on the page.

#include "platform/application.h"

#include "native.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <functional>
#include <memory>
#include <vector>

namespace vcl {

namespace {

void releaseForms(void* application) {
    static_cast<TApplication*>(application)->ReleaseForms();
}

void runLater(void* work) {
    const std::unique_ptr<std::function<void()>> show(static_cast<std::function<void()>*>(work));
    (*show)();
}

// The ends of the boxes up on the page, the last one on top: only that one can be closed.
std::vector<BoxClosed> boxesUp;

} // namespace

// The page is there from the start.
void TApplication::Initialize() {}

// The browser runs the event loop, and must not be kept from it: the program's stack is given
// up here, its runtime stays alive, and the page calls it back for every press. What follows
// the loop in Run is done by endEventLoop instead.
void TApplication::runEventLoop() {
    emscripten_exit_with_live_runtime();
}

// The program has ended: the page says so, and the forms go once the event that ended it is
// over.
void TApplication::endEventLoop() {
    if (TForm* main = GetMainForm())
        scatter_page_end(elementOf(*main));
    emscripten_set_timeout(releaseForms, 0, this);
}

void TApplication::disconnect() {}

// The box is modal over the page. The browser cannot wait for it, so the program goes on at
// once, as after any event, and the box holds the form until it is closed: the page then
// calls scatter_page_error_closed.
bool TApplication::showBox(const BoxText& text, bool, BoxClosed closed) {
    const std::string shown = text.isolated();
    boxesUp.push_back(std::move(closed));
    scatter_page_show_error(programIdentity.name, shown.data(), static_cast<int>(shown.size()));
    return true;
}

// The box comes once the event that failed is over and its drawing is on the page.
void TApplication::showErrorLater(std::function<void()> show) {
    emscripten_set_timeout(runLater, 0, new std::function<void()>(std::move(show)));
}

// The page tells when its error box has been closed.
extern "C" EMSCRIPTEN_KEEPALIVE void scatter_page_error_closed() {
    if (!boxesUp.empty())
        boxesUp.pop_back();
}

// A page has no command line.
const SystemOptions& TApplication::systemOptions() {
    return NoCommandLine;
}

} // namespace vcl
