#pragma once

#include "Pelorin/model/colour/ColorWorkspaceHost.h"
#include "core/base/LocalError.h"
#include "core/model/PDFInspection.h"
#include "tests/support/HostWatchers.h"

#include <QObject>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::test {

// The open document as the colour workspace sees it, in plain fields. Writing colours validates
// them against the inspection and stores them as the draft, as the document model does; dismissal
// keeps the sorted list and drops it when it empties.
class FakeColorHost final : public ColorWorkspaceHost {
public:
    std::optional<LocalProject> open;
    bool editing = true;
    std::vector<std::vector<ColorEdit>> writes;

    const std::optional<LocalProject>& project() const override { return open; }
    bool canEdit() const override { return open && editing; }
    void applyColors(std::vector<ColorEdit> edits) override {
        if (!canEdit())
            throw LocalError("Editing is not available.");
        ColorEdit::validate(edits, *open->inspection);
        writes.push_back(edits);
        open->edits.colors = std::move(edits);
    }
    void setGraphicDismissed(const std::string& id, bool dismissed) override {
        if (!canEdit())
            return;
        std::vector<std::string> list =
            open->dismissedGraphics.value_or(std::vector<std::string>{});
        std::erase(list, id);
        if (dismissed)
            list.push_back(id);
        std::sort(list.begin(), list.end());
        open->dismissedGraphics =
            list.empty() ? std::nullopt : std::optional<std::vector<std::string>>(list);
        changed();
    }
    void watch(QObject& receiver, std::function<void()> changedCall) override {
        watchers.add(receiver, std::move(changedCall));
    }

    // Tells the watchers that the project or editing changed.
    void changed() { watchers.notify(); }

private:
    HostWatchers watchers;
};

} // namespace pelorin::test
