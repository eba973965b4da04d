#pragma once

#include "Pelorin/model/tools/NavigationHost.h"
#include "core/base/LocalError.h"
#include "core/model/EngineVersion.h"
#include "core/model/PDFInspection.h"
#include "core/structure/ReadingOrder.h"
#include "tests/support/HostWatchers.h"

#include <QObject>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace pelorin::test {

// The open document as the navigation editor sees it, in plain fields. Storing validates the
// outline and then the labels against the inspection and writes them as the document model
// does (the flat bookmarks are dropped); each store is recorded.
class FakeNavigationHost final : public NavigationHost {
public:
    struct Stored {
        std::vector<OutlineEntry> outline;
        std::optional<std::vector<PageLabelRange>> labels; // none: the draft's stay
    };

    std::optional<LocalProject> open;
    bool editing = true;
    bool proposeBookmarks = false;
    std::vector<Stored> stores;

    const std::optional<LocalProject>& project() const override { return open; }
    const std::vector<ReadingTag>& readingTags() const override {
        tags =
            open ? ReadingOrder::tags(*open->inspection, open->edits) : std::vector<ReadingTag>();
        return tags;
    }
    bool canEdit() const override { return open && editing; }
    void applyNavigation(std::vector<OutlineEntry> outline,
                         std::optional<std::vector<PageLabelRange>> labels) override {
        if (!canEdit())
            throw LocalError("Editing is not available.");
        OutlineEntry::validate(outline, *open->inspection);
        if (labels)
            PageLabelRange::validate(*labels, open->inspection->pageCount);
        stores.push_back({outline, labels});
        open->edits.outline = std::move(outline);
        if (labels)
            open->edits.pageLabels = std::move(labels);
        open->edits.bookmarks.clear();
    }
    bool takeProposeBookmarks() override { return std::exchange(proposeBookmarks, false); }
    void watch(QObject& receiver, std::function<void()> changedCall) override {
        watchers.add(receiver, std::move(changedCall));
    }

    // Tells the watchers that the project or editing changed.
    void changed() { watchers.notify(); }

private:
    HostWatchers watchers;
    mutable std::vector<ReadingTag> tags;
};

// A ten-page document with a two-level outline ("a" with children "a1" and "a2", then "b") and
// roman front-matter labels.
inline LocalProject navigationProject() {
    PDFInspection inspection;
    inspection.sha256 = std::string(64, 'b');
    inspection.engineVersion = std::string(currentEngineVersion);
    inspection.pageCount = 10;
    inspection.outline = std::vector<OutlineEntry>{{"a", std::nullopt, "Intro", 1},
                                                   {"a1", "a", "Scope", 2},
                                                   {"a2", "a", "Terms", 3},
                                                   {"b", std::nullopt, "Body", 5}};
    inspection.pageLabels = std::vector<PageLabelRange>{{1, "r", "", 1}, {5, "D", "", 1}};
    return LocalProject::make("Manual.pdf", SharedBytes(Bytes{'p', 'd', 'f'}),
                              std::move(inspection));
}

} // namespace pelorin::test
