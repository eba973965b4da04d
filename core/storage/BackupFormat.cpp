/*
 * Turns an archive into a file locked with a passphrase, and back. The work of sealing is in
 * sealTo, and seal only collects its pieces in memory; open cuts the file at the same fixed
 * offsets and derives the same key from the stored salt. The first 44 bytes, magic and salt, are
 * both the start of the file and the associated data of the box.
 */
#include "core/storage/BackupFormat.h"

#include "core/base/LocalError.h"
#include "core/base/RandomBytes.h"
#include "core/base/ReservedBytes.h"
#include "core/storage/AesGcm.h"
#include "core/storage/Pbkdf2.h"

#include <algorithm>
#include <stdexcept>

namespace pelorin::BackupFormat {

namespace {

const ByteView magic = byteView(header);
// The size of a backup of an empty archive: 12 + 32 + 28 = 72 bytes.
constexpr std::size_t minimumFileSize = header.size() + saltSize + AesGcm::overhead;

// The key of one backup. The passphrase is taken as typed: its UTF-8 bytes, neither trimmed nor
// normalised.
SymmetricKey derive(std::string_view passphrase, ByteView salt) {
    // Counts bytes, not characters: six letters of two bytes each are enough.
    if (passphrase.size() < 12 || passphrase.size() > 1024 || salt.size() != saltSize) {
        throw LocalError("Use a strong backup passphrase of 12–1,024 UTF-8 bytes. It is a "
                         "password of its own, separate from your account and keyring "
                         "passwords.");
    }
    try {
        return Pbkdf2::deriveKey(byteView(passphrase), salt, rounds);
    } catch (const std::runtime_error&) {
        throw LocalError("The backup key could not be derived.");
    }
}

Bytes associatedData(ByteView salt) {
    Bytes data(magic.begin(), magic.end());
    data.insert(data.end(), salt.begin(), salt.end());
    return data;
}

void checkSize(ByteView archive) {
    // The largest archive accepted has 536,870,839 bytes and makes a file of 536,870,911, just
    // under the size that `open` refuses.
    if (archive.size() >= maximumFileSize - minimumFileSize) {
        throw LocalError("This project exceeds the portable backup limit.");
    }
}

} // namespace

void sealTo(ByteView archive, std::string_view passphrase, const AesGcm::Sink& sink) {
    checkSize(archive);
    Bytes start;
    try {
        start = associatedData(randomBytes(saltSize));
    } catch (const std::runtime_error&) {
        throw LocalError("A secure backup salt could not be generated.");
    }
    const SymmetricKey key = derive(passphrase, ByteView(start).subspan(magic.size()));
    sink(start);
    AesGcm::sealTo(archive, key, start, sink);
}

Bytes seal(ByteView archive, std::string_view passphrase) {
    // Checked here as well as in sealTo, so that an archive over the limit is refused before
    // memory is reserved for it.
    checkSize(archive);
    Bytes sealed = reservedBytes(archive.size() + minimumFileSize);
    sealTo(archive, passphrase, AesGcm::appendTo(sealed));
    return sealed;
}

Bytes open(ByteView file, std::string_view passphrase) {
    // The lower bound also keeps the comparison of the magic and the slices below inside the file.
    if (file.size() >= maximumFileSize || file.size() < minimumFileSize ||
        !std::equal(magic.begin(), magic.end(), file.begin())) {
        throw LocalError("This is not a supported portable project backup.");
    }
    const std::size_t boxStart = magic.size() + saltSize;
    const SymmetricKey key = derive(passphrase, file.subspan(magic.size(), saltSize));
    auto archive = AesGcm::open(file.subspan(boxStart), key, file.first(boxStart));
    if (!archive) {
        throw LocalError("The passphrase is incorrect or the backup is damaged. Your saved work "
                         "has not changed.");
    }
    // Moves the text out of the optional; returning `*archive` alone would copy the whole archive.
    return std::move(*archive);
}

} // namespace pelorin::BackupFormat
