#pragma once

#include "Pelorin/model/structure/StructureWorkspaceHost.h"
#include "core/base/LocalError.h"
#include "core/structure/StructurePlan.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/support/HostWatchers.h"
#include "tests/support/ScriptedLanguageModel.h"

#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::test {

// The open document as the structure workspace sees it, in plain fields, recording what the
// workspace asks of it. Writing a plan validates it and stores it with its notes, as the document
// model does.
class FakeStructureWorkspaceHost final : public StructureWorkspaceHost {
public:
    using Notes = std::optional<std::map<std::string, TaggingNote>>;

    std::optional<LocalProject> open;
    bool editing = true;
    std::optional<std::string> selection;
    std::optional<std::string> pendingArtifact;
    std::function<void()> typedEditsHook;
    // When set, writing a plan throws it.
    std::optional<std::string> refusal;
    std::vector<std::pair<std::vector<StructureItem>, Notes>> writes;
    int textToolOpenings = 0;

    const std::optional<LocalProject>& project() const override { return open; }
    bool canEdit() const override { return open && editing; }
    const std::optional<std::string>& selectedNode() const override { return selection; }
    void applyStructure(std::vector<StructureItem> plan, Notes notes) override {
        if (refusal)
            throw LocalError(*refusal);
        if (!canEdit())
            throw LocalError("Editing is currently unavailable.");
        StructurePlan::validate(plan, *open->inspection);
        open->edits.structure = plan;
        open->taggingNotes = notes;
        writes.emplace_back(std::move(plan), std::move(notes));
    }
    std::optional<std::string> takePendingArtifact() override {
        return std::exchange(pendingArtifact, std::nullopt);
    }
    void saveTypedEdits() override {
        if (typedEditsHook)
            typedEditsHook();
    }
    void openTextTools() override { ++textToolOpenings; }
    void watchEditing(QObject& receiver, std::function<void()> changed) override {
        watchers.add(receiver, std::move(changed));
    }
    // The drafting sheets' doubles: a scripted engine and model, and work that runs when told.
    FakeEngine engine;
    mutable ScriptedLanguageModel languageModel;
    mutable ManualExecutor executor;
    DraftingServices drafting() const override {
        return DraftingServices{engine, languageModel, executor};
    }
    // The image review's engine answers with `imageRegions`; its work runs when the test says.
    ReviewRegions imageRegions;
    ImageReviewServices imageReview() const override {
        return ImageReviewServices{
            [this](ByteView, CancellationFlag&) { return imageRegions; },
            [](ByteView, const std::vector<ImageRegion>&, bool, const std::function<void()>&) {
                return std::vector<ImageAnalysis>{};
            },
            nullptr, executor};
    }

    // Plans are prepared at once, or, while `preparesLater` is on, when the test runs
    // `laterPreparation`.
    bool preparesLater = false;
    mutable InlineExecutor inlinePreparation;
    mutable ManualExecutor laterPreparation;
    Executor& preparation() const override {
        return preparesLater ? static_cast<Executor&>(laterPreparation) : inlinePreparation;
    }

    // Tells the watchers that busy state or agent control changed.
    void editingChanged() { watchers.notify(); }

private:
    HostWatchers watchers;
};

} // namespace pelorin::test
