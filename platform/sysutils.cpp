#include "sysutils.h"

#include <charconv>
#include <limits>

namespace vcl {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool continuesACharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes of the character that starts at text[at]: a whole UTF-8 sequence, or else one
// byte (a stray continuation byte, a sequence cut short), so that every byte is counted.
std::size_t characterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0xC0   ? 1
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF8 ? 4
                                             : 1;
    if (at + length > text.size())
        return 1;
    for (std::size_t k = 1; k < length; ++k)
        if (!continuesACharacter(text[at + k]))
            return 1;
    return length;
}

// Quotes a text for a message; a pasted novel is cut short.
std::string quoted(std::string_view text) {
    // Appended piece by piece: GCC 12 at -O3 warns of an overlap (a false one) in a + b + c.
    std::string quote = "'";
    quote += shortened(text, 64);
    quote += '\'';
    return quote;
}

} // namespace

std::string shortened(std::string_view text, std::size_t characters) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++seen) {
        if (seen == characters)
            return std::string(text.substr(0, end)) + "…";
        end += characterLength(text, end);
    }
    return std::string(text);
}

int StrToInt(std::string_view text) {
    std::string_view digits = trimmed(text);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    const bool allDigits =
        !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    long long value = 0;
    if (allDigits) {
        // Accumulate with room to spare, so a long text can only end up too large, never wrap.
        constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
        for (char c : digits) {
            value = value * 10 + (c - '0');
            if (value > limit)
                break;
        }
        if (negative)
            value = -value;
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return static_cast<int>(value);
    }
    const std::string quote = quoted(text);
    throw EConvertError(quote + " is not a valid integer value.", QuotedPart{1, quote.size() - 2});
}

} // namespace vcl
