// How the program reads its command line, the window system's options among it: what the
// command-line test cannot reach through the built program without a display.

#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view withValue[] = {"platform", "display"};
constexpr std::string_view flags[] = {"reverse"};
constexpr vcl::SystemOptions system{true, withValue, flags, ""};

std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct Case {
    std::vector<const char*> arguments; // After the program's name.
    bool help;
    bool version;
    std::string error;
};

TEST(CommandLine, TakesItsOwnOptionsAndTheWindowSystemsAndRefusesTheRest) {
    const Case cases[] = {
        {{}, false, false, ""},
        {{"-h"}, true, false, ""},
        {{"-help", "--v"}, true, true, ""},
        {{"-platform", "xcb", "--display=:1", "-reverse", "-version"}, false, true, ""},
        {{"-platform", "--help"}, false, false, ""}, // --help is the platform's name
        {{"--", "--help"}, false, false, "unexpected argument '--help'."},
        {{"-", "x"}, false, false, "unexpected argument '-'."},
        {{"--bogus", "-x", "leftover"}, false, false, "Unknown options: bogus, x."},
        {{"-reverse=1", "--bogus"}, false, false, "Unexpected value after '-reverse'."},
        {{"--help", "-display"}, true, false, "Missing value after '-display'."},
        {{"-\xFF\xE4\xB8"}, false, false, "Unknown option '\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD'."},
        {{"é"}, false, false, "unexpected argument 'é'."},
        // Whole sequences that are no character: a surrogate, an overlong '/', past U+10FFFF.
        {{"\xED\xA0\x80\xC0\xAF\xF4\x90\x80\x80"},
         false,
         false,
         "unexpected argument '" + repeated("\xEF\xBF\xBD", 9) + "'."},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"scatter"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const vcl::CommandLineRequest request =
            vcl::readCommandLine(static_cast<int>(argv.size()), argv.data(), system);
        std::string line;
        for (const char* argument : c.arguments)
            line.append(" ").append(argument);
        EXPECT_EQ(request.error, c.error) << line;
        if (c.error.empty()) {
            EXPECT_EQ(request.help, c.help) << line;
            EXPECT_EQ(request.version, c.version) << line;
        }
    }
}

} // namespace
