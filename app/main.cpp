#include "platform/application.h"
#include "ui/Unit1.h"

int main(int argc, char** argv) {
    using vcl::Application;
    // --help, --version and a mistyped option are answered without a window.
    if (const std::optional<int> status = Application->TakeCommandLine(argc, argv))
        return *status;
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (...) {
        Application->ShowCurrentException();
        return 1; // The program never ran: whoever started it is told so.
    }
    return 0;
}
