#include "core/model/PDFInspection.h"

#include "core/json/JsonText.h"
#include "core/model/DocumentLimits.h"

namespace pelorin {

namespace {

using MarksByNode = std::map<std::string, std::vector<PDFMark>>;

// A count no real document states (9e18 pages, say) is damage, refused before any caller loops,
// allocates or does arithmetic with it.
std::int64_t statedCount(const json::ObjectReader& reader, std::string_view key) {
    const auto count = reader.required<std::int64_t>(key);
    if (count < 0 || count > DocumentLimits::maximumStatedCount)
        json::fail(reader.path().key(key), "this count is out of range");
    return count;
}

} // namespace

PDFInspection PDFInspection::emptyState() {
    return json::decode<PDFInspection>(json::parse(emptyStateJson));
}

PDFInspection PDFInspection::fromJson(const json::ObjectReader& reader) {
    PDFInspection result;
    result.pdfaClaim = reader.optional<PDFAClaim>("pdfa_claim");
    result.nodeMarks = reader.optional<MarksByNode>("node_marks");
    result.unmarked = reader.optional<std::vector<PDFMark>>("unmarked");
    result.marksReason = reader.optional<std::string>("marks_reason");
    result.roleMap = reader.optional<std::vector<PDFRoleMapping>>("role_map");
    result.fonts = reader.optional<std::vector<PDFFont>>("fonts");
    result.fontReason = reader.optional<std::string>("font_reason");
    result.colors = reader.optional<std::vector<PDFColorInstruction>>("colors");
    result.colorReason = reader.optional<std::string>("color_reason");
    result.graphics = reader.optional<std::vector<GraphicFact>>("graphics");
    result.graphicsReason = reader.optional<std::string>("graphics_reason");
    result.content = reader.optional<std::vector<PDFContentItem>>("content");
    result.authoringReason = reader.optional<std::string>("authoring_reason");
    result.outline = reader.optional<std::vector<OutlineEntry>>("outline");
    result.pageLabels = reader.optional<std::vector<PageLabelRange>>("page_labels");
    result.navigationReason = reader.optional<std::string>("navigation_reason");
    result.writtenElements =
        reader.optional<std::map<std::string, std::string>>("written_elements");
    result.sha256 = reader.required<std::string>("sha256");
    result.title = reader.required<std::string>("title");
    result.language = reader.required<std::string>("language");
    result.nodes = reader.required<std::vector<PDFNode>>("nodes");
    result.checks = reader.required<std::vector<Finding>>("checks");
    result.forms = reader.required<std::vector<PDFField>>("forms");
    result.links = reader.required<std::vector<PDFLink>>("links");
    result.pdfVersion = reader.required<std::string>("pdf_version");
    result.hasBookmarks = reader.required<bool>("has_bookmarks");
    result.engineVersion = reader.required<std::string>("engine_version");
    result.pageCount = readPageCount(reader);
    result.repairBarriers = reader.required<std::vector<std::string>>("repair_barriers");
    result.sizeBytes = statedCount(reader, "size_bytes");
    return result;
}

std::int64_t PDFInspection::readPageCount(const json::ObjectReader& reader) {
    return statedCount(reader, "page_count");
}

json::OrderedValue PDFInspection::toJson() const {
    return json::ObjectWriter()
        .add("pdfa_claim", pdfaClaim)
        .add("node_marks", nodeMarks)
        .add("unmarked", unmarked)
        .add("marks_reason", marksReason)
        .add("role_map", roleMap)
        .add("fonts", fonts)
        .add("font_reason", fontReason)
        .add("colors", colors)
        .add("color_reason", colorReason)
        .add("graphics", graphics)
        .add("graphics_reason", graphicsReason)
        .add("content", content)
        .add("authoring_reason", authoringReason)
        .add("outline", outline)
        .add("page_labels", pageLabels)
        .add("navigation_reason", navigationReason)
        .add("written_elements", writtenElements)
        .add("sha256", sha256)
        .add("title", title)
        .add("language", language)
        .add("nodes", nodes)
        .add("checks", checks)
        .add("forms", forms)
        .add("links", links)
        .add("pdf_version", pdfVersion)
        .add("has_bookmarks", hasBookmarks)
        .add("engine_version", engineVersion)
        .add("page_count", pageCount)
        .add("repair_barriers", repairBarriers)
        .add("size_bytes", sizeBytes)
        .take();
}

} // namespace pelorin
