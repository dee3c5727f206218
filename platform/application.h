#pragma once

#include "forms.h"
#include "sysutils.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

// Who the program is. The program defines it (app/ does, from its identity file); the layer
// only reads it.
struct ProgramIdentity {
    const char* name;      // The error box's title, and what the console's messages start with.
    const char* desktopId; // The desktop entry the window belongs to (its Wayland app id).
    const char* version;
    // The window's icon: on Qt the resource folder that holds icon-16.png to icon-64.png, on
    // Windows the number of the program's icon resource.
    const char* iconFolder;
    int iconResource;
};
extern const ProgramIdentity programIdentity;

// The program's application object: the window system, its forms and the event loop.
class TApplication {
  public:
    TApplication();
    ~TApplication();

    // Hands the window system the program's command line, from which it takes its own options
    // (Qt's -platform, -display...). Before Initialize; argc and argv must outlive the application.
    void SetCommandLine(int& argc, char** argv) {
        argc_ = &argc;
        argv_ = argv;
    }
    // Connects to the window system. Raises Exception when there is no display to use.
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
    [[nodiscard]] TForm* GetMainForm() const;
    // Destroys every form; the next form created becomes the main form.
    void ReleaseForms();

  private:
    void adoptForm(std::unique_ptr<TForm> form);
    // Puts up an error box over the main form, or says on the console that it could not.
    void showError(const std::string& message, bool wait) noexcept;

    // The backend's part, beside Initialize (which connects to the window system).
    // Runs the event loop until endEventLoop is called.
    void runEventLoop();
    void endEventLoop();
    // Lets go of the window system once the loop has ended and the forms are gone.
    void disconnect();
    // Puts up a message box over the main form, if any: with `wait` it returns once the user
    // has pressed OK, without it at once, leaving the box up and modal. False when the box
    // could not be put up.
    [[nodiscard]] bool showBox(const std::string& text, bool wait);
    // Shows an error that escaped the work of an event, once that work is over.
    void showErrorLater(const std::string& message);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<TForm>> forms_;
    int* argc_ = nullptr;
    char** argv_ = nullptr;
};

extern TApplication* Application;

} // namespace vcl
