#pragma once

#include <optional>

// What the program answers on its command line before it opens a window: --help, --version,
// or a mistyped option. Gives the exit status when the program is to stop there, and nothing
// when it is to run. Qt's own options (-platform, -display...) are left for Qt.
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
// A program of the Windows subsystem has no console to answer on, and a page has no command
// line: they take none.
inline std::optional<int> answerCommandLine(int /*argc*/, char** /*argv*/) {
    return std::nullopt;
}
#else
std::optional<int> answerCommandLine(int argc, char** argv);
#endif
