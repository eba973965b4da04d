#include "Pelorin/model/document/PdfExport.h"

#include "Pelorin/model/shell/BoundedFile.h"
#include "Pelorin/model/shell/ExportFile.h"
#include "core/base/Hashing.h"
#include "core/base/LocalError.h"

#include <system_error>

namespace pelorin {

namespace {

bool sameResolvedPath(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ignored;
    const auto resolvedA = std::filesystem::weakly_canonical(a, ignored);
    const auto resolvedB = std::filesystem::weakly_canonical(b, ignored);
    return !resolvedA.empty() && resolvedA == resolvedB;
}

} // namespace

void PdfExport::write(FileSystem& fileSystem, const std::filesystem::path& destination) const {
    if (destination.filename() == projectFilename ||
        (originalPath && sameResolvedPath(destination, *originalPath)) ||
        isOriginal(fileSystem, destination))
        throw LocalError(keepOriginalSentence);
    const std::string exported = sha256(bytes.view());
    if (!original && exported != evidenceSHA256)
        throw LocalError(outputChangedSentence);
    writeExportFile(destination, bytes.view());
    const Bytes written =
        readBoundedFile(fileSystem, destination, bytes.view().size(), unverifiedSentence);
    if (sha256(written) != exported)
        throw LocalError(unverifiedSentence);
}

// An existing destination (links followed) is the original when it is the very file the project
// was opened from, or when it holds exactly the original's bytes: after reopening a project,
// recovering or restoring, the model no longer knows where the original lives.
bool PdfExport::isOriginal(FileSystem& fileSystem, const std::filesystem::path& destination) const {
    std::error_code absent;
    const auto target = std::filesystem::canonical(destination, absent);
    if (absent)
        return false;
    std::error_code unknown;
    if (originalPath && std::filesystem::equivalent(target, *originalPath, unknown))
        return true;
    try {
        const auto file = fileSystem.openRegular(target, originalSize);
        return file->size() == originalSize &&
               sha256(file->read(static_cast<std::size_t>(originalSize))) == originalSHA256;
    } catch (const UnsafeFileError&) {
        return false; // not a regular file of the original's size
    } catch (const std::exception&) {
        throw LocalError(unreadableSentence);
    }
}

} // namespace pelorin
