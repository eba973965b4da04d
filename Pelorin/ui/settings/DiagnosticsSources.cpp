#include "Pelorin/ui/settings/DiagnosticsSources.h"

#include "Pelorin/ui/settings/AppVersion.h"
#include "core/base/LocalError.h"
#include "core/bridge/LocalEngine.h"
#include "core/bridge/ValidatorCommand.h"
#include "core/diagnostics/CrashReportNames.h"

namespace pelorin {

std::string DiagnosticsSources::validatorName() const {
    const std::optional<ValidatorCommand> command =
        resourcesRoot ? ValidatorCommand::find(*resourcesRoot) : std::nullopt;
    return command ? command->name : "Not installed";
}

DiagnosticsSources DiagnosticsSources::installed() {
    std::optional<std::filesystem::path> resources;
    try {
        resources = LocalEngine::installedResourcesRoot();
    } catch (const LocalError&) {
        // Without an installation there is no validator to name.
    }
    return {AppVersion::installed(),  "/",
            std::move(resources),     CrashReportNames::systemFolder(),
            DiagnosticsLog::shared(), SystemClock::shared()};
}

} // namespace pelorin
