#pragma once

// The fuzzer's seed inputs for the canvas (tests/fuzz/corpus/canvas), compiled in.

#include <cstdint>
#include <string>
#include <vector>

struct CorpusInput {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

extern const std::vector<CorpusInput> canvasCorpus;
