#pragma once

#include "core/json/Json.h"
#include "core/model/Finding.h"
#include "core/model/GraphicFact.h"
#include "core/model/OutlineEntry.h"
#include "core/model/PDFAClaim.h"
#include "core/model/PDFColorInstruction.h"
#include "core/model/PDFContentItem.h"
#include "core/model/PDFField.h"
#include "core/model/PDFFont.h"
#include "core/model/PDFLink.h"
#include "core/model/PDFMark.h"
#include "core/model/PDFNode.h"
#include "core/model/PDFRoleMapping.h"
#include "core/model/PageLabelRange.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// The PDF engine's report on one PDF: its identity and size, version, title and language, the tag
// tree, the machine checks, form fields, links, the barriers that forbid repair, and optional
// sections. An inspection is only ever read from the engine's JSON (or from the same JSON stored
// in a project or evidence record) and is replaced whole when the PDF is inspected again.
//
// The optional sections and their reason texts: PDF/A claim; marked content ("node_marks",
// "unmarked" / "marks_reason"); role map; fonts / "font_reason"; colours / "color_reason";
// graphics / "graphics_reason"; page content / "authoring_reason"; navigation ("outline",
// "page_labels" / "navigation_reason"); the tags a repair wrote ("written_elements"). Every key is
// independent: the record keeps whatever combination the engine sent, and each reader decides how
// to combine a section with its reason. Nothing here checks that ids are unique, that the keys of
// `nodeMarks` name tags, or that pages lie within `pageCount`.
struct PDFInspection {
    std::optional<PDFAClaim> pdfaClaim;
    std::optional<std::map<std::string, std::vector<PDFMark>>> nodeMarks; // by PDFNode id
    std::optional<std::vector<PDFMark>> unmarked; // page content that belongs to no tag
    std::optional<std::string> marksReason;
    std::optional<std::vector<PDFRoleMapping>> roleMap;
    std::optional<std::vector<PDFFont>> fonts;
    std::optional<std::string> fontReason;
    std::optional<std::vector<PDFColorInstruction>> colors;
    std::optional<std::string> colorReason;
    std::optional<std::vector<GraphicFact>> graphics;
    std::optional<std::string> graphicsReason;
    std::optional<std::vector<PDFContentItem>> content;
    std::optional<std::string> authoringReason;
    std::optional<std::vector<OutlineEntry>> outline; // in outline order
    std::optional<std::vector<PageLabelRange>> pageLabels;
    std::optional<std::string> navigationReason;
    // In the inspection of a file that a repair wrote: by the id of each tag of the repaired PDF,
    // or of each element of the draft's structure plan, that the repair wrote as a tag here, the
    // id of that tag in this file. Writing numbers the objects afresh, so the ids differ; the
    // application links the tags of the checked output to the draft's elements through this.
    // Absent in every other inspection.
    std::optional<std::map<std::string, std::string>> writtenElements;
    std::string engineVersion; // see currentEngineVersion
    std::string sha256;        // of the inspected bytes: the identity of the inspected PDF
    std::int64_t pageCount = 0;
    std::string title;          // empty when none
    std::string language;       // empty when none
    std::vector<PDFNode> nodes; // every tag; empty when the PDF is untagged
    std::vector<Finding> checks;
    std::vector<std::string> repairBarriers; // non-empty forbids every repair
    std::int64_t sizeBytes = 0;
    std::vector<PDFField> forms;
    std::vector<PDFLink> links;
    std::string pdfVersion; // such as "2.0"
    bool hasBookmarks = false;

    // The JSON of the inspection shown while no document is open: untagged, with an empty but
    // present marked-content section and every other section absent.
    static constexpr std::string_view emptyStateJson =
        R"({"engine_version":"","sha256":"","page_count":0,"title":"","language":"",)"
        R"("nodes":[],"checks":[],"repair_barriers":[],"size_bytes":0,"forms":[],"links":[],)"
        R"("pdf_version":"","has_bookmarks":false,"node_marks":{},"unmarked":[]})";

    // The inspection read from `emptyStateJson`.
    static PDFInspection emptyState();

    // Reads the keys in a fixed order (the optional sections first, then the required keys) and
    // stops at the first failure, so the same broken document always reports the same path.
    static PDFInspection fromJson(const json::ObjectReader& reader);
    // Reads "page_count": a whole number from 0 to the largest count a record may state.
    static std::int64_t readPageCount(const json::ObjectReader& reader);
    // Writes the keys in the order they are read; absent sections are left out.
    json::OrderedValue toJson() const;
};

} // namespace pelorin
