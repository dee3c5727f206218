#include "platform/application.h"

#include "form_window.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QMetaObject>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace vcl {

namespace {

// Qt keeps references to these for the application's whole life. Unless the program hands
// over its command line, Qt sees only its name.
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

// The value of one of Qt's own options on the command line (-platform NAME, or --platform NAME),
// or nothing.
const char* qtOption(const int* argc, char** argv, std::string_view name) {
    for (int i = 1; argc && i + 1 < *argc; ++i) {
        std::string_view argument = argv[i];
        if (argument.starts_with("--"))
            argument.remove_prefix(1);
        if (argument.starts_with('-') && argument.substr(1) == name)
            return argv[i + 1];
    }
    return nullptr;
}

bool hasDisplay(const int* argc, char** argv) {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM") ||
           qtOption(argc, argv, "platform") || qtOption(argc, argv, "display");
}

// The displays Qt tries to reach, as the environment and the command line name them.
std::string displaysTried(const int* argc, char** argv) {
    const char* platformOption = qtOption(argc, argv, "platform");
    const QByteArray platform =
        platformOption ? QByteArray(platformOption) : qgetenv("QT_QPA_PLATFORM");
    const char* displayOption = qtOption(argc, argv, "display");
    const std::pair<const char*, const char*> displays[] = {{"WAYLAND_DISPLAY", "wayland"},
                                                            {"DISPLAY", "xcb"}};
    std::string named;
    for (const auto& [variable, plugin] : displays) {
        const bool given = displayOption && std::string_view(plugin) == "xcb";
        if (!(given || isSet(variable)) || !(platform.isEmpty() || platform.contains(plugin)))
            continue;
        named += named.empty() ? "" : " or ";
        named += given ? std::string("-display ") + displayOption
                       : std::string(variable) + "=" + std::getenv(variable);
    }
    if (!named.empty())
        return named;
    return platformOption ? std::string("-platform ") + platformOption
                          : "QT_QPA_PLATFORM=" + platform.toStdString();
}

// While Qt's application starts, what it says is held back: its messages, and what the libraries
// beneath it write to stderr themselves (libwayland does), caught in a file in memory that stands
// in for stderr meanwhile. Qt ends the process with abort() when no platform will start, most
// often because nothing answers at the display: say so plainly then, first, followed by the lines
// held back that explain why, and exit with a failure status. Once Qt runs, everything held back
// goes out as it would have, in the order it came.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
    off_t writtenBefore; // How much the libraries had written to stderr before it.

    [[nodiscard]] QMessageLogContext context() const {
        return {nullptr, 0, nullptr, category.isNull() ? nullptr : category.constData()};
    }
};

QtMessageHandler previousHandler = nullptr;
std::mutex heldBackLock;
std::vector<HeldMessage> heldBack;
int stderrItself = -1; // Where stderr really goes while the file in memory stands in for it.
int standIn = -1;
std::string displaysNamed; // Named before Qt takes its options off the command line.

off_t writtenToStderr() {
    std::fflush(stderr);
    return standIn < 0 ? 0 : lseek(standIn, 0, SEEK_CUR);
}

// What the libraries wrote to stderr meanwhile.
std::string writtenMeanwhile() {
    std::string written(static_cast<std::size_t>(writtenToStderr()), '\0');
    if (standIn >= 0 && pread(standIn, written.data(), written.size(), 0) < 0)
        written.clear();
    return written;
}

// Whether a message of Qt's helps to tell why no platform would start. Qt's notes and its
// remark on the locale's text encoding say nothing of the display; nor does its hint that the X
// platform needs libxcb-cursor, which it gives whenever that platform fails, unless the library
// really is missing.
bool explainsFailure(const HeldMessage& held) {
    if (held.type == QtDebugMsg || held.type == QtInfoMsg || held.text.contains("locale"))
        return false;
    if (held.text.contains("xcb-cursor")) {
        void* library = dlopen("libxcb-cursor.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr)
            return true;
        dlclose(library);
        return false;
    }
    return true;
}

// Hands what the libraries wrote meanwhile to `writtenPart`, in pieces, and each message held
// back to `message`, in the order they came.
template <class Written, class Message>
void inOrder(const std::string& written, Written writtenPart, Message message) {
    std::size_t done = 0;
    for (const HeldMessage& held : heldBack) {
        const auto upTo = std::min(static_cast<std::size_t>(held.writtenBefore), written.size());
        writtenPart(std::string_view(written).substr(done, upTo - done));
        done = std::max(done, upTo);
        message(held);
    }
    writtenPart(std::string_view(written).substr(done));
}

void holdBackOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(heldBackLock);
    if (type != QtFatalMsg) {
        heldBack.push_back({type, context.category, text, writtenToStderr()});
        return;
    }
    std::string report = std::string(programIdentity.name) +
                         ": the window cannot be opened: " + displaysNamed +
                         " could not be reached.\n";
    // Each line beneath ours, indented.
    const auto addLines = [&report](std::string_view lines) {
        while (!lines.empty()) {
            const std::size_t end = std::min(lines.find('\n'), lines.size());
            if (end > 0)
                report.append("  ").append(lines.substr(0, end)).append("\n");
            lines.remove_prefix(std::min(end + 1, lines.size()));
        }
    };
    inOrder(writtenMeanwhile(), addLines, [&](const HeldMessage& held) {
        if (explainsFailure(held))
            addLines(qFormatLogMessage(held.type, held.context(), held.text).toStdString());
    });
    const int out = stderrItself >= 0 ? stderrItself : STDERR_FILENO;
    for (std::string_view left = report; !left.empty();) {
        const ssize_t n = write(out, left.data(), left.size());
        if (n <= 0)
            break;
        left.remove_prefix(static_cast<std::size_t>(n));
    }
    std::_Exit(1);
}

void holdBack(const int* argc, char** argv) {
    displaysNamed = displaysTried(argc, argv);
    previousHandler = qInstallMessageHandler(holdBackOrFail);
    std::fflush(stderr);
    standIn = memfd_create("scatter-start-up", MFD_CLOEXEC);
    if (standIn < 0)
        return; // Then the libraries' own lines go out as they come.
    stderrItself = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (stderrItself < 0 || dup2(standIn, STDERR_FILENO) < 0) {
        if (stderrItself >= 0)
            close(stderrItself);
        close(standIn);
        stderrItself = standIn = -1;
    }
}

void releaseHeldBack() {
    qInstallMessageHandler(previousHandler);
    const std::lock_guard lock(heldBackLock);
    const std::string written = writtenMeanwhile();
    if (standIn >= 0) {
        dup2(stderrItself, STDERR_FILENO);
        close(stderrItself);
        close(standIn);
        stderrItself = standIn = -1;
    }
    inOrder(
        written, [](std::string_view part) { std::fwrite(part.data(), 1, part.size(), stderr); },
        [](const HeldMessage& held) { previousHandler(held.type, held.context(), held.text); });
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
    if (!hasDisplay(argc_, argv_))
        throw Exception("No display to open the window on: set DISPLAY or WAYLAND_DISPLAY.");
    // A Wayland session without X: Qt would try X11 first, and abort when it finds none.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && isSet("WAYLAND_DISPLAY") && !isSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "wayland");
    QApplication::setApplicationName(programIdentity.name);
    QApplication::setApplicationVersion(programIdentity.version);
    // Matches the window to its desktop entry (the Wayland app id), and so to its icon.
    QGuiApplication::setDesktopFileName(programIdentity.desktopId);
    holdBack(argc_, argv_);
    try {
        impl_->ownQt = argv_ ? std::make_unique<QApplication>(*argc_, argv_)
                             : std::make_unique<QApplication>(qtArgc, qtArgv);
    } catch (...) {
        releaseHeldBack();
        throw;
    }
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
