#pragma once

#include "core/model/OutlineEntry.h"
#include "core/model/PageLabelRange.h"
#include "core/project/LocalProject.h"
#include "core/structure/ReadingTag.h"

#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace pelorin {

// What the navigation editor needs of the open document: the project whose bookmarks and page
// labels it drafts, whether editing is open, the one operation that stores both drafts, and the
// advisory sheet's request to open the heading proposal. The document model is the host of the
// running application (through `DocumentNavigationHost`); tests use a plain double.
class NavigationHost {
public:
    virtual ~NavigationHost() = default;

    virtual const std::optional<LocalProject>& project() const = 0;
    // The open project's elements in reading order with its draft applied (ReadingOrder::tags),
    // which a bookmark may lead to; empty without a project.
    virtual const std::vector<ReadingTag>& readingTags() const = 0;
    virtual bool canEdit() const = 0;
    // Stores the whole outline and page-label table (in storage order) as the draft's; without
    // a table the draft's labels stay as they are. Throws LocalError with the sentence to show,
    // changing nothing.
    virtual void applyNavigation(std::vector<OutlineEntry> outline,
                                 std::optional<std::vector<PageLabelRange>> labels) = 0;
    // Whether the heading proposal was asked for; the request is cleared, so it is answered once.
    virtual bool takeProposeBookmarks() = 0;
    // Calls `changed` whenever the project or an input of `canEdit` may have changed, until
    // `receiver` is destroyed.
    virtual void watch(QObject& receiver, std::function<void()> changed) = 0;

protected:
    NavigationHost() = default;
    NavigationHost(const NavigationHost&) = default;
    NavigationHost& operator=(const NavigationHost&) = default;
};

} // namespace pelorin
