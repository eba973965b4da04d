#pragma once

#include "Pelorin/model/panels/ReadingOverlayContext.h"
#include "core/model/PDFInspection.h"
#include "core/structure/ReadingOverlayModel.h"

#include <memory>
#include <string>
#include <vector>

namespace pelorin::test {

// A tagged document for the reading-order overlay, all marks placed by their bounds:
// Document "doc" > [H2 "h" (page 1), P "p" (two marks on page 1), Figure "f" (page 7),
// Sect "s" > P "sp" (page 1), P "lost" (page 1, no usable bounds), P "bare" (no marks)],
// and one untagged text mark on page 1.
inline PDFInspection overlayInspection() {
    const auto tag = [](std::string id, std::string role, std::string parent) {
        PDFNode made;
        made.id = std::move(id);
        made.role = made.effectiveRole = std::move(role);
        if (!parent.empty())
            made.parent = std::move(parent);
        return made;
    };
    const auto mark = [](std::int64_t page, std::string text, std::vector<double> bounds) {
        PDFMark made;
        made.page = page;
        made.kind = "text";
        made.text = std::move(text);
        if (!bounds.empty())
            made.bounds = std::move(bounds);
        return made;
    };
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.nodes = {tag("doc", "Document", ""), tag("h", "H2", "doc"),   tag("p", "P", "doc"),
                        tag("f", "Figure", "doc"),  tag("s", "Sect", "doc"), tag("sp", "P", "s"),
                        tag("lost", "P", "doc"),    tag("bare", "P", "doc")};
    inspection.nodes[0].children = {"h", "p", "f", "s", "lost", "bare"};
    inspection.nodes[4].children = {"sp"};
    inspection.nodeMarks = std::map<std::string, std::vector<PDFMark>>{
        {"h", {mark(1, "Garden report", {100, 700, 300, 720})}},
        {"p",
         {mark(1, "First part", {100, 600, 300, 680}),
          mark(1, "Second part", {100, 500, 300, 560})}},
        {"f", {mark(7, "Chart", {100, 100, 200, 200})}},
        {"sp", {mark(1, "Inside the section", {100, 300, 300, 340})}},
        {"lost", {mark(1, "Nowhere to be found", {})}},
    };
    inspection.unmarked = std::vector<PDFMark>{mark(1, "Footer", {100, 100, 300, 140})};
    return inspection;
}

inline std::shared_ptr<const ReadingOverlayModel> overlayModel() {
    static const auto model =
        std::make_shared<const ReadingOverlayModel>(overlayInspection(), PDFEdits{});
    return model;
}

struct ContextOptions {
    std::optional<std::string> selected;
    bool showAll = false;
    bool linked = true;
};

inline ReadingOverlayContext overlayContext(const ContextOptions& options,
                                            ReadingOverlayContext::Select select = {}) {
    ReadingOverlayContext context;
    context.model = overlayModel();
    context.modelKey = "key";
    context.selectedTag = options.selected;
    context.showAll = options.showAll;
    context.linked = options.linked;
    context.select = std::move(select);
    return context;
}

} // namespace pelorin::test
