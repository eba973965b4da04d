#pragma once

#include "core/base/Bytes.h"

namespace pelorin {

// Cryptographically secure random bytes from the operating system (OpenSSL's generator).
Bytes randomBytes(std::size_t count);

} // namespace pelorin
