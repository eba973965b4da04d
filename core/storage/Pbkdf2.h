#pragma once

#include "core/base/Bytes.h"
#include "core/storage/SymmetricKey.h"

#include <cstdint>

namespace pelorin {

// PBKDF2 (RFC 8018) with HMAC-SHA256 as its pseudo-random function.
namespace Pbkdf2 {

// Derives a 256-bit key from a password and salt in `rounds` iterations. The intermediate buffer
// is wiped on every path. Fails with std::runtime_error when the library reports an error.
SymmetricKey deriveKey(ByteView password, ByteView salt, std::uint32_t rounds);

} // namespace Pbkdf2

} // namespace pelorin
