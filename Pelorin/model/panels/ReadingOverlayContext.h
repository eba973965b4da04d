#pragma once

#include "core/structure/ReadingOverlayModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pelorin {

// Everything the reading-order overlay needs to know about the document shown: its numbered
// reading order, what is selected, whether every region is drawn, and how a picked tag is
// selected.
struct ReadingOverlayContext {
    // The numbered reading order shown; an overlay given none shows nothing.
    std::shared_ptr<const ReadingOverlayModel> model;
    // Names `model` exactly: the overlay recomputes its geometry only when this changes.
    std::string modelKey;
    std::optional<std::string> selectedTag;
    // Every region of the page is drawn and numbered, not only the selection and the hovered
    // tag.
    bool showAll = false;
    // The tag ids of `model` are those of the document's structure tree, so a pick can select.
    bool linked = false;
    // Called with a tag id and the 1-based page the user picked it on.
    using Select = std::function<void(const std::string& tagID, std::int64_t page)>;
    Select select;
};

} // namespace pelorin
