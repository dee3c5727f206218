#include "platform/application.h"
#include "ui/Unit1.h"

int main() {
    using vcl::Application;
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
