#include "platform/application.h"

#include "form_window.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace vcl {

namespace {

// Qt keeps references to these for the application's whole life. The program takes no
// command line, so Qt sees only its name.
int qtArgc = 1;
char* qtArgv[] = {const_cast<char*>(programIdentity.name), nullptr};

// The window's own icon, built into the program; the desktop's launcher takes the installed
// ones (up to 256 pixels) through the desktop entry. It is read before the first frame, so it
// is kept to what a title bar or task switcher shows, up to 64 pixels: decoding and sending
// the 256-pixel one cost start-up about 8% more work. Each size is read as the PNG it is:
// left to find the format out, Qt would load every image-format plugin it has (GIF, ICO,
// JPEG) to ask them.
QIcon windowIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QImageReader reader(QString("%1/icon-%2.png").arg(programIdentity.iconFolder).arg(size),
                            "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool hasDisplay() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
}

// The displays Qt tries to reach, as the environment names them.
std::string displaysTried() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const std::pair<const char*, const char*> displays[] = {{"WAYLAND_DISPLAY", "wayland"},
                                                            {"DISPLAY", "xcb"}};
    std::string named;
    for (const auto& [variable, plugin] : displays) {
        if (!isSet(variable) || !(platform.isEmpty() || platform.contains(plugin)))
            continue;
        named += named.empty() ? "" : " or ";
        named += std::string(variable) + "=" + std::getenv(variable);
    }
    return named.empty() ? "QT_QPA_PLATFORM=" + platform.toStdString() : named;
}

// While Qt's application starts, its messages are held back. Qt ends the process with abort()
// when no platform will start, most often because nothing answers at the display: say so
// plainly then, with what Qt found, and exit with a failure status. Once Qt runs, the messages
// held back go out as they would have.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;

    [[nodiscard]] QMessageLogContext context() const {
        return {nullptr, 0, nullptr, category.isNull() ? nullptr : category.constData()};
    }
};

QtMessageHandler previousHandler = nullptr;
std::mutex heldBackLock;
std::vector<HeldMessage> heldBack;

void holdBackOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(heldBackLock);
    if (type != QtFatalMsg) {
        heldBack.push_back({type, context.category, text});
        return;
    }
    std::fprintf(stderr, "%s: the window cannot be opened: %s could not be reached.\n",
                 programIdentity.name, displaysTried().c_str());
    for (const HeldMessage& held : heldBack) {
        const QString line = qFormatLogMessage(held.type, held.context(), held.text);
        std::fprintf(stderr, "  %s\n", line.toLocal8Bit().constData());
    }
    std::_Exit(1);
}

void releaseHeldBack() {
    qInstallMessageHandler(previousHandler);
    const std::lock_guard lock(heldBackLock);
    for (const HeldMessage& held : heldBack)
        previousHandler(held.type, held.context(), held.text);
    heldBack.clear();
}

} // namespace

struct TApplication::Impl {
    std::unique_ptr<QApplication> ownQt; // Empty when someone else made Qt's application.
};

TApplication::TApplication() : impl_(std::make_unique<Impl>()) {}

TApplication::~TApplication() {
    // By now the process is ending and Qt's own globals may be gone: what Run did not take
    // down is left to the system.
    for (auto& form : forms_)
        (void)form.release();
    (void)impl_->ownQt.release();
}

void TApplication::Initialize() {
    if (QApplication::instance())
        return;
    // Qt aborts the process when it cannot reach a display; say so plainly instead.
    if (!hasDisplay())
        throw Exception("No display to open the window on: set DISPLAY or WAYLAND_DISPLAY.");
    // A Wayland session without X: Qt would try X11 first, and abort when it finds none.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && isSet("WAYLAND_DISPLAY") && !isSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "wayland");
    QApplication::setApplicationName(programIdentity.name);
    QApplication::setApplicationVersion(programIdentity.version);
    // Matches the window to its desktop entry (the Wayland app id), and so to its icon.
    QGuiApplication::setDesktopFileName(programIdentity.desktopId);
    previousHandler = qInstallMessageHandler(holdBackOrFail);
    impl_->ownQt = std::make_unique<QApplication>(qtArgc, qtArgv);
    releaseHeldBack();
    QApplication::setQuitOnLastWindowClosed(false); // The main form alone decides.
    QApplication::setWindowIcon(windowIcon());
}

void TApplication::runEventLoop() {
    QApplication::exec();
}

void TApplication::endEventLoop() {
    QCoreApplication::quit();
}

void TApplication::disconnect() {
    impl_->ownQt.reset();
}

bool TApplication::showBox(const std::string& text, bool wait) {
    if (!QApplication::instance()) {
        // Before Qt runs, the console is where the user looks.
        std::fprintf(stderr, "%s: %s\n", programIdentity.name, text.c_str());
        return true;
    }
    TForm* main = GetMainForm();
    QWidget* parent = main ? windowOf(*main) : nullptr;
    auto* box = new QMessageBox(QMessageBox::Critical, toQString(programIdentity.name),
                                toQString(text), QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setObjectName("errorBox");
    if (wait) {
        box->exec();
        delete box;
        return true;
    }
    // Modal, but without a loop of its own: the event that failed is already over.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return true;
}

void TApplication::showErrorLater(const std::string& message) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this, message] { showError(message, false); },
        Qt::QueuedConnection);
}

} // namespace vcl
