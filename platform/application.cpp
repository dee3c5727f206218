#include "application.h"

#include "forms_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vcl {

namespace {

TApplication theApplication;

// Qt keeps references to these for the application's whole life. The program takes no
// command line, so Qt sees only its name.
int qtArgc = 1;
char qtProgramName[] = "scatter";
char* qtArgv[] = {qtProgramName, nullptr};

bool hasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

} // namespace

TApplication* Application = &theApplication;

struct TApplication::Impl {
    std::unique_ptr<QApplication> ownQt; // Empty when someone else made Qt's application.
    std::vector<std::unique_ptr<TForm>> forms;
    bool running = false;
};

TApplication::TApplication() : impl_(std::make_unique<Impl>()) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
    if (QApplication::instance())
        return;
    // Qt aborts the process when it cannot reach a display; say so plainly instead.
    if (!hasDisplay())
        throw Exception("No display to open the window on: set DISPLAY or WAYLAND_DISPLAY.");
    QApplication::setApplicationName("scatter");
    impl_->ownQt = std::make_unique<QApplication>(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false); // The main form alone decides.
}

void TApplication::adoptForm(std::unique_ptr<TForm> form) { impl_->forms.push_back(std::move(form)); }

TForm* TApplication::GetMainForm() const {
    return impl_->forms.empty() ? nullptr : impl_->forms.front().get();
}

void TApplication::Run() {
    TForm* main = GetMainForm();
    if (!main)
        return;
    main->Show();
    impl_->running = true;
    QApplication::exec();
    impl_->running = false;
}

void TApplication::FormClosed(TForm& form) {
    if (&form == GetMainForm())
        QCoreApplication::quit();
}

void TApplication::ShowException(const Exception& error) noexcept {
    try {
        if (!QApplication::instance()) {
            std::fprintf(stderr, "%s: %s\n", title_.c_str(), error.Message().c_str());
            return;
        }
        TForm* main = GetMainForm();
        QWidget* parent = main ? main->impl().window : nullptr;
        auto* box = new QMessageBox(QMessageBox::Critical, toQString(title_),
                                    toQString(error.Message()), QMessageBox::Ok, parent);
        box->setTextFormat(Qt::PlainText);
        box->setObjectName("errorBox");
        if (impl_->running) {
            // Modal, but without a loop of its own: the press that failed is already over.
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::ApplicationModal);
            box->show();
        } else {
            box->exec();
            delete box;
        }
    } catch (...) {
        // The error display itself failed (most likely out of memory): the console is all
        // that is left, and the program goes on.
        std::fprintf(stderr, "%s: %s\n", title_.c_str(), error.what());
    }
}

void TApplication::Dispatch(const std::function<void()>& work) noexcept {
    std::string message;
    try {
        work();
        return;
    } catch (const Exception& error) {
        message = error.Message();
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = "An unexpected error occurred.";
    }
    try {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, message] { ShowException(Exception(message)); }, Qt::QueuedConnection);
    } catch (...) {
        std::fprintf(stderr, "%s: %s\n", title_.c_str(), message.c_str());
    }
}

} // namespace vcl
