#pragma once

#include "core/base/Bytes.h"
#include "core/storage/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace pelorin {

// One export of the checked PDF or of a copy of the original, taken whole from the project before
// the save panel opens, so that what is checked and written is what the user asked to export.
struct PdfExport {
    SharedBytes bytes;
    // A copy of the original rather than the checked output.
    bool original = false;
    // The project's file name.
    std::string projectFilename;
    // The output the evidence was made for; absent without evidence.
    std::optional<std::string> evidenceSHA256;
    // The original PDF: its SHA-256 (the inspection's), its size and, when the project was made
    // from a file in this session, that file.
    std::string originalSHA256;
    std::uint64_t originalSize = 0;
    std::optional<std::filesystem::path> originalPath;

    // Writes the bytes to `destination` and proves them there, or throws LocalError with the
    // sentence to show. The original is never written over: a destination named like the
    // project, resolving to the file it was opened from, being that same file, or holding the
    // original's bytes is refused. A checked output whose bytes no longer hash to its evidence is
    // refused. After the atomic write the file is read back and its SHA-256 compared; a file
    // that does not verify stays where it is.
    void write(FileSystem& fileSystem, const std::filesystem::path& destination) const;

    static constexpr const char* keepOriginalSentence =
        "Choose a new filename so the original remains untouched.";
    static constexpr const char* outputChangedSentence =
        "The output no longer matches its evidence. Validate it again.";
    static constexpr const char* unverifiedSentence =
        "The exported bytes could not be verified. Try another location.";

private:
    bool isOriginal(FileSystem& fileSystem, const std::filesystem::path& destination) const;
};

} // namespace pelorin
