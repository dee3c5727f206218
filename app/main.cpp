#include "platform/application.h"
#include "ui/Unit1.h"

int main() {
    using vcl::Application;
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const vcl::Exception& error) {
        Application->ShowException(error);
    } catch (...) {
        Application->ShowException(vcl::Exception(""));
    }
    return 0;
}
