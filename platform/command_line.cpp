#include "command_line.h"

#include "sysutils.h"

#include <algorithm>
#include <vector>

namespace vcl {

// The program's command line, read as X programs have always had theirs read.

namespace {

bool among(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// An argument as a message can show it: a byte that is no part of a UTF-8 character becomes
// U+FFFD.
std::string shown(std::string_view argument) {
    std::string text;
    for (std::size_t at = 0; at < argument.size();) {
        const Utf8Sequence character = utf8SequenceAt(argument, at);
        text += character.wellFormed ? argument.substr(at, character.length)
                                     : std::string_view("\xEF\xBF\xBD");
        at += character.wellFormed ? character.length : 1;
    }
    return text;
}

class Reader {
  public:
    explicit Reader(const SystemOptions& system) : system_(system) {}

    CommandLineRequest read(int argc, const char* const* argv) {
        bool onlyArguments = false;
        for (int i = 1; i < argc; ++i) {
            const std::string_view argument = argv[i];
            if (onlyArguments || argument.size() < 2 || argument.front() != '-') {
                positional_.push_back(argument);
            } else if (argument == "--") {
                onlyArguments = true;
            } else {
                const std::size_t dashes = argument.starts_with("--") ? 2 : 1;
                const std::string_view name = argument.substr(dashes, argument.find('=') - dashes);
                if (!option(name, argument, i, argc))
                    break;
            }
        }
        return {found("h") || found("help"), found("v") || found("version"), error()};
    }

  private:
    bool known(std::string_view name) const {
        return name == "h" || name == "help" || name == "v" || name == "version" ||
               takesValue(name) || among(system_.flags, name);
    }
    bool takesValue(std::string_view name) const { return among(system_.withValue, name); }
    bool found(std::string_view name) const { return among(found_, name); }

    // Takes the option and its value; false when the command line ends before its value.
    bool option(std::string_view name, std::string_view argument, int& i, int argc) {
        if (!known(name)) {
            unknown_.push_back(name);
            return true;
        }
        found_.push_back(name);
        const std::size_t assign = argument.find('=');
        if (takesValue(name) && assign == std::string_view::npos) {
            if (++i == argc) {
                valueError_ = "Missing value after '" + shown(argument) + "'.";
                return false;
            }
        } else if (!takesValue(name) && assign != std::string_view::npos) {
            valueError_ = "Unexpected value after '" + shown(argument.substr(0, assign)) + "'.";
        }
        return true;
    }

    std::string error() const {
        if (!valueError_.empty())
            return valueError_;
        if (unknown_.size() == 1)
            return "Unknown option '" + shown(unknown_.front()) + "'.";
        if (unknown_.size() > 1) {
            std::string names;
            for (std::string_view name : unknown_)
                names += (names.empty() ? "" : ", ") + shown(name);
            return "Unknown options: " + names + ".";
        }
        if (!positional_.empty())
            return "unexpected argument '" + shown(positional_.front()) + "'.";
        return {};
    }

    const SystemOptions& system_;
    std::vector<std::string_view> found_;
    std::vector<std::string_view> unknown_;
    std::vector<std::string_view> positional_;
    std::string valueError_;
};

} // namespace

CommandLineRequest readCommandLine(int argc, const char* const* argv, const SystemOptions& system) {
    return Reader(system).read(argc, argv);
}

} // namespace vcl
