#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vcl {

// The family of errors the program reports to its user. The message is UTF-8.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    [[nodiscard]] const std::string& Message() const { return message_; }
    [[nodiscard]] const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

// A text that does not convert.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// The text cut after `characters` characters, "…" standing for the rest; a cut never falls
// inside a character's UTF-8 sequence. A text no longer than that comes back whole.
[[nodiscard]] std::string shortened(std::string_view text, std::size_t characters);

// Converts a whole number written in decimal: blanks (spaces and tabs) around it, an optional
// sign, then one or more digits 0-9, in the range of a 32-bit signed integer. Anything else
// raises EConvertError, "'text' is not a valid integer value."
[[nodiscard]] int StrToInt(std::string_view text);

} // namespace vcl
