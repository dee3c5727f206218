/*
 * Converts decimal text to an int and, when that fails, throws an error quoting the text. The
 * quote is cut by stepping through the text one UTF-8 sequence at a time, and malformed bytes
 * still advance it by one.
 */
#include "sysutils.h"

#include <charconv>
#include <system_error>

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

// Quotes a text for a message; a pasted novel is cut short.
std::string quoted(std::string_view text) {
    // Appended piece by piece: GCC 12 at -O3 warns of an overlap (a false one) in a + b + c.
    std::string quote = "'";
    quote += shortened(text, 64);
    quote += '\'';
    return quote;
}

} // namespace

Utf8Sequence utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {1, true};
    const std::size_t length = lead < 0xC0   ? 1
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF8 ? 4
                                             : 1;
    // ASCII has already returned, so length 1 here means a stray continuation byte or a lead of
    // 0xF8 and up. The size check must come before the loop reads the following bytes.
    if (length == 1 || at + length > text.size())
        return {1, false};
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(k) & 0xC0) != 0x80)
            return {1, false};
    const unsigned char second = byte(1);
    // The second byte settles these: E0 9F would encode a value below U+0800, ED A0 starts the
    // surrogates at U+D800, and F4 90 would be U+110000.
    const bool overlong =
        lead < 0xC2 || (lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90);
    const bool surrogate = lead == 0xED && second > 0x9F;
    const bool pastTheLast = lead > 0xF4 || (lead == 0xF4 && second > 0x8F);
    return {length, !overlong && !surrogate && !pastTheLast};
}

std::string shortened(std::string_view text, std::size_t characters) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++seen) {
        // Tested only while bytes remain, so a text of exactly this many characters gets no
        // ellipsis.
        if (seen == characters)
            return std::string(text.substr(0, end)) + "…";
        end += utf8SequenceAt(text, end).length;
    }
    return std::string(text);
}

int StrToInt(std::string_view text) {
    std::string_view number = trimmed(text);
    // from_chars takes a minus, but no plus; and the plus takes no sign after it.
    if (number.starts_with('+') && !number.substr(1).starts_with('-'))
        number.remove_prefix(1);
    int value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    // For "12x" stop falls short of end; blank text and overflow set error.
    if (error == std::errc() && stop == end)
        return value;
    const std::string quote = quoted(text);
    // The quoted part leaves out both apostrophes: 'abc' is 5 bytes, giving {1, 3}.
    throw EConvertError(quote + " is not a valid integer value.", QuotedPart{1, quote.size() - 2});
}

} // namespace vcl
