#pragma once

#include "core/base/Bytes.h"
#include "core/storage/FileSystem.h"
#include "core/storage/ProjectCryptography.h"
#include "core/storage/SymmetricKey.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace pelorin {

// The byte layout of a project file. Version 2 holds three separately sealed sections (the
// project description, the original PDF and the checked output) after a 15-byte magic and a
// 16-byte random file nonce; each section is an 8-byte big-endian length and an AES-256-GCM box
// whose associated data is the magic, the file nonce and the section's index, so sections cannot
// be swapped, reordered or moved between files. Version 1 (legacy) is one ProjectCryptography box.
namespace ContainerFormat {

inline constexpr std::string_view header = "PELORINVELLUM2\n";
inline constexpr std::string_view legacyHeader = ProjectCryptography::header;
inline constexpr std::size_t fileNonceSize = 16;
// The largest project file read, in either version.
inline constexpr std::uint64_t maximumFileSize = 1'428'160'512;
// The largest plain text each section may hold: description, original PDF, checked output.
inline constexpr std::array<std::uint64_t, 3> sectionLimits = {536'870'912, 262'145'024,
                                                               629'146'624};

// The plain texts of the three sections.
struct Sections {
    SharedBytes description; // the project description JSON, without the two PDFs
    SharedBytes original;    // the original PDF
    SharedBytes candidate;   // the checked output; empty when there is none
};

// What a project file held once decrypted.
struct Contents {
    int version = 2;
    // Version 2: the sections read. Version 1: `description` is the box's whole plain text and
    // both PDFs are empty.
    Sections sections;
};

// Writes a version-2 file over any file at the destination, atomically (FileReplacement). Every
// bound the reader applies is checked before anything is touched, so a good file is never
// replaced by one that would not read back. Fails with LocalError for a project over those
// bounds, for a temporary file that cannot be created and for a failed rename; other platform
// failures are passed on. A failure leaves the destination as it was.
void write(const Sections& sections, const SymmetricKey& key,
           const std::filesystem::path& destination, FileSystem& fileSystem);

// Reads and decrypts a version-2 or version-1 file. Fails with ProjectFailure: `unsafeFile` for a
// link, anything but a regular file or a file over `maximumFileSize`; `notAProject` when neither
// magic starts it; `wrongKeyOrDamaged` when any length, nonce or box is cut short, out of bounds
// or does not authenticate. Other platform failures are passed on.
Contents read(const std::filesystem::path& file, const SymmetricKey& key, FileSystem& fileSystem);

// As `read`, but of a version-2 file only the description section is read and decrypted: the
// PDF sections are neither read nor checked.
Contents readDescription(const std::filesystem::path& file, const SymmetricKey& key,
                         FileSystem& fileSystem);

} // namespace ContainerFormat

} // namespace pelorin
