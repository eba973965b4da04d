/*
 * Builds a tagged PDFInspection from a flat list of tags. textMark and linkMark make the marks, a
 * Tag carries them with its role and texts, and taggedWith hangs each tag directly under one
 * Document root and files its marks under the tag's id.
 */
#pragma once

// Tagged inspections with marked text for the advisory check tests.

#include "tests/structure/PlanTesting.h"

#include <map>

namespace pelorin::test {

inline PDFMark textMark(std::optional<std::int64_t> page, std::string text) {
    return {page, "text", std::move(text), std::nullopt, std::nullopt};
}

inline PDFMark linkMark(std::optional<std::int64_t> page, std::string ref, std::string description,
                        std::optional<std::vector<double>> bounds = {}) {
    return {page, "link", std::move(description), std::move(bounds), std::move(ref)};
}

// One tag of role `role` under a Document root, holding `marks`.
struct Tag {
    std::string id;
    std::string role;
    std::vector<PDFMark> marks;
    std::string language = {};
    std::string actualText = {};
};

inline PDFInspection taggedWith(const std::vector<Tag>& tags, std::int64_t pageCount = 30) {
    std::vector<PDFNode> nodes{node("doc", "Document")};
    std::map<std::string, std::vector<PDFMark>> marks;
    for (const auto& tag : tags) {
        auto made = node(tag.id, tag.role, "doc");
        made.language = tag.language;
        made.actualText = tag.actualText;
        nodes.push_back(std::move(made));
        // Ids must be unique within `tags`: a repeated id would add a second node but keep only
        // the last tag's marks.
        marks[tag.id] = tag.marks;
    }
    auto inspection = tagged(std::move(nodes));
    inspection.nodeMarks = std::move(marks);
    inspection.pageCount = pageCount;
    return inspection;
}

} // namespace pelorin::test
