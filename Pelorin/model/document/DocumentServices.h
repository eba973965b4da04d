#pragma once

#include "Pelorin/model/document/EngineService.h"
#include "Pelorin/model/document/RecognitionService.h"
#include "Pelorin/model/document/StoreService.h"
#include "Pelorin/model/settings/Preferences.h"
#include "Pelorin/model/shell/Executor.h"
#include "Pelorin/model/shell/FilePanels.h"
#include "Pelorin/model/shell/SystemLog.h"
#include "core/base/Date.h"
#include "core/diagnostics/DiagnosticsLog.h"
#include "core/storage/FileSystem.h"

namespace pelorin {

// What the document model works with, each behind its own interface so that tests give it
// doubles. All of them outlive the model; the engine and the store are called from the executor.
struct DocumentServices {
    EngineService& engine;
    StoreService& store;
    FilePanels& panels;
    Preferences& preferences;
    SystemLog& systemLog;
    const Clock& clock;
    Executor& executor;
    DiagnosticsLog& diagnostics;
    // Reads the files the user chooses.
    FileSystem& fileSystem;
    // Reads the text of scanned pages on this computer; called from the executor.
    RecognitionService& recognition;
};

} // namespace pelorin
