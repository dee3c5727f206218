#pragma once

// What the program's command line asks for, read the same way on every window system.

#include <span>
#include <string>
#include <string_view>

namespace vcl {

// The options a window system takes from the command line itself. The program knows them only
// so that it does not refuse them; they go on to the window system untouched.
struct SystemOptions {
    // Whether the program reads its command line at all: a program of the Windows subsystem has
    // no console to answer on, and a page has no command line.
    bool read = false;
    std::span<const std::string_view> withValue; // -platform NAME, or -platform=NAME
    std::span<const std::string_view> flags;     // -reverse
    // What --help says of them, ending in a full stop.
    std::string_view help;
};

// The options of a window system that takes no command line at all.
inline constexpr SystemOptions NoCommandLine{};

// What a command line asks of the program before it opens a window.
struct CommandLineRequest {
    bool help = false;
    bool version = false;
    // Why the command line cannot be read, worded for the user; empty when it can.
    std::string error;
};

// Reads the command line with its options as words after one dash or two (-platform,
// --platform, -h, --help), a value after the option or after '=', and "--" ending the options.
// The program takes -h, --help, -v, --version and the window system's options, and no other
// argument.
[[nodiscard]] CommandLineRequest readCommandLine(int argc, const char* const* argv,
                                                 const SystemOptions& system);

} // namespace vcl
