#pragma once

// The application's model as it runs, over the staged engine and validator programs and an
// encrypted project store in the test's own folder (with a key made for the run): for the tests
// that take a document along the application's road with the real programs.

#include "core/pdf/PageLayerServices.h"
#include "core/storage/ProjectStore.h"
#include "core/storage/SymmetricKey.h"
#include "tests/model_document/ApplicationModel.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pelorin::test {

// How long a test waits for one step of the staged programs (opening, validating, exporting),
// which run sanitised on a busy machine.
inline constexpr int twoMinutes = 120'000;

struct StagedApplication {
    explicit StagedApplication(const TemporaryFolder& folder)
        : engine(stageFolder() / "lib/pelorin/resources", folder / "jobs",
                 PageLayerServices::engineServices()),
          store(folder / "projects", [key = SymmetricKey::random()] { return key; }) {}

    LocalEngine engine;
    ProjectStore store;
    MemoryPreferencesBackend settings;
    ApplicationModel running{engine, store, settings};
    DocumentModel& model = running.model;
    FakePanels& panels = running.panels;

    // Opens `file` as a person does, and waits for the project (call in ASSERT_NO_FATAL_FAILURE).
    void open(const std::filesystem::path& file) {
        model.startOpen(QUrl::fromLocalFile(QString::fromStdString(file.string())));
        ASSERT_TRUE(waitFor([&] { return !model.busy(); }, twoMinutes));
        ASSERT_EQ(model.error(), std::nullopt) << *model.error();
        ASSERT_TRUE(model.project());
    }

    // Changes the draft's language, the smallest edit that makes the repair write a new file.
    void setLanguage(const std::string& language) {
        LocalProject edited = *model.project();
        PDFEdits draft = edited.edits;
        draft.language = language;
        edited.change(draft);
        model.update(edited);
    }

    // Validates the project and waits for the checked output with the evidence of a complete run
    // (call in ASSERT_NO_FATAL_FAILURE).
    void validate() {
        model.validate();
        ASSERT_TRUE(waitFor([&] { return !model.busy(); }, twoMinutes));
        ASSERT_EQ(model.error(), std::nullopt) << *model.error();
        const LocalProject& validated = *model.project();
        ASSERT_TRUE(validated.candidate && validated.evidence);
        EXPECT_EQ(validated.evidence->executionStatus, ValidationEvidence::executionComplete)
            << validated.evidence->executionMessage.value_or("");
    }
};

} // namespace pelorin::test
