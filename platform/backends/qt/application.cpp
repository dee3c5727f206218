// The application on Qt: Qt's own application, its options, event loop and message box.

#include "platform/application.h"

#include "conversions.h"
#include "native.h"
#include "startup.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vcl {

namespace {

// Qt's application, when the program made it (a test may make its own): deleted when the
// program lets go of Qt, and otherwise left to the system as the process ends.
QApplication* ownQt = nullptr;

// The options Qt's application takes from the command line itself. -dialogs and -fontengine are
// documented for Windows: Qt on Linux leaves them alone, and so they are taken here too.
constexpr std::string_view qtOptionsWithValue[] = {"platform",
                                                   "platformpluginpath",
                                                   "platformtheme",
                                                   "plugin",
                                                   "qwindowgeometry",
                                                   "geometry",
                                                   "qwindowtitle",
                                                   "title",
                                                   "qwindowicon",
                                                   "icon",
                                                   "session",
                                                   "display",
                                                   "name",
                                                   "visual",
                                                   "style",
                                                   "stylesheet",
                                                   "qmljsdebugger",
                                                   "dialogs",
                                                   "fontengine"};
constexpr std::string_view qtFlags[] = {"reverse", "sync",        "nograb",
                                        "dograb",  "widgetcount", "testability"};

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

} // namespace

const SystemOptions& TApplication::systemOptions() {
    static const SystemOptions qt{
        true, qtOptionsWithValue, qtFlags,
        "Qt's own options, such as -platform NAME and -display DISPLAY, are\npassed on to Qt."};
    return qt;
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
    ownQt = startQt(argc_, argv_).release();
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
    delete ownQt;
    ownQt = nullptr;
}

bool TApplication::showBox(const BoxText& text, bool wait, BoxClosed closed) {
    if (!QApplication::instance()) {
        // Before Qt runs, the console is where the user looks.
        std::fprintf(stderr, "%s: %s\n", programIdentity.name, text.message.c_str());
        return true;
    }
    TForm* main = GetMainForm();
    QWidget* parent = main ? windowOf(*main) : nullptr;
    // The box's label is laid out as a document, whose direction Qt takes from the first strong
    // character, not passing over the isolates a quoted entry stands in: a left-to-right mark
    // first keeps a right-to-left entry from turning the whole message around.
    auto* box =
        new QMessageBox(QMessageBox::Critical, toQString(programIdentity.name),
                        QChar(0x200E) + toQString(text.isolated()), QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setObjectName("errorBox");
    // However the box goes, the presses come back with it.
    QObject::connect(box, &QObject::destroyed, [closed] { closed(); });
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

void TApplication::showErrorLater(std::function<void()> show) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(show), Qt::QueuedConnection);
}

} // namespace vcl
