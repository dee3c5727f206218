#pragma once

#include <optional>

// What the program answers on its command line before it opens a window: --help, --version,
// or a mistyped option. Gives the exit status when the program is to stop there, and nothing
// when it is to run. Qt's own options (-platform, -display...) are left for Qt.
#ifdef _WIN32
// A program of the Windows subsystem has no console to answer on: it takes no command line.
inline std::optional<int> answerCommandLine(int /*argc*/, char** /*argv*/) {
    return std::nullopt;
}
#else
std::optional<int> answerCommandLine(int argc, char** argv);
#endif
