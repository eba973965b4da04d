#pragma once

#include "core/base/Bytes.h"
#include "core/storage/FileSystem.h"
#include "core/storage/SymmetricKey.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>

namespace pelorin {

// The encrypted file of the reusable repair rules ("local-rules.encrypted" in the projects
// folder): one ProjectCryptography box under the project key, replaced whole and atomically, mode
// 0600 from the start.
class RepairRuleFile {
public:
    static constexpr const char* fileName = "local-rules.encrypted";
    // Every rule file is smaller than this.
    static constexpr std::size_t maximumSize = 1'048'576;
    static constexpr const char* tooLargeSentence =
        "The rules library is too large to save. Remove a rule or shorten its texts, then try "
        "again.";

    RepairRuleFile(std::filesystem::path directory, std::function<SymmetricKey()> key,
                   FileSystem& fileSystem);

    // The plain text, or nothing when there is no rule file (the key is then not asked for).
    // Fails with LocalError "The local rules file could not be opened safely." for a link, a
    // non-regular file or one of `maximumSize` bytes or more; key, box and platform failures are
    // passed on.
    std::optional<Bytes> read() const;

    // Creates the folder (0700) when missing and replaces the file with the sealed text. Fails
    // with LocalError `tooLargeSentence` when the sealed file would be `maximumSize` bytes or
    // more, as it could not be read back. A failure leaves the previous file as it was.
    void write(ByteView plain) const;

private:
    std::filesystem::path directory_;
    std::function<SymmetricKey()> key_;
    FileSystem& fileSystem_;
};

} // namespace pelorin
