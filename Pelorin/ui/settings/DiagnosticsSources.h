#pragma once

#include "core/base/Date.h"
#include "core/diagnostics/DiagnosticsLog.h"

#include <filesystem>
#include <optional>
#include <string>

namespace pelorin {

// Where the diagnostics report reads what it names besides the open document: this build's
// version, the computer (below `systemRoot`), the validator installed under `resourcesRoot`
// (none without an installation), the crash reports folder, the error log and the clock. Tests
// point each at a value of their own.
struct DiagnosticsSources {
    std::string appVersion;
    std::filesystem::path systemRoot;
    std::optional<std::filesystem::path> resourcesRoot;
    std::filesystem::path crashFolder;
    const DiagnosticsLog& log;
    const Clock& clock;

    // The running installation's.
    static DiagnosticsSources installed();
    // The validator installed now by name and version, as its evidence names it, or "Not
    // installed".
    std::string validatorName() const;
};

} // namespace pelorin
