#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace pelorin {

class DocumentModel;

// What the canvas is asked to show, derived from the document model.
struct CanvasArguments {
    // The page asked for: the requested page, else the selected element's page, else the first
    // page the reading order places the selected tag or its descendants on, else none.
    static std::optional<std::int64_t> page(std::optional<std::int64_t> selectedPage,
                                            std::optional<std::int64_t> elementPage,
                                            std::optional<std::int64_t> readingOrderPage);
    static std::optional<std::int64_t> page(const DocumentModel& editor);
    static QString accessibleName(bool showCandidate);
};

} // namespace pelorin
