#pragma once

// The batch sheet's state over the model's doubles, a real encrypted rule library in a temporary
// folder and the real batch run on the model's services, with the panels answered by the test.

#include "Pelorin/model/batch/BatchWorkspaceState.h"
#include "Pelorin/model/batch/StoreRuleLibrary.h"
#include "tests/project_sheets/LibraryFixture.h"

#include <QList>
#include <QUrl>

#include <fstream>
#include <memory>
#include <string>

namespace pelorin::test {

inline constexpr const char* machinePass = "Machine checks passed · human review required";

template <class Base> class BatchSheetFixture : public LibraryFixture<Base> {
protected:
    using Base::engine;
    using Base::executor;
    using Base::model;
    using Base::panels;
    using Base::settle;

    TemporaryFolder folder;
    const std::shared_ptr<StoreRuleLibrary> rules =
        std::make_shared<StoreRuleLibrary>(this->library);
    int closed = 0;
    int importReady = 0;
    std::unique_ptr<BatchWorkspaceState> sheet = makeState();
    BatchWorkspaceState& state = *sheet;

    BatchSheetFixture() {
        engine.inspection.pageCount = 2;
        engine.inspection.sha256 = "source";
        ValidationEvidence evidence;
        evidence.machine = MachineValidation{"pass", "PDF/UA-1", {}, "", ""};
        evidence.executionStatus = ValidationEvidence::executionComplete;
        engine.prepared = std::pair{SharedBytes(byteView("%PDF-checked")), evidence};
    }

    // A sheet of its own over the same model and library, with the application's batch run.
    std::unique_ptr<BatchWorkspaceState> makeState() {
        auto made = std::make_unique<BatchWorkspaceState>(
            model, panels, rules, FileSystem::real(), executor,
            BatchWorkspaceState::runner(model.batch()), [this] { ++closed; });
        QObject::connect(made.get(), &BatchWorkspaceState::importReady, [this] { ++importReady; });
        return made;
    }

    // `count` small PDFs "file1.pdf", "file2.pdf", ... in panel order.
    QList<QUrl> pdfs(int count) {
        QList<QUrl> urls;
        for (int index = 1; index <= count; ++index) {
            const auto path = folder / ("file" + std::to_string(index) + ".pdf");
            std::ofstream(path, std::ios::binary) << "%PDF-1.7 " << index;
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path.string())));
        }
        return urls;
    }
    void choose(BatchWorkspaceState& chooser, QList<QUrl> chosen) {
        chooser.choose();
        ASSERT_TRUE(panels.chosenFiles);
        std::exchange(panels.chosenFiles, nullptr)(std::move(chosen));
        settle();
    }
    void choose(QList<QUrl> chosen) { choose(state, std::move(chosen)); }
    void runToEnd(BatchWorkspaceState& runner) {
        runner.run();
        settle();
    }
    void runToEnd() { runToEnd(state); }
    // Answers the panel of `action` with the file at `path`.
    void answer(const std::function<void()>& action, const std::filesystem::path& path) {
        action();
        ASSERT_TRUE(panels.chosen);
        std::exchange(panels.chosen, nullptr)(QUrl::fromLocalFile(QString::fromStdString(path)));
        settle();
    }
    void exportTo(const std::filesystem::path& path) {
        answer([this] { state.exportTemplates(); }, path);
    }
    void importFrom(const std::filesystem::path& path) {
        answer([this] { state.importTemplates(); }, path);
    }
};

} // namespace pelorin::test
