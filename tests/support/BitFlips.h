#pragma once

// Damaged copies of a file made by flipping single bits at places a seed chooses. The same
// bytes, seed and count always give the same copy on every platform: std::mt19937_64's sequence
// is fixed by the C++ standard, and each place is taken from its raw output.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace pelorin::test {

// `bytes` with `count` bits flipped; a bit chosen twice is flipped back.
inline std::string flipBits(std::string bytes, std::uint64_t seed, int count) {
    if (bytes.empty()) {
        return bytes;
    }
    std::mt19937_64 places(seed);
    const std::uint64_t bits = std::uint64_t{bytes.size()} * 8;
    for (int flip = 0; flip < count; ++flip) {
        const std::uint64_t bit = places() % bits;
        bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
    }
    return bytes;
}

// A seed of a file's name, the same on every platform (64-bit FNV-1a), so that a damaged copy
// is named by its file and a variant number.
inline std::uint64_t seedOf(std::string_view name, std::uint64_t variant) {
    std::uint64_t hash = 0xcbf29ce484222325u ^ variant;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    return hash;
}

} // namespace pelorin::test
