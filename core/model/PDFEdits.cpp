#include "core/model/PDFEdits.h"

#include "core/base/TextEquality.h"

#include <utility>

namespace pelorin {

PDFEdits PDFEdits::make(std::optional<std::string> title, std::optional<std::string> language,
                        std::vector<NodeEdit> nodes) {
    PDFEdits edits;
    edits.title = std::move(title);
    edits.language = std::move(language);
    edits.nodes = std::move(nodes);
    return edits;
}

bool PDFEdits::isEmpty() const {
    const bool noOptionalList = !roleMap && !unicodeMaps && !embedFonts && !colors && !newFields &&
                                !buttonStates && !outline && !pageLabels && !structure;
    const bool noProperty = !title && !language;
    const bool noElementEdit =
        nodes.empty() && orders.empty() && forms.empty() && links.empty() && bookmarks.empty();
    return noOptionalList && noProperty && noElementEdit && !structureTabOrder.value_or(false) &&
           !pdfuaPart;
}

PDFEdits PDFEdits::fromJson(const json::ObjectReader& reader) {
    // Read in the order of writing, so the first failure reported is the first key written.
    PDFEdits edits;
    edits.roleMap = reader.optional<std::vector<RoleMappingEdit>>("role_map");
    edits.unicodeMaps = reader.optional<std::vector<UnicodeMapEdit>>("unicode_maps");
    edits.embedFonts = reader.optional<std::vector<std::string>>("embed_fonts");
    edits.colors = reader.optional<std::vector<ColorEdit>>("colors");
    edits.newFields = reader.optional<std::vector<NewFieldEdit>>("new_fields");
    edits.buttonStates = reader.optional<std::vector<ButtonStateEdit>>("button_states");
    edits.structure = reader.optional<std::vector<StructureItem>>("structure");
    edits.outline = reader.optional<std::vector<OutlineEntry>>("outline");
    edits.pageLabels = reader.optional<std::vector<PageLabelRange>>("page_labels");
    edits.title = reader.optional<std::string>("title");
    edits.language = reader.optional<std::string>("language");
    edits.nodes = reader.required<std::vector<NodeEdit>>("nodes");
    edits.orders = reader.required<std::vector<OrderEdit>>("orders");
    edits.forms = reader.required<std::vector<LabelEdit>>("forms");
    edits.links = reader.required<std::vector<LabelEdit>>("links");
    edits.bookmarks = reader.required<std::vector<BookmarkEdit>>("bookmarks");
    edits.structureTabOrder = reader.optional<bool>("structure_tab_order");
    edits.pdfuaPart = reader.optional<std::int64_t>("pdfua_part");
    return edits;
}

json::OrderedValue PDFEdits::toJson() const {
    return json::ObjectWriter()
        .add("role_map", roleMap)
        .add("unicode_maps", unicodeMaps)
        .add("embed_fonts", embedFonts)
        .add("colors", colors)
        .add("new_fields", newFields)
        .add("button_states", buttonStates)
        .add("structure", structure)
        .add("outline", outline)
        .add("page_labels", pageLabels)
        .add("title", title)
        .add("language", language)
        .add("nodes", nodes)
        .add("orders", orders)
        .add("forms", forms)
        .add("links", links)
        .add("bookmarks", bookmarks)
        .add("structure_tab_order", structureTabOrder)
        .add("pdfua_part", pdfuaPart)
        .take();
}

bool PDFEdits::operator==(const PDFEdits& other) const {
    return roleMap == other.roleMap && unicodeMaps == other.unicodeMaps &&
           embedFonts == other.embedFonts && colors == other.colors &&
           newFields == other.newFields && buttonStates == other.buttonStates &&
           outline == other.outline && pageLabels == other.pageLabels &&
           structure == other.structure && TextEquality::equal(title, other.title) &&
           TextEquality::equal(language, other.language) && nodes == other.nodes &&
           orders == other.orders && forms == other.forms && links == other.links &&
           bookmarks == other.bookmarks && structureTabOrder == other.structureTabOrder &&
           pdfuaPart == other.pdfuaPart;
}

} // namespace pelorin
