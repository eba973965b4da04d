#pragma once

#include "Pelorin/model/panels/InspectorHost.h"
#include "tests/storage/ProjectFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::test {

// The open document as the inspector's draft sees it, in plain fields, counting what the draft
// asks of it.
class FakeInspectorHost final : public InspectorHost {
public:
    std::optional<LocalProject> open;
    std::optional<std::string> selection;
    bool editing = true;
    std::optional<std::string> shownNotice;
    std::optional<TypedEditRecovery> offer;
    TestClock time{Date(800'000'000)};
    int updates = 0;
    int quietSaves = 0;
    int records = 0;
    int discards = 0;
    int drops = 0;

    const std::optional<LocalProject>& project() const override { return open; }
    const std::optional<std::string>& selectedNode() const override { return selection; }
    void setSelectedNode(std::optional<std::string> value) override {
        selection = std::move(value);
    }
    std::optional<PDFNode> selected() const override {
        if (!open || !selection)
            return std::nullopt;
        const auto& nodes = open->inspection->nodes;
        const auto found = std::find_if(nodes.begin(), nodes.end(),
                                        [&](const PDFNode& node) { return node.id == *selection; });
        return found == nodes.end() ? std::nullopt : std::optional(*found);
    }
    bool canEdit() const override { return open && editing; }
    void setNotice(std::optional<std::string> value) override { shownNotice = std::move(value); }
    const std::optional<TypedEditRecovery>& recoveryOffer() const override { return offer; }
    const Clock& clock() const override { return time; }

    void update(LocalProject next) override {
        open = std::move(next);
        ++updates;
    }
    void saveQuietly() override { ++quietSaves; }
    void recordTypedRecovery(TypedEditRecovery recovery) override {
        if (!open)
            return;
        open->typedRecovery = std::move(recovery);
        ++records;
    }
    void discardTypedRecovery() override {
        if (!open || !open->typedRecovery)
            return;
        open->typedRecovery.reset();
        ++discards;
    }
    void dropTypedRecoveryForSave() override {
        if (!open)
            return;
        open->typedRecovery.reset();
        ++drops;
    }
};

} // namespace pelorin::test
