/*
 * Gathers what diagnostics read from the installed application, and turns a missing validator and
 * a missing installation into the same text, "Not installed", so that neither stops the sources
 * from being built.
 */
#include "Pelorin/ui/DiagnosticsSources.h"

#include "Pelorin/ui/AppVersion.h"
#include "core/base/LocalError.h"
#include "core/bridge/LocalEngine.h"
#include "core/bridge/ValidatorCommand.h"
#include "core/diagnostics/CrashReportNames.h"

namespace pelorin {

std::string DiagnosticsSources::validatorIn(const std::filesystem::path& resourcesRoot) {
    const std::optional<ValidatorCommand> command = ValidatorCommand::find(resourcesRoot);
    return command ? command->name : "Not installed";
}

DiagnosticsSources DiagnosticsSources::installed() {
    // Stays as it is when installedResourcesRoot throws, since the assignment below is then not
    // reached.
    std::string validator = "Not installed";
    try {
        validator = validatorIn(LocalEngine::installedResourcesRoot());
    } catch (const LocalError&) {
        // Without an installation there is no validator to name.
    }
    return {AppVersion::installed(),  "/",
            std::move(validator),     CrashReportNames::systemFolder(),
            DiagnosticsLog::shared(), SystemClock::shared()};
}

} // namespace pelorin
