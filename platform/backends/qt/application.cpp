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

TApplication theApplication;

// Qt keeps references to these for the application's whole life. The program takes no
// command line, so Qt sees only its name.
int qtArgc = 1;
char qtProgramName[] = "scatter";
char* qtArgv[] = {qtProgramName, nullptr};

constexpr char desktopId[] = "io.github.scatter.Scatter";

// The window's own icon, built into the program; the desktop's launcher takes the installed
// ones (up to 256 pixels) through the desktop entry. It is read before the first frame, so it
// is kept to what a title bar or task switcher shows, up to 64 pixels: decoding and sending
// the 256-pixel one cost start-up about 8% more work. Each size is read as the PNG it is:
// left to find the format out, Qt would load every image-format plugin it has (GIF, ICO,
// JPEG) to ask them.
QIcon windowIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QImageReader reader(QString(":/window-icon/icon-%1.png").arg(size), "png");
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
    std::fprintf(stderr, "scatter: the window cannot be opened: %s could not be reached.\n",
                 displaysTried().c_str());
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

TApplication* Application = &theApplication;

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
    QApplication::setApplicationName("scatter");
    // Matches the window to its desktop entry (the Wayland app id), and so to its icon.
    QGuiApplication::setDesktopFileName(desktopId);
    previousHandler = qInstallMessageHandler(holdBackOrFail);
    impl_->ownQt = std::make_unique<QApplication>(qtArgc, qtArgv);
    releaseHeldBack();
    QApplication::setQuitOnLastWindowClosed(false); // The main form alone decides.
    QApplication::setWindowIcon(windowIcon());
}

void TApplication::Run() {
    TForm* main = GetMainForm();
    if (!main)
        return;
    main->Show();
    QApplication::exec();
    // Take the windows down while Qt is still whole.
    ReleaseForms();
    impl_->ownQt.reset();
}

void TApplication::FormClosed(TForm& form) {
    if (&form == GetMainForm())
        QCoreApplication::quit();
}

void TApplication::showError(const std::string& message, bool wait) noexcept {
    try {
        if (!QApplication::instance()) {
            std::fprintf(stderr, "%s: %s\n", title_.c_str(), message.c_str());
            return;
        }
        TForm* main = GetMainForm();
        QWidget* parent = main ? windowOf(*main) : nullptr;
        auto* box = new QMessageBox(QMessageBox::Critical, toQString(title_),
                                    toQString(boxText(message)), QMessageBox::Ok, parent);
        box->setTextFormat(Qt::PlainText);
        box->setObjectName("errorBox");
        if (wait) {
            box->exec();
            delete box;
            return;
        }
        // Modal, but without a loop of its own: the event that failed is already over.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
    } catch (...) {
        // The error display itself failed (most likely out of memory): the console is all
        // that is left, and the program goes on.
        std::fputs("scatter: an error could not be shown\n", stderr);
    }
}

void TApplication::showErrorLater(const std::string& message) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this, message] { showError(message, false); },
        Qt::QueuedConnection);
}

} // namespace vcl
