#pragma once

#include "core/base/Bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace pelorin {

// A 256-bit key for AES-256-GCM. Its bytes are wiped when the key is destroyed or overwritten, so
// no copy of a project or backup key outlives its use in freed memory.
class SymmetricKey {
public:
    static constexpr std::size_t size = 32;

    // Takes exactly 32 bytes; any other length fails with std::invalid_argument.
    explicit SymmetricKey(ByteView bytes);
    SymmetricKey(const SymmetricKey& other) = default;
    SymmetricKey& operator=(const SymmetricKey& other) = default;
    ~SymmetricKey();

    // A new key from the system's secure random source.
    static SymmetricKey random();

    ByteView bytes() const { return bytes_; }

private:
    std::array<std::uint8_t, size> bytes_{};
};

} // namespace pelorin
