#include "application.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace vcl {

// The part of the application every backend shares: the global, its forms, the shape of the
// run, and how errors are worded and shown.

namespace {

TApplication theApplication;

// Writes the parts one after another, formatting nothing: the browser build then links no printf.
void say(std::FILE* to, std::initializer_list<std::string_view> parts) noexcept {
    for (const std::string_view part : parts)
        std::fwrite(part.data(), 1, part.size(), to);
}

// What the box says of an exception the program raised. Message() stays as the program words
// it; a quote that lies outside it is not taken.
BoxText textOf(const Exception& error) {
    BoxText text{error.Message(), error.Quoted()};
    if (text.quoted && (text.quoted->begin > text.message.size() ||
                        text.quoted->length > text.message.size() - text.quoted->begin))
        text.quoted.reset();
    return text;
}

// What the user is told of the exception being handled.
BoxText currentExceptionText() {
    try {
        throw;
    } catch (const Exception& error) {
        return textOf(error);
    } catch (const std::exception& error) {
        return {error.what(), std::nullopt};
    } catch (...) {
        return {"An unexpected error occurred.", std::nullopt};
    }
}

// The console is all that is left when not even the error display works (most likely out of
// memory); the program goes on.
void sayAnErrorCouldNotBeShown() noexcept {
    say(stderr, {programIdentity.name, ": an error could not be shown\n"});
}

// What --help says: the program's options, and the window system's.
std::string usage(const SystemOptions& system) {
    const std::string name = programIdentity.name;
    std::string text = "Usage: " + name + " [OPTION]...\n" + programIdentity.summary +
                       "\n"
                       "\n"
                       "  -h, --help     show this help and exit\n"
                       "  -v, --version  print the version and exit\n"
                       "\n";
    if (!system.help.empty())
        text.append(system.help).append(" ");
    return text + "The manual page, " + name + "(1), says more.\n";
}

// What an error box says: the message, cut short when it is long. A quoted text is cut to a
// few dozen characters near the message's start, so it is never cut off.
BoxText fitted(BoxText text) {
    // A message box is no place for a megabyte of text.
    constexpr std::size_t longest = 2000; // characters
    const std::string kept = shortened(text.message, longest);
    if (kept.size() != text.message.size() && text.quoted &&
        text.quoted->begin + text.quoted->length > kept.size() - std::string_view("…").size())
        text.quoted.reset();
    text.message = kept;
    return text;
}

} // namespace

TApplication* Application = &theApplication;

std::string BoxText::isolated() const {
    if (!quoted)
        return message;
    std::string shown = message.substr(0, quoted->begin);
    shown += "\u2068";
    shown += message.substr(quoted->begin, quoted->length);
    shown += "\u2069";
    shown += message.substr(quoted->begin + quoted->length);
    return shown;
}

struct BoxClosed::Hold {
    int& holds;
    bool held = true;
    explicit Hold(int& count) : holds(count) { ++holds; }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() { release(); }
    void release() noexcept {
        if (held)
            --holds;
        held = false;
    }
};

BoxClosed::BoxClosed(int& holds) : hold_(std::make_shared<Hold>(holds)) {}

void BoxClosed::operator()() const noexcept {
    hold_->release();
}

TApplication::~TApplication() {
    for (auto& form : forms_)
        (void)form.release();
}

std::optional<int> TApplication::TakeCommandLine(int& argc, char** argv) {
    const SystemOptions& system = systemOptions();
    if (!system.read)
        return std::nullopt;
    argc_ = &argc;
    argv_ = argv;
    const CommandLineRequest request = readCommandLine(argc, argv, system);
    if (!request.error.empty()) {
        say(stderr, {programIdentity.name, ": ", request.error, "\nTry '", programIdentity.name,
                     " --help' for more information.\n"});
        return 2;
    }
    if (request.help) {
        std::fputs(usage(system).c_str(), stdout);
        return 0;
    }
    if (request.version) {
        say(stdout, {programIdentity.name, " ", programIdentity.version, "\n"});
        return 0;
    }
    return std::nullopt;
}

void TApplication::adoptForm(std::unique_ptr<TForm> form) {
    form->OnClosed = [this](TForm& closed) { FormClosed(closed); };
    form->dispatcher = [this](const std::function<void()>& work) { Dispatch(work); };
    form->holdsPresses = [this] { return HoldsPresses(); };
    forms_.push_back(std::move(form));
}

TForm* TApplication::GetMainForm() const {
    return forms_.empty() ? nullptr : forms_.front().get();
}

void TApplication::ReleaseForms() {
    forms_.clear();
}

void TApplication::Run() {
    TForm* main = GetMainForm();
    if (!main)
        return;
    main->Show();
    runEventLoop();
    // The windows go while the window system is still whole.
    ReleaseForms();
    disconnect();
}

void TApplication::FormClosed(TForm& form) {
    if (&form == GetMainForm())
        endEventLoop();
}

void TApplication::showError(const BoxText& text, bool wait, BoxClosed closed) noexcept {
    try {
        if (showBox(fitted(text), wait, closed))
            return;
    } catch (...) {
    }
    closed();
    sayAnErrorCouldNotBeShown();
}

void TApplication::ShowException(const Exception& error) noexcept {
    try {
        const BoxClosed closed(holds_);
        showError(textOf(error), true, closed);
    } catch (...) {
        sayAnErrorCouldNotBeShown();
    }
}

void TApplication::ShowCurrentException() noexcept {
    try {
        const BoxClosed closed(holds_);
        showError(currentExceptionText(), true, closed);
    } catch (...) {
        sayAnErrorCouldNotBeShown();
    }
}

void TApplication::Dispatch(const std::function<void()>& work) noexcept {
    try {
        try {
            work();
        } catch (...) {
            // Held from now: the presses already queued behind this one must not bring up a
            // box of their own before this one's is up.
            const BoxClosed closed(holds_);
            showErrorLater(
                [this, text = currentExceptionText(), closed] { showError(text, false, closed); });
        }
    } catch (...) {
        // Not even the message could be kept (the hold went with it); the program still goes
        // on.
        sayAnErrorCouldNotBeShown();
    }
}

} // namespace vcl
