/*
 * Stores a project as separately sealed sections and reads it back. Writing checks all sizes
 * first, then streams the magic, the file nonce and each section into a FileReplacement, and
 * commits last. Both reading functions go through readFile, which picks the version by the magic
 * and takes as many sections as it is asked for. Reading runs strictly forward through one open
 * file, so each step relies on the one before having consumed exactly its own bytes.
 */
#include "core/storage/ContainerFormat.h"

#include "core/base/LocalError.h"
#include "core/base/RandomBytes.h"
#include "core/base/ReservedBytes.h"
#include "core/storage/AesGcm.h"
#include "core/storage/FileReplacement.h"
#include "core/storage/ProjectFailure.h"

#include <algorithm>
#include <optional>

namespace pelorin::ContainerFormat {

namespace {

using Kind = ProjectFailure::Kind;

constexpr std::size_t lengthSize = 8;
// Follows the table of limits, but `write` and readFile name the three sections one by one and
// must change together with it.
constexpr std::size_t sectionCount = sectionLimits.size();

const char* const storageLimit = "This project has reached its local storage limit. Export your "
                                 "PDF and report before adding more history.";

bool isMagic(ByteView bytes, std::string_view magic) {
    return textView(bytes) == magic;
}

// The associated data of section `index`: the magic, the file nonce and the index, 32 bytes.
Bytes authenticated(ByteView fileNonce, std::uint8_t index) {
    Bytes data(header.size() + fileNonce.size() + 1);
    std::copy(header.begin(), header.end(), data.begin());
    std::copy(fileNonce.begin(), fileNonce.end(), data.begin() + header.size());
    data.back() = index;
    return data;
}

// The low byte goes last: 300 becomes six zero bytes, then 1 and 44.
Bytes bigEndian(std::uint64_t value) {
    Bytes bytes(lengthSize);
    for (std::size_t i = 0; i < lengthSize; ++i) {
        bytes[lengthSize - 1 - i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return bytes;
}

// Each byte shifts the earlier ones up by eight bits, so a final 1 and 44 give 1 * 256 + 44 = 300.
// Eight bytes just fill the value.
std::uint64_t fromBigEndian(ByteView bytes) {
    std::uint64_t value = 0;
    for (const std::uint8_t byte : bytes)
        value = value << 8 | byte;
    return value;
}

// Refuses, before anything is written, a project the reader would not take back.
void checkBounds(const std::array<ByteView, sectionCount>& plains) {
    // Starts at 31 bytes for magic and file nonce, and each section adds 36 besides its text, so
    // an empty project takes 139 bytes. The check of the total is needed as well: three sections
    // at their own limits would come to 1,428,162,698 bytes, 2,186 too many.
    std::uint64_t fileSize = header.size() + fileNonceSize;
    for (std::size_t i = 0; i < sectionCount; ++i) {
        // The description must stay below its reading bound; the PDFs may reach theirs.
        const std::uint64_t limit = i == 0 ? sectionLimits[i] - 1 : sectionLimits[i];
        if (plains[i].size() > limit)
            throw LocalError(storageLimit);
        fileSize += lengthSize + AesGcm::overhead + plains[i].size();
    }
    if (fileSize > maximumFileSize)
        throw LocalError(storageLimit);
}

// One failure for all these cases, since a box that does not authenticate cannot show whether the
// key or the bytes are wrong.
[[noreturn]] void damaged() {
    throw ProjectFailure(Kind::wrongKeyOrDamaged);
}

std::unique_ptr<ReadableFile> openSafely(const std::filesystem::path& file,
                                         FileSystem& fileSystem) {
    try {
        return fileSystem.openRegular(file, maximumFileSize);
    } catch (const UnsafeFileError&) {
        throw ProjectFailure(Kind::unsafeFile);
    }
}

// Reads, checks and opens section `index` of a version-2 file. The section is read in pieces and
// its plain text grows in one buffer of its own size, so a listing never holds more than one copy
// of a section.
SharedBytes readSection(ReadableFile& file, const SymmetricKey& key, ByteView fileNonce,
                        std::uint8_t index) {
    const Bytes length = file.read(lengthSize);
    if (length.size() < lengthSize)
        damaged();
    const std::uint64_t boxSize = fromBigEndian(length);
    // The first test keeps the subtraction from wrapping: a length of 10 minus 28 would become a
    // huge number. The length is bounded here because openFrom reserves memory by it before
    // anything is authenticated.
    if (boxSize < AesGcm::overhead || boxSize - AesGcm::overhead > sectionLimits[index] ||
        boxSize > file.remaining()) {
        damaged();
    }
    // On success this has read exactly `boxSize` bytes, which leaves the file at the length of the
    // next section.
    auto plain = AesGcm::openFrom(
        boxSize, [&](std::span<std::uint8_t> piece) { return file.readInto(piece); }, key,
        authenticated(fileNonce, index));
    if (!plain)
        damaged();
    return SharedBytes(std::move(*plain));
}

Contents readLegacy(ReadableFile& file, ByteView magic, const SymmetricKey& key) {
    if (file.size() > ProjectCryptography::maximumFileSize)
        damaged();
    // The whole file in one buffer reserved at once, read through a reused piece.
    Bytes sealed = reservedBytes(static_cast<std::size_t>(file.size()));
    // The magic has already been read from the file but belongs to the box, so it is put back in
    // front of the rest.
    sealed.assign(magic.begin(), magic.end());
    file.readOnto(sealed, file.remaining());
    try {
        return Contents{1, Sections{SharedBytes(ProjectCryptography::open(sealed, key)), {}, {}}};
    } catch (const LocalError&) {
        damaged();
    }
}

Contents readFile(const std::filesystem::path& path, const SymmetricKey& key,
                  FileSystem& fileSystem, std::size_t sectionsWanted) {
    const auto file = openSafely(path, fileSystem);
    // One read serves both versions, so a legacy file is recognised only while both magics have
    // the same length. A file shorter than that matches neither.
    const Bytes magic = file->read(header.size());
    if (isMagic(magic, legacyHeader))
        return readLegacy(*file, magic, key);
    if (!isMagic(magic, header))
        throw ProjectFailure(Kind::notAProject);
    const Bytes fileNonce = file->read(fileNonceSize);
    if (fileNonce.size() < fileNonceSize)
        damaged();
    std::array<SharedBytes, sectionCount> plains;
    // Sections are read in file order and those not wanted stay empty. The description can be read
    // alone because it comes first.
    for (std::size_t i = 0; i < sectionsWanted; ++i) {
        plains[i] = readSection(*file, key, fileNonce, static_cast<std::uint8_t>(i));
    }
    return Contents{2, Sections{plains[0], plains[1], plains[2]}};
}

} // namespace

void write(const Sections& sections, const SymmetricKey& key,
           const std::filesystem::path& destination, FileSystem& fileSystem) {
    const std::array<ByteView, sectionCount> plains = {
        sections.description.view(), sections.original.view(), sections.candidate.view()};
    // Comes before the temporary file is created, so a project over the limits never touches the
    // folder.
    checkBounds(plains);
    const Bytes fileNonce = randomBytes(fileNonceSize);
    // An optional, so that only the creation lies inside the `try` and later write errors pass
    // through unchanged. If anything below throws, its destructor removes the temporary file.
    std::optional<FileReplacement> replacement;
    try {
        replacement.emplace(fileSystem, destination);
    } catch (const std::system_error&) {
        throw LocalError("The project could not be saved safely in its folder.");
    }
    replacement->write(byteView(header));
    replacement->write(fileNonce);
    // Each section is encrypted and written in pieces: no copy of a PDF is made.
    for (std::size_t i = 0; i < sectionCount; ++i) {
        // The stored length covers the whole box: a section of 1,000 bytes is recorded as 1,028.
        replacement->write(bigEndian(plains[i].size() + AesGcm::overhead));
        // The sections share one key, which is sound because sealTo draws a new nonce for each
        // box.
        AesGcm::sealTo(plains[i], key, authenticated(fileNonce, static_cast<std::uint8_t>(i)),
                       [&](ByteView piece) { replacement->write(piece); });
    }
    try {
        replacement->commit();
    } catch (const FileReplacement::RenameFailed&) {
        throw LocalError("The saved project could not replace its previous version.");
    }
}

Contents read(const std::filesystem::path& file, const SymmetricKey& key, FileSystem& fileSystem) {
    return readFile(file, key, fileSystem, sectionCount);
}

Contents readDescription(const std::filesystem::path& file, const SymmetricKey& key,
                         FileSystem& fileSystem) {
    // The count matters for version 2 only; a version-1 file is still opened as a whole.
    return readFile(file, key, fileSystem, 1);
}

} // namespace pelorin::ContainerFormat
