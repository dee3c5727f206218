#pragma once

#include "command_line.h"
#include "forms.h"
#include "sysutils.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vcl {

// Who the program is. The program defines it (app/ does, from its identity file); the layer
// only reads it.
struct ProgramIdentity {
    const char* name;      // The error box's title, and what the console's messages start with.
    const char* desktopId; // The desktop entry the window belongs to (its Wayland app id).
    const char* version;
    const char* summary; // What the program does, in the one line --help gives it.
    // The window's icon: on Qt the resource folder that holds icon-16.png to icon-64.png, on
    // Windows the number of the program's icon resource.
    const char* iconFolder;
    int iconResource;
};
extern const ProgramIdentity programIdentity;

// What an error box says: the message, and where it quotes a text of the user's, which each
// window system keeps from turning the message around as it can.
struct BoxText {
    std::string message;
    std::optional<QuotedPart> quoted;
    // The message with its quote between First Strong Isolate and Pop Directional Isolate,
    // which let the quote take its own direction without reaching the rest of the message.
    [[nodiscard]] std::string isolated() const;
};

// The end of an error box: calling it, or letting go of its last copy, gives the forms their
// presses back, once. A backend keeps it with its box, so a box that goes by any path (its OK,
// Escape, the window system taking it down, a box that never came up) lets the form go.
class BoxClosed {
  public:
    // Takes a hold on the presses, counted in `holds`.
    explicit BoxClosed(int& holds);
    void operator()() const noexcept;

  private:
    struct Hold;
    std::shared_ptr<Hold> hold_;
};

// The program's application object: the window system, its forms and the event loop.
//
// The layer defines what every window system shares (application.cpp); a backend defines the
// members marked "Backend." below, and nothing else of the class.
class TApplication {
  public:
    TApplication() = default;
    // By now the process is ending, and the window system's own globals may be gone: the forms
    // Run did not take down are left to the system.
    ~TApplication();

    // Answers the command line before any window opens: --help, --version and a mistyped
    // option, from the program's identity. Gives the exit status when the program is to stop
    // there, and nothing when it is to run; the window system's own options (Qt's -platform,
    // -display...) are left on the command line for Initialize, so argc and argv must outlive
    // the application.
    [[nodiscard]] std::optional<int> TakeCommandLine(int& argc, char** argv);
    // Connects to the window system. Raises Exception when there is no display to use.
    // Backend.
    void Initialize();
    // Creates a form; the first form created is the main form, and closing it ends Run.
    template <class Form> void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        adoptForm(std::move(form));
    }
    // Shows the main form and runs the event loop until that form closes.
    void Run();
    // Tells the user of an error in a message box over the main form, and waits for OK.
    void ShowException(const Exception& error) noexcept;
    // The same for the exception being handled, whatever its type (inside a catch block).
    void ShowCurrentException() noexcept;

    // Runs the work of one event. An exception that escapes it is shown once the event is
    // over; it never reaches the event loop.
    void Dispatch(const std::function<void()>& work) noexcept;
    void FormClosed(TForm& form);
    // True from the moment an error is to be shown until its box is closed: the forms take no
    // presses meanwhile, so a double click or keys queued behind a failing press give one box.
    [[nodiscard]] bool HoldsPresses() const { return holds_ > 0; }
    [[nodiscard]] TForm* GetMainForm() const;
    // Destroys every form; the next form created becomes the main form.
    void ReleaseForms();

  private:
    void adoptForm(std::unique_ptr<TForm> form);
    // Puts up an error box over the main form, or says on the console that it could not;
    // either way, the presses are given back once `closed` is gone.
    void showError(const BoxText& text, bool wait, BoxClosed closed) noexcept;

    // The window system's own options on the command line. Backend.
    [[nodiscard]] static const SystemOptions& systemOptions();
    // Runs the event loop until endEventLoop is called. Backend.
    void runEventLoop();
    // Has runEventLoop return once the event being handled is over. Backend.
    void endEventLoop();
    // Lets go of the window system once the loop has ended and the forms are gone. Backend.
    void disconnect();
    // Puts up a message box over the main form, if any: with `wait` it returns once the user
    // has pressed OK, without it at once, leaving the box up and modal. False when the box
    // could not be put up. The backend keeps `closed` with the box, and lets go of it (or
    // calls it) once the box is closed. Backend.
    [[nodiscard]] bool showBox(const BoxText& text, bool wait, BoxClosed closed);
    // Runs `show` once the work of the event being handled is over. Backend.
    void showErrorLater(std::function<void()> show);

    std::vector<std::unique_ptr<TForm>> forms_;
    // The holds on the forms' presses: one for each error on its way to a box, or in one.
    int holds_ = 0;
    int* argc_ = nullptr;
    char** argv_ = nullptr;
};

extern TApplication* Application;

} // namespace vcl
