/*
 * Picks the validator program to start and builds its command line. `find` prefers a Java runtime
 * with its jar and falls back to the native program; `arguments` then looks only at whether `jar`
 * is set, so that field must match the executable chosen.
 */
#include "core/bridge/ValidatorCommand.h"

#include "core/bridge/JobFiles.h"
#include "core/evidence/ValidatorIdentity.h"

#include <charconv>

namespace pelorin {
namespace {

std::string decimal(std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room. `to_chars` adds no terminator; the end pointer gives the length.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

} // namespace

std::optional<ValidatorCommand> ValidatorCommand::find(const std::filesystem::path& resourcesRoot) {
    // The child runs in the job folder, where a relative path would point elsewhere.
    std::error_code error;
    std::filesystem::path root = std::filesystem::absolute(resourcesRoot, error);
    if (error)
        root = resourcesRoot;
    const auto java = root / "jre" / "Contents" / "Home" / "bin" / "java";
    const auto jar = root / "verapdf" / "veraPDF-greenfield-1.30.2.jar";
    // Both must be present: a runtime without its jar falls through to the native program.
    if (JobFiles::isExecutableFile(java) && std::filesystem::exists(jar, error)) {
        return ValidatorCommand{java, jar, std::string(ValidatorIdentity::javaValidator)};
    }
    const auto bundled = root / "pdf-validator" / "pdf-validator";
    if (JobFiles::isExecutableFile(bundled)) {
        return ValidatorCommand{bundled, std::nullopt,
                                std::string(ValidatorIdentity::nameAndVersion)};
    }
    return std::nullopt;
}

std::vector<std::string> ValidatorCommand::arguments(const std::string& flavour,
                                                     std::int64_t heapMegabytes,
                                                     const std::filesystem::path& jobFolder) const {
    std::vector<std::string> result;
    if (jar) {
        // Runtime options must come before `-jar`; whatever follows the jar goes to the validator.
        result = {"-Xmx" + decimal(heapMegabytes) + "m",
                  "-Djava.awt.headless=true",
                  "-Duser.home=" + jobFolder.string(),
                  "-Djava.io.tmpdir=" + jobFolder.string(),
                  "-jar",
                  jar->string()};
    }
    result.insert(result.end(), {"--format", "xml", "--flavour", flavour, "candidate.pdf"});
    return result;
}

} // namespace pelorin
