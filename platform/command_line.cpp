#include "command_line.h"

#include <algorithm>
#include <vector>

namespace vcl {

// The program's command line, read as X programs have always had theirs read.

namespace {

bool among(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool continues(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at text[at], or 0 when none starts there.
std::size_t characterAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if (!continues(static_cast<unsigned char>(text[at + k])))
            return 0;
    return length;
}

// An argument as a message can show it: a byte that is no part of a UTF-8 character becomes
// U+FFFD.
std::string shown(std::string_view argument) {
    std::string text;
    for (std::size_t at = 0; at < argument.size();) {
        const std::size_t length = characterAt(argument, at);
        text += length == 0 ? std::string_view("\xEF\xBF\xBD") : argument.substr(at, length);
        at += std::max<std::size_t>(length, 1);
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
