#pragma once

#include "Pelorin/model/document/DocumentModel.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/storage/ProjectFixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace pelorin::test {

// A document model over doubles of all its services, and the means to run its work to the end.
class ModelFixture : public ::testing::Test {
protected:
    ManualExecutor executor;
    FakeEngine engine;
    FakeStore store;
    FakePanels panels;
    MemoryPreferencesBackend preferencesBackend;
    Preferences preferences{preferencesBackend};
    RecordingSystemLog systemLog;
    TestClock clock{Date(800'000'000)};
    DiagnosticsLog diagnostics;
    FakeRecognition recognition;
    DocumentModel model{DocumentServices{engine, store, panels, preferences, systemLog, clock,
                                         executor, diagnostics, FileSystem::real(), recognition}};

    // Delivers what finished work sends back to the model.
    static void deliver() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Runs one piece of detached work and delivers its outcome.
    void step() {
        ASSERT_TRUE(executor.runNext()) << "no work was waiting";
        deliver();
    }
    // Runs every piece of work, including the work that finished work starts.
    void settle() {
        deliver();
        while (executor.runNext())
            deliver();
    }

    // Makes `project` the open one, as opening it from the library does.
    void openStored(const LocalProject& project) {
        store.stored[project.id] = project;
        model.openProject(project.id);
        settle();
        ASSERT_FALSE(model.busy());
        ASSERT_TRUE(model.project());
    }
};

} // namespace pelorin::test
