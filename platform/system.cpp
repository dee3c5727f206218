#include "system.h"

namespace vcl {

namespace {

RandomGenerator processGenerator;

} // namespace

std::int32_t RandomGenerator::next() {
    constexpr std::uint64_t multiplier = 6364136223846793005ULL;
    constexpr std::uint64_t increment = 1442695040888963407ULL;
    const std::uint64_t old = state_;
    state_ = old * multiplier + increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    const std::uint32_t output =
        (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    return static_cast<std::int32_t>(output >> 1);
}

std::int32_t _lrand() {
    return processGenerator.next();
}

void resetRandom() {
    processGenerator.reset();
}

} // namespace vcl
