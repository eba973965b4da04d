#pragma once

#include "core/base/Date.h"
#include "core/diagnostics/DiagnosticsEnvironment.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// The plain-text diagnostics report a user may read and save: application, system and hardware
// versions, engine and validator versions, the recent error messages the diagnostics log kept
// and the names of recent crash reports, and nothing that could identify a document. Nothing is
// ever sent anywhere.
struct DiagnosticsReport {
    DiagnosticsEnvironment environment;
    std::string engineVersion;
    std::string validatorVersion;
    std::vector<std::string> errors;
    std::int64_t omittedErrors = 0;
    std::vector<std::string> crashReports;
    bool crashFolderReadable = true;
    Date generatedAt;

    // The report's third line.
    static constexpr std::string_view exclusions =
        "Left out on purpose: document names, file paths, document text and hashes. Nothing is "
        "sent; this file stays where you save it.";

    // A report whose engine version and errors are scrubbed again with the open document's
    // strings: a rejected engine version reads "Not recorded", rejected errors are left out and
    // added to the omitted count.
    static DiagnosticsReport make(DiagnosticsEnvironment environment,
                                  std::string_view engineVersion, std::string validatorVersion,
                                  const std::vector<std::string>& errors,
                                  std::int64_t omittedErrors, std::vector<std::string> crashReports,
                                  bool crashFolderReadable,
                                  const std::vector<std::string>& documentStrings,
                                  Date generatedAt);

    // The report's lines, each ended by a line feed.
    std::string text() const;
};

} // namespace pelorin
