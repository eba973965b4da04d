#pragma once

#include "core/base/Bytes.h"
#include "core/storage/SymmetricKey.h"

#include <cstddef>
#include <optional>

namespace pelorin {

// AES-256-GCM (NIST SP 800-38D) in its combined form: the 12-byte nonce, the cipher text (as long
// as the plain text) and the 16-byte tag, back to back. Associated data is authenticated, not
// encrypted.
namespace AesGcm {

inline constexpr std::size_t nonceSize = 12;
inline constexpr std::size_t tagSize = 16;
// How much longer a combined box is than its plain text.
inline constexpr std::size_t overhead = nonceSize + tagSize;

// Seals the plain text under a fresh random nonce. Fails with std::runtime_error when the cipher
// reports an error.
Bytes seal(ByteView plain, const SymmetricKey& key, ByteView associated);

// Seals under the given 12-byte nonce. A nonce must never be used twice with one key: only
// known-answer checks call this.
Bytes seal(ByteView plain, const SymmetricKey& key, ByteView associated, ByteView nonce);

// Opens a combined box. Nothing when it is shorter than `overhead` or does not authenticate under
// this key and associated data.
std::optional<Bytes> open(ByteView combined, const SymmetricKey& key, ByteView associated);

// Opens a combined box within its own buffer, so a large box never needs a second copy: true and
// `combined` holds the plain text, or false and `combined` is emptied.
bool openInPlace(Bytes& combined, const SymmetricKey& key, ByteView associated);

} // namespace AesGcm

} // namespace pelorin
