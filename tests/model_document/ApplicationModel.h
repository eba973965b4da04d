#pragma once

// The document model as the application runs it, over a real engine and project store, with a
// thread pool and the system log; only the file panels are a double, which the test answers.

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/document/LocalEngineService.h"
#include "Pelorin/model/document/LocalStoreService.h"
#include "Pelorin/model/shell/ThreadPoolExecutor.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/model_document/UnavailableRecognitionService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace pelorin::test {

struct ApplicationModel {
    ApplicationModel(const LocalEngine& engine, ProjectStore& store, PreferencesBackend& settings)
        : engineService(engine), storeService(store), preferences(settings) {}

    LocalEngineService engineService;
    LocalStoreService storeService;
    FakePanels panels;
    Preferences preferences;
    SyslogSystemLog systemLog;
    DiagnosticsLog diagnostics;
    UnavailableRecognitionService recognition;
    ThreadPoolExecutor executor;
    DocumentModel model{DocumentServices{engineService, storeService, panels, preferences,
                                         systemLog, SystemClock::shared(), executor, diagnostics,
                                         FileSystem::real(), recognition}};
};

// Runs the event loop until `done` holds or `milliseconds` have passed.
inline bool waitFor(const std::function<bool()>& done, int milliseconds = 60'000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

} // namespace pelorin::test
