#pragma once

// Qt's start-up, reported plainly: whether there is a display to try, and Qt's application
// made with what it says meanwhile held back, told only when no platform will start.

#include <QApplication>

#include <memory>

namespace vcl {

// Whether the environment variable is set to something.
[[nodiscard]] bool isSet(const char* name);
// Whether the environment or Qt's options on the command line name a display to try.
[[nodiscard]] bool hasDisplay(const int* argc, char** argv);
// Qt's application, on the command line given (or, without one, on the program's name alone).
// When no platform will start, says so on stderr, with what Qt and the libraries beneath it
// said of why, and ends the process with status 1.
[[nodiscard]] std::unique_ptr<QApplication> startQt(int* argc, char** argv);

} // namespace vcl
