/*
 * Moves the rules between plain bytes in memory and one sealed file on disk. Reading opens the
 * file, then unseals it with a freshly requested key; writing seals first and replaces the file
 * last.
 */
#include "core/storage/RepairRuleFile.h"

#include "core/base/LocalError.h"
#include "core/storage/FileReplacement.h"
#include "core/storage/ProjectCryptography.h"

#include <system_error>

namespace pelorin {

RepairRuleFile::RepairRuleFile(std::filesystem::path directory, std::function<SymmetricKey()> key,
                               FileSystem& fileSystem)
    : directory_(std::move(directory)), key_(std::move(key)), fileSystem_(fileSystem) {}

std::optional<Bytes> RepairRuleFile::read() const {
    std::unique_ptr<ReadableFile> file;
    try {
        // The limit passed is the largest size accepted, 1,048,575 bytes, matching write, which
        // refuses 1,048,576 or more.
        file = fileSystem_.openRegular(directory_ / fileName, maximumSize - 1);
    } catch (const UnsafeFileError&) {
        throw LocalError("The local rules file could not be opened safely.");
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::no_such_file_or_directory)
            return std::nullopt;
        throw;
    }
    const Bytes sealed = file->readRemaining();
    return ProjectCryptography::open(sealed, key_());
}

void RepairRuleFile::write(ByteView plain) const {
    fileSystem_.createFolders(directory_);
    const Bytes sealed = ProjectCryptography::seal(plain, key_());
    // The sealed size is what counts, since read applies its limit to the file and not to the
    // plain text.
    if (sealed.size() >= maximumSize)
        throw LocalError(tooLargeSentence);
    FileReplacement replacement(fileSystem_, directory_ / fileName);
    replacement.write(sealed);
    replacement.commit();
}

} // namespace pelorin
