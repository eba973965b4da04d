#pragma once

#include "core/base/Bytes.h"
#include "core/storage/SymmetricKey.h"

#include <cstddef>
#include <string_view>

namespace pelorin {

// The sealed box of the first generation of project files, still used for the encrypted
// repair-rule library: the 15-byte magic, then one AES-256-GCM box (nonce, cipher text, tag)
// whose associated data is the magic alone.
namespace ProjectCryptography {

inline constexpr std::string_view header = "PELORINVELLUM1\n";
// One byte under 300 MiB: the largest sealed file written or accepted.
inline constexpr std::size_t maximumFileSize = 314'572'799;

// Seals the plain bytes under the key. Fails with LocalError when the result would exceed
// `maximumFileSize`; a cipher failure is passed on as it comes.
Bytes seal(ByteView plain, const SymmetricKey& key);

// Opens sealed bytes. Fails with LocalError when the magic is missing or the file is too large,
// and when the box is malformed or does not authenticate under the key.
Bytes open(ByteView sealed, const SymmetricKey& key);

} // namespace ProjectCryptography

} // namespace pelorin
