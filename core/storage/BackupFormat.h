#pragma once

#include "core/base/Bytes.h"
#include "core/storage/AesGcm.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pelorin {

// The byte layout of a portable backup: the 12-byte magic, a 32-byte random salt and one
// AES-256-GCM box (nonce, cipher text, tag) of the archive JSON, whose associated data is the
// magic and the salt. The key is derived from the user's passphrase with PBKDF2-HMAC-SHA256, so a
// backup opens on any computer; the passphrase itself is never stored.
namespace BackupFormat {

inline constexpr std::string_view header = "PLRPBACKUP1\n";
inline constexpr std::size_t saltSize = 32;
inline constexpr std::uint32_t rounds = 600'000;
// Every backup file is smaller than this.
inline constexpr std::size_t maximumFileSize = 536'870'912;

// Seals the archive JSON under a key derived from the passphrase and a fresh salt. Fails with
// LocalError for an archive over the backup limit (checked first), a passphrase outside 12 to
// 1,024 UTF-8 bytes, or a salt or key that cannot be made; a cipher failure is passed on.
Bytes seal(ByteView archive, std::string_view passphrase);

// As `seal`, but hands the backup file to the sink in pieces (the magic and salt, then the box
// as AesGcm::sealTo gives it), so no copy of the file is made. Nothing reaches the sink before
// the archive, the passphrase, the salt and the key have passed their checks.
void sealTo(ByteView archive, std::string_view passphrase, const AesGcm::Sink& sink);

// Opens a backup file and returns the archive JSON. Fails with LocalError when the file is not a
// backup (size or magic), for a passphrase outside 12 to 1,024 bytes, and when the box does not
// open (a wrong passphrase or changed bytes).
Bytes open(ByteView file, std::string_view passphrase);

} // namespace BackupFormat

} // namespace pelorin
