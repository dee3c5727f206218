// Any bytes at all: StrToInt either raises EConvertError or returns the value that the
// digits spell, checked here against a plain reading of the accepted form.

#include "platform/sysutils.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The accepted form, read without any shortcut: blanks, a sign, digits, blanks.
bool spellsNumber(std::string_view text, long long& value) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t digitsFrom = i;
    value = 0;
    bool tooLarge = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i++] - '0');
        if (value > 10'000'000'000LL) {
            tooLarge = true;
            value = 10'000'000'000LL;
        }
    }
    if (i == digitsFrom)
        return false;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i != text.size() || tooLarge)
        return false;
    if (negative)
        value = -value;
    return value >= INT32_MIN && value <= INT32_MAX;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    long long expected = 0;
    const bool valid = spellsNumber(text, expected);
    try {
        const int value = vcl::StrToInt(text);
        if (!valid || value != expected)
            std::abort();
    } catch (const vcl::EConvertError& error) {
        // The text is quoted up to 64 characters, of at most four bytes each.
        if (valid || error.Message().size() > 64 * 4 + 40)
            std::abort();
    }
    return 0;
}
