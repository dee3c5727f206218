#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vcl {

// Where a message holds a text it quotes (the user's own), in bytes: the error box shows that
// part apart from the message's direction, so that a right-to-left mark in the user's text
// cannot turn the rest of the message around.
struct QuotedPart {
    std::size_t begin = 0;
    std::size_t length = 0;
};

// The family of errors the program reports to its user. The message is UTF-8.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message, std::optional<QuotedPart> quoted = std::nullopt)
        : message_(std::move(message)), quoted_(quoted) {}
    [[nodiscard]] const std::string& Message() const { return message_; }
    // Where the message quotes a text, if it does.
    [[nodiscard]] const std::optional<QuotedPart>& Quoted() const { return quoted_; }
    [[nodiscard]] const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
    std::optional<QuotedPart> quoted_;
};

// A text that does not convert.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// The UTF-8 sequence that starts at text[at] (at < text.size()).
struct Utf8Sequence {
    // Its bytes: as many as its first byte announces, when as many continuation bytes follow;
    // otherwise 1 (a stray continuation byte, a sequence cut short).
    std::size_t length;
    // Whether it is a character in UTF-8 as Unicode has it: no overlong form, no surrogate
    // (the three bytes a browser's string gives a lone one), nothing past U+10FFFF.
    bool wellFormed;
};
[[nodiscard]] Utf8Sequence utf8SequenceAt(std::string_view text, std::size_t at);

// The text cut after `characters` characters, "…" standing for the rest; a cut never falls
// inside a UTF-8 sequence, even one that is no character (the bytes a browser gives a lone
// surrogate stay whole, one character). A text no longer than that comes back whole.
[[nodiscard]] std::string shortened(std::string_view text, std::size_t characters);

// Converts a whole number written in decimal: blanks (spaces and tabs) around it, an optional
// sign, then one or more digits 0-9, in the range of a 32-bit signed integer. Anything else
// raises EConvertError, "'text' is not a valid integer value."
[[nodiscard]] int StrToInt(std::string_view text);

} // namespace vcl
