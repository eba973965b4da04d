#pragma once

#include "Pelorin/ui/widgets/canvas/CanvasContent.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelorin {

// What a canvas remembers of what it shows: the document and the last page request acted on.
struct CanvasMemory {
    std::string identity;
    std::optional<Uuid> projectId;
    std::optional<std::int64_t> page;
    std::optional<std::string> selectionId;

    bool operator==(const CanvasMemory&) const = default;
};

// The canvas's answer to new content.
struct CanvasPlan {
    // Whether the shown document is replaced by the content's data.
    bool replace = false;
    // The 1-based page to show after a replacement.
    int replacementPage = 1;
    // Whether the page request differs from the last one acted on.
    bool requestChanged = false;
    // The memory once the content is shown.
    CanvasMemory memory;

    bool operator==(const CanvasPlan&) const = default;
};

// How a canvas follows its owner: a new project shows its page 1 and forgets the last page
// request; another document of the same project keeps the page the user was on; a changed page
// request (another page, or the same page for another selection) goes to that page when the
// document has it, and is remembered either way, so that an unchanged request leaves the user's
// own paging alone. A PDF shown while it is being opened (no project yet) becomes its project's
// document when the project arrives with the same bytes: it is not opened again, and the page
// the user is on stays.
struct CanvasCoordinator {
    static CanvasPlan plan(const CanvasMemory& memory, const CanvasContent& content,
                           int currentPage);
    // Whether the shown document, which belongs to no project yet, is the content's project's.
    static bool adopts(const CanvasMemory& memory, const CanvasContent& content);
    // The 0-based page to go to once the plan's document (with `pageCount` pages) is shown.
    static std::optional<int> destination(const CanvasPlan& plan, int pageCount);
};

} // namespace pelorin
