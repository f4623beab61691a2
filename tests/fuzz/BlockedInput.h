#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kerbo::testing {

// A fuzzer's input as the targets read it: the first byte says how many of
// the next bytes are block sizes (1 to 8, each 1 to 256), the rest is the
// text fed in blocks of those sizes, in turn.
struct BlockedInput {
    std::vector<std::size_t> blockSizes;
    std::string_view text;
};

// `size` is at least 1.
inline BlockedInput SplitFuzzInput(const std::uint8_t* data, std::size_t size)
{
    BlockedInput input;
    const std::size_t sizeCount = std::min<std::size_t>(data[0] % 8 + 1, size - 1);
    for (std::size_t i = 0; i < sizeCount; ++i)
        input.blockSizes.push_back(std::size_t{data[1 + i]} + 1);
    if (input.blockSizes.empty())
        input.blockSizes.push_back(1);
    input.text = std::string_view(reinterpret_cast<const char*>(data) + 1 + sizeCount, size - 1 - sizeCount);
    return input;
}

} // namespace kerbo::testing
