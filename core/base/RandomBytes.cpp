#include "core/base/RandomBytes.h"

#include <openssl/rand.h>

#include <climits>
#include <stdexcept>

namespace pelorin {

Bytes randomBytes(std::size_t count) {
    Bytes bytes(count);
    if (count > static_cast<std::size_t>(INT_MAX) ||
        RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        throw std::runtime_error("The system could not provide secure random bytes.");
    }
    return bytes;
}

} // namespace pelorin
