#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// How the independent validator is started. A Java runtime and the veraPDF jar that a user
// installs under the resources folder are used when both are there; otherwise the bundled
// pdf-validator program. Both get the same arguments after the jar, write their XML report to
// standard output and exit 0 (compliant) or 1 (not compliant) after a finished check.
struct ValidatorCommand {
    std::filesystem::path executable;
    // The jar, when the Java validator runs.
    std::optional<std::filesystem::path> jar;
    // The validator's name and version, as evidence names it.
    std::string name;

    // The validator installed under `resourcesRoot`, or nothing when there is none.
    static std::optional<ValidatorCommand> find(const std::filesystem::path& resourcesRoot);

    // The command line checking "candidate.pdf" in the job folder against `flavour`; the Java
    // runtime also gets its heap and the job folder as its home and temporary folder.
    std::vector<std::string> arguments(const std::string& flavour, std::int64_t heapMegabytes,
                                       const std::filesystem::path& jobFolder) const;

    static constexpr const char* unavailableMessage =
        "The bundled independent validator is unavailable. No validation pass is recorded.";
};

} // namespace pelorin
