// Qt's start-up, with what it says held back until it runs or fails.

#include "startup.h"

#include "platform/application.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace vcl {

namespace {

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

// All that start-up keeps while Qt's application starts.
struct StartUp {
    QtMessageHandler previousHandler = nullptr;
    std::mutex lock;
    std::vector<HeldMessage> heldBack;
    int stderrItself = -1; // Where stderr really goes while the file in memory stands in for it.
    int standIn = -1;
    std::string displaysNamed; // Named before Qt takes its options off the command line.
    // Qt keeps references to these for the application's whole life. Unless the program hands
    // over its command line, Qt sees only its name.
    int argc = 1;
    char* argv[2] = {const_cast<char*>(programIdentity.name), nullptr};
};

// Qt's message handler is a plain function: it finds the state here.
StartUp& startUp() {
    static StartUp state;
    return state;
}

off_t writtenToStderr(const StartUp& state) {
    std::fflush(stderr);
    return state.standIn < 0 ? 0 : lseek(state.standIn, 0, SEEK_CUR);
}

// What the libraries wrote to stderr meanwhile.
std::string writtenMeanwhile(const StartUp& state) {
    std::string written(static_cast<std::size_t>(writtenToStderr(state)), '\0');
    if (state.standIn >= 0 && pread(state.standIn, written.data(), written.size(), 0) < 0)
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
void inOrder(const StartUp& state, const std::string& written, Written writtenPart,
             Message message) {
    std::size_t done = 0;
    for (const HeldMessage& held : state.heldBack) {
        const auto upTo = std::min(static_cast<std::size_t>(held.writtenBefore), written.size());
        writtenPart(std::string_view(written).substr(done, upTo - done));
        done = std::max(done, upTo);
        message(held);
    }
    writtenPart(std::string_view(written).substr(done));
}

void holdBackOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    StartUp& state = startUp();
    const std::lock_guard lock(state.lock);
    if (type != QtFatalMsg) {
        state.heldBack.push_back({type, context.category, text, writtenToStderr(state)});
        return;
    }
    std::string report = std::string(programIdentity.name) +
                         ": the window cannot be opened: " + state.displaysNamed +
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
    inOrder(state, writtenMeanwhile(state), addLines, [&](const HeldMessage& held) {
        if (explainsFailure(held))
            addLines(qFormatLogMessage(held.type, held.context(), held.text).toStdString());
    });
    const int out = state.stderrItself >= 0 ? state.stderrItself : STDERR_FILENO;
    for (std::string_view left = report; !left.empty();) {
        const ssize_t n = write(out, left.data(), left.size());
        if (n <= 0)
            break;
        left.remove_prefix(static_cast<std::size_t>(n));
    }
    std::_Exit(1);
}

void holdBack(StartUp& state, const int* argc, char** argv) {
    state.displaysNamed = displaysTried(argc, argv);
    state.previousHandler = qInstallMessageHandler(holdBackOrFail);
    std::fflush(stderr);
    state.standIn = memfd_create("scatter-start-up", MFD_CLOEXEC);
    if (state.standIn < 0)
        return; // Then the libraries' own lines go out as they come.
    state.stderrItself = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (state.stderrItself < 0 || dup2(state.standIn, STDERR_FILENO) < 0) {
        if (state.stderrItself >= 0)
            close(state.stderrItself);
        close(state.standIn);
        state.stderrItself = state.standIn = -1;
    }
}

void releaseHeldBack(StartUp& state) {
    qInstallMessageHandler(state.previousHandler);
    const std::lock_guard lock(state.lock);
    const std::string written = writtenMeanwhile(state);
    if (state.standIn >= 0) {
        dup2(state.stderrItself, STDERR_FILENO);
        close(state.stderrItself);
        close(state.standIn);
        state.stderrItself = state.standIn = -1;
    }
    inOrder(
        state, written,
        [](std::string_view part) { std::fwrite(part.data(), 1, part.size(), stderr); },
        [&state](const HeldMessage& held) {
            state.previousHandler(held.type, held.context(), held.text);
        });
    state.heldBack.clear();
}

} // namespace

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool hasDisplay(const int* argc, char** argv) {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM") ||
           qtOption(argc, argv, "platform") || qtOption(argc, argv, "display");
}

std::unique_ptr<QApplication> startQt(int* argc, char** argv) {
    StartUp& state = startUp();
    holdBack(state, argc, argv);
    try {
        auto qt = argv ? std::make_unique<QApplication>(*argc, argv)
                       : std::make_unique<QApplication>(state.argc, state.argv);
        releaseHeldBack(state);
        return qt;
    } catch (...) {
        releaseHeldBack(state);
        throw;
    }
}

} // namespace vcl
