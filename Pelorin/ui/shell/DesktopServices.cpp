#include "Pelorin/ui/shell/DesktopServices.h"

#include "core/base/Date.h"
#include "core/diagnostics/DiagnosticsLog.h"
#include "core/pdf/PageLayerServices.h"
#include "core/storage/LibsecretBackend.h"
#include "core/storage/ProjectKeyProvider.h"
#include "core/storage/SecretItems.h"

#include <memory>

namespace pelorin {
namespace {

ProjectKeyProvider keyringKey(const std::filesystem::path& projects) {
    return ProjectKeyProvider(SecureStore(std::string(SecretItems::projectsService),
                                          std::make_shared<LibsecretBackend>()),
                              projects);
}

} // namespace

DesktopServices::DesktopServices()
    : engine_(LocalEngine::installedResourcesRoot(), LocalEngine::userJobsRoot(),
              PageLayerServices::engineServices()),
      store_(ProjectStore::defaultDirectory(), keyringKey(ProjectStore::defaultDirectory())) {}

DocumentServices DesktopServices::services() {
    return DocumentServices{
        engineService_,     storeService_,         panels_,   preferences_,
        systemLog_,         SystemClock::shared(), executor_, DiagnosticsLog::shared(),
        FileSystem::real(), recognition_};
}

} // namespace pelorin
