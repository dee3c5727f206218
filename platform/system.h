#pragma once

#include <cstdint>

namespace vcl {

// The runtime's pseudo-random generator. It starts from a fixed state and is never seeded,
// so a run of the program always draws the same sequence. The algorithm is PCG32 (O'Neill),
// defined on unsigned 64-bit arithmetic: the same on every compiler and machine.
class RandomGenerator {
  public:
    static constexpr std::uint64_t initialState = 0x853c49e6748fea9bULL;

    // The next number in 0 .. 2^31 - 1.
    [[nodiscard]] std::int32_t next();
    void reset() { state_ = initialState; }

  private:
    std::uint64_t state_ = initialState;
};

// The next non-negative number of the process's generator.
std::int32_t _lrand();
// Puts the process's generator back to its start, so a test can replay a run.
void resetRandom();

} // namespace vcl
