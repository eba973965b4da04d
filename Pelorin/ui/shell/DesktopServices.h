#pragma once

#include "Pelorin/model/document/DocumentServices.h"
#include "Pelorin/model/document/LocalEngineService.h"
#include "Pelorin/model/document/LocalRecognitionService.h"
#include "Pelorin/model/document/LocalStoreService.h"
#include "Pelorin/model/drafting/LocalServerLanguageModel.h"
#include "Pelorin/model/settings/Preferences.h"
#include "Pelorin/model/settings/SettingsBackend.h"
#include "Pelorin/model/shell/LowPriorityExecutor.h"
#include "Pelorin/model/shell/SystemLog.h"
#include "Pelorin/model/shell/ThreadPoolExecutor.h"
#include "Pelorin/ui/shell/FileDialogPanels.h"
#include "core/bridge/LocalEngine.h"
#include "core/storage/ProjectStore.h"

namespace pelorin {

// What the document model works with in the installed application: the engine programs of this
// installation, the encrypted projects of this user with their key in the keyring, file dialogs,
// the preferences file, the system log, a thread pool and the real clock and file system.
class DesktopServices {
public:
    // Fails with LocalError when this user's folders or the installation cannot be found.
    DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    DocumentServices services();
    const LocalEngine& engine() const { return engine_; }
    FileDialogPanels& panels() { return panels_; }
    ProjectStore& store() { return store_; }
    Preferences& preferences() { return preferences_; }
    // The language model the person runs on this computer, as the preferences name it.
    LanguageModelBackend& languageModel() { return languageModel_; }
    // Where the advisory scan runs, below the priority of the rest of the work.
    Executor& advisoryExecutor() { return advisoryExecutor_; }

private:
    LocalEngine engine_;
    LocalEngineService engineService_{engine_};
    ProjectStore store_;
    LocalStoreService storeService_{store_};
    FileDialogPanels panels_;
    SettingsBackend settings_;
    Preferences preferences_{settings_};
    SyslogSystemLog systemLog_;
    LocalRecognitionService recognition_;
    LocalServerLanguageModel languageModel_{preferences_};
    // Last: it finishes the work it holds, which uses the services above, before they go.
    ThreadPoolExecutor executor_;
    LowPriorityExecutor advisoryExecutor_;
};

} // namespace pelorin
