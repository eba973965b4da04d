#include "core/structure/StructurePreview.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/structure/ChildLists.h"
#include "core/structure/PlanIndex.h"
#include "core/structure/ReadingOrder.h"
#include "core/structure/StructureRow.h"
#include "core/structure/TableGrid.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace pelorin::StructurePreview {
namespace {

using Texts = std::vector<std::string>;

// Grouping and table-section tags and artifacts: they give no row.
constexpr std::array<std::string_view, 12> silentRoles = {
    "Document", "Part", "Art",   "Sect",  "Div",   "NonStruct",
    "Private",  "TR",   "THead", "TBody", "TFoot", "Artifact"};

constexpr std::array<std::pair<std::string_view, std::string_view>, 17> roleNames = {{
    {"P", "Paragraph"},
    {"H", "Heading"},
    {"L", "List"},
    {"Lbl", "List label"},
    {"LBody", "List text"},
    {"Span", "Text"},
    {"Caption", "Caption"},
    {"BlockQuote", "Block quote"},
    {"Quote", "Quote"},
    {"Note", "Note"},
    {"Reference", "Reference"},
    {"Code", "Code"},
    {"TOC", "Table of contents"},
    {"TOCI", "Contents entry"},
    {"Index", "Index"},
    {"BibEntry", "Bibliography entry"},
    {"Annot", "Annotation"},
}};

// Roles that hold their content in child tags, so empty content is no fault of theirs.
constexpr std::array<std::string_view, 5> structuralRoles = {"LI", "Table", "TOC", "TOCI", "L"};

// Roles whose alternative text their own rule reads.
constexpr std::array<std::string_view, 4> ownAltRoles = {"Figure", "Formula", "Link", "Form"};

template <std::size_t N>
bool isOneOf(std::string_view role, const std::array<std::string_view, N>& roles) {
    return std::ranges::find(roles, role) != roles.end();
}

const std::string_view* nameOf(std::string_view role) {
    for (const auto& [code, name] : roleNames)
        if (code == role)
            return &name;
    return nullptr;
}

std::string fieldKind(const std::string& kind) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kinds = {
        {{"Tx", "Text"}, {"Btn", "Button"}, {"Ch", "Choice"}, {"Sig", "Signature"}}};
    for (const auto& [code, name] : kinds)
        if (code == kind)
            return std::string(name);
    return kind;
}

std::string joined(const Texts& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (&part != &parts.front())
            text += separator;
        text += part;
    }
    return text;
}

const PDFMark* firstMark(const ReadingTag& tag, std::string_view kind) {
    const auto found = std::ranges::find(tag.marks, kind, &PDFMark::kind);
    return found == tag.marks.end() ? nullptr : &*found;
}

const std::string* editedLabel(const std::vector<LabelEdit>& edits, const std::string& id) {
    const auto found = std::ranges::find(edits, id, &LabelEdit::id);
    return found == edits.end() ? nullptr : &found->label;
}

bool hasReachingScope(const std::optional<std::string>& scope) {
    return scope == "Column" || scope == "Row" || scope == "Both";
}

// A header cell whose scope reaches the cell from above (a column header) or from its left (a
// row header).
bool reaches(const TableGrid::Cell& header, const TableGrid::Cell& cell) {
    const auto overlap = [](std::int64_t a, std::int64_t aCount, std::int64_t b,
                            std::int64_t bCount) { return a < b + bCount && b < a + aCount; };
    const std::optional<std::string>& scope = header.item.scope;
    const bool columnHeader = scope == "Column" || scope == "Both";
    const bool rowHeader = scope == "Row" || scope == "Both";
    return (columnHeader && overlap(header.column, header.columns, cell.column, cell.columns) &&
            header.row < cell.row) ||
           (rowHeader && overlap(header.row, header.rows, cell.row, cell.rows) &&
            header.column < cell.column);
}

// The grid of a table whose tags form one, and its header cells with a scope, in grid order.
struct MappedTable {
    TableGrid grid;
    std::vector<const TableGrid::Cell*> scopeHeaders;
};

// Every mapped table by id, and each of their cells with its table, looked up once per tag.
struct Layouts {
    std::map<std::string, MappedTable, std::less<>> tables;
    std::unordered_map<std::string_view, std::pair<const MappedTable*, const TableGrid::Cell*>>
        cells;
};

Layouts tableLayouts(const std::vector<ReadingTag>& tags) {
    Layouts layouts;
    if (std::ranges::none_of(tags, [](const ReadingTag& tag) { return tag.role == "Table"; }))
        return layouts;
    // Cells keep their tag's spans and a header cell its scope, for the scope headers.
    std::vector<StructureItem> plan;
    for (const ReadingTag& tag : tags) {
        if (tag.role == "Caption")
            continue;
        StructureItem& item =
            plan.emplace_back(StructureItem::make(tag.id, tag.role, tag.parent, {}));
        if (tag.role == "TH" || tag.role == "TD") {
            item.rowSpan = tag.rowSpan;
            item.colSpan = tag.colSpan;
        }
        if (tag.role == "TH")
            item.scope = tag.scope;
    }
    const PlanIndex index(plan);
    for (const ReadingTag& tag : tags) {
        if (tag.role != "Table")
            continue;
        try {
            MappedTable& table =
                layouts.tables
                    .insert_or_assign(tag.id, MappedTable{TableGrid(plan, index, tag.id), {}})
                    .first->second;
            for (const TableGrid::Cell& cell : table.grid.cells()) {
                layouts.cells.insert_or_assign(cell.id(), std::pair(&table, &cell));
                if (cell.item.role == "TH" && hasReachingScope(cell.item.scope))
                    table.scopeHeaders.push_back(&cell);
            }
        } catch (const LocalError&) {
            // A table that is no regular grid is reported in its rows instead.
        }
    }
    return layouts;
}

// What one preview is built from.
class Preview {
public:
    Preview(const PDFInspection& inspection, const PDFEdits& edits)
        : inspection_(inspection), edits_(edits), tags_(ReadingOrder::tags(inspection, edits)),
          layouts_(tableLayouts(tags_)),
          documentLanguage_(edits.language ? *edits.language : inspection.language) {
        linkTags();
    }

    std::vector<StructurePreviewRow> rows() const {
        std::vector<StructurePreviewRow> rows;
        for (const ReadingTag& tag : tags_)
            if (!isOneOf(tag.role, silentRoles))
                rows.push_back(row(tag, static_cast<std::int64_t>(rows.size()) + 1));
        return rows;
    }

private:
    // Numbers each tag id and recorded parent id once, then groups the tags by their parent's
    // number, in reading order.
    void linkTags() {
        numbers_.reserve(tags_.size());
        std::vector<std::size_t> parents(tags_.size(), ChildLists::none);
        for (std::size_t index = 0; index < tags_.size(); ++index) {
            const ReadingTag& tag = tags_[index];
            const ReadingTag*& named = tagNamed_[numberOf(tag.id)];
            if (!named)
                named = &tag;
            if (tag.parent)
                parents[index] = numberOf(*tag.parent);
        }
        children_ = ChildLists(parents, tagNamed_.size());
        placeListItems();
    }

    // Numbers each list item among the list items of its recorded parent, one pass per parent;
    // of list items sharing an id there, the first one's place counts.
    void placeListItems() {
        listPlaces_.assign(tags_.size(), {0, 0});
        std::vector<std::size_t> items;
        std::unordered_map<std::string_view, std::size_t> firstPlaces;
        for (std::size_t parent = 0; parent < tagNamed_.size(); ++parent) {
            items.clear();
            for (const std::size_t child : children_.of(parent))
                if (tags_[child].role == "LI")
                    items.push_back(child);
            for (std::size_t index = 0; index < items.size(); ++index) {
                const auto place = firstPlaces.try_emplace(tags_[items[index]].id, index + 1);
                listPlaces_[items[index]] = {place.first->second, items.size()};
            }
            // Emptying the table by its own items keeps this pass linear: clearing it would
            // sweep all its buckets, as many as the longest list's items, once per parent.
            for (const std::size_t item : items)
                firstPlaces.erase(tags_[item].id);
        }
    }

    std::size_t numberOf(std::string_view id) {
        const auto [found, added] = numbers_.try_emplace(id, tagNamed_.size());
        if (added)
            tagNamed_.push_back(nullptr);
        return found->second;
    }

    std::optional<std::size_t> number(std::string_view id) const {
        const auto found = numbers_.find(id);
        return found == numbers_.end() ? std::nullopt : std::optional(found->second);
    }

    // The places in `tags_` of the tags whose recorded parent is `id`, in reading order.
    std::span<const std::size_t> childrenOf(std::string_view id) const {
        const auto found = number(id);
        return found ? children_.of(*found) : std::span<const std::size_t>();
    }

    const ReadingTag* tagWithID(std::string_view id) const {
        const auto found = number(id);
        return found ? tagNamed_[*found] : nullptr;
    }

    StructurePreviewRow row(const ReadingTag& tag, std::int64_t position) const {
        const std::string_view* name = nameOf(tag.role);
        StructurePreviewRow row{tag.id,
                                position,
                                tag.page,
                                name ? std::string(*name) : tag.role,
                                tag.actualText.empty() ? tag.text() : tag.actualText,
                                {},
                                {}};
        applyRoleRule(tag, row);
        if (!tag.alt.empty() && !isOneOf(tag.role, ownAltRoles))
            row.details.push_back("Alternative text: " + tag.alt);
        if (!tag.language.empty() && tag.language != documentLanguage_)
            row.details.push_back("Language: " + tag.language);
        if (row.content.empty() && row.warnings.empty() && childrenOf(tag.id).empty() &&
            !isOneOf(tag.role, structuralRoles))
            row.warnings.push_back(firstMark(tag, "text") ? "Text could not be decoded"
                                                          : "No readable content found");
        return row;
    }

    void applyRoleRule(const ReadingTag& tag, StructurePreviewRow& row) const {
        const std::string& role = tag.role;
        if (StructureRow::isNumberedHeading(role))
            row.role = "Heading level " + role.substr(1);
        else if (role == "Figure" || role == "Formula")
            describeGraphic(tag, row);
        else if (role == "Link")
            describeLink(tag, row);
        else if (role == "Form")
            describeForm(tag, row);
        else if (role == "L")
            describeList(tag, row);
        else if (role == "LI")
            describeListItem(tag, row);
        else if (role == "Table")
            describeTable(tag, row);
        else if (role == "TH" || role == "TD")
            describeCell(tag, row);
        else if (!nameOf(role) && !std::ranges::count(StructureItem::roles(), role))
            row.details.push_back("Role as authored");
    }

    static void describeGraphic(const ReadingTag& tag, StructurePreviewRow& row) {
        row.role = tag.role == "Figure" ? "Graphic" : "Formula";
        row.content = tag.actualText.empty() ? tag.alt : tag.actualText;
        if (row.content.empty())
            row.warnings.push_back("No alternative text or ActualText");
    }

    void describeLink(const ReadingTag& tag, StructurePreviewRow& row) const {
        std::string purpose;
        if (const PDFMark* mark = firstMark(tag, "link")) {
            const std::string* edited = mark->ref ? editedLabel(edits_.links, *mark->ref) : nullptr;
            purpose = edited ? *edited : mark->text;
        }
        if (!tag.alt.empty())
            row.details.push_back("Alternative text: " + tag.alt);
        if (!purpose.empty())
            row.details.push_back("Purpose: " + purpose);
        else if (row.content.empty() && tag.alt.empty())
            row.warnings.push_back("No link purpose found");
    }

    void describeForm(const ReadingTag& tag, StructurePreviewRow& row) const {
        std::string fieldLabel;
        if (const PDFMark* mark = firstMark(tag, "form")) {
            const std::string* edited = mark->ref ? editedLabel(edits_.forms, *mark->ref) : nullptr;
            fieldLabel = edited ? *edited : mark->text;
            if (mark->ref && !edited) {
                const auto field = std::ranges::find(inspection_.forms, *mark->ref, &PDFField::id);
                if (field != inspection_.forms.end())
                    row.details.push_back("Type: " + fieldKind(field->kind));
            }
        }
        if (!fieldLabel.empty())
            row.content = fieldLabel;
        else if (!tag.alt.empty())
            row.content = tag.alt;
        row.role = "Form field";
        if (row.content.empty())
            row.warnings.push_back("No form label");
    }

    void describeList(const ReadingTag& tag, StructurePreviewRow& row) const {
        const auto items = std::ranges::count_if(
            childrenOf(tag.id), [&](std::size_t child) { return tags_[child].role == "LI"; });
        row.details.push_back(Text::counted(items, "item", "items"));
        if (const std::int64_t depth = listLevel(tag); depth > 1)
            row.details.push_back("Nesting level " + std::to_string(depth));
    }

    // The number of list tags among the tag and its ancestors, each passed once.
    std::int64_t listLevel(const ReadingTag& tag) const {
        std::int64_t level = 0;
        std::unordered_set<std::string_view> passed{tag.id};
        for (const ReadingTag* current = &tag; current;) {
            if (current->role == "L")
                ++level;
            const ReadingTag* parent = current->parent ? tagWithID(*current->parent) : nullptr;
            current = parent && passed.insert(parent->id).second ? parent : nullptr;
        }
        return level;
    }

    void describeListItem(const ReadingTag& tag, StructurePreviewRow& row) const {
        const auto [place, count] = listPlaces_[static_cast<std::size_t>(&tag - tags_.data())];
        if (count > 0)
            row.details.push_back(std::to_string(place) + " of " + std::to_string(count));
        row.role = "List item";
        const ReadingTag* parent = tag.parent ? tagWithID(*tag.parent) : nullptr;
        if (!parent || parent->role != "L")
            row.warnings.push_back("Not inside a list tag");
    }

    void describeTable(const ReadingTag& tag, StructurePreviewRow& row) const {
        const auto table = layouts_.tables.find(tag.id);
        if (table == layouts_.tables.end()) {
            row.warnings.push_back("Table layout could not be mapped from its tags");
            return;
        }
        const TableGrid& grid = table->second.grid;
        row.details.push_back(
            Text::counted(static_cast<std::int64_t>(grid.rowIDs().size()), "row", "rows") + ", " +
            Text::counted(grid.columns(), "column", "columns"));
    }

    // How a header cell is read: its replacement text, else its text.
    std::string headerName(std::string_view id) const {
        const ReadingTag* header = tagWithID(id);
        if (!header)
            return "unresolved header";
        if (!header->actualText.empty())
            return header->actualText;
        std::string text = header->text();
        return text.empty() ? "unnamed header" : text;
    }

    void describeCell(const ReadingTag& tag, StructurePreviewRow& row) const {
        row.role = tag.role == "TH" ? "Header cell" : "Data cell";
        const auto place = layouts_.cells.find(tag.id);
        if (place == layouts_.cells.end()) {
            row.warnings.push_back("Table position could not be mapped from its tags");
            return;
        }
        const auto [table, cell] = place->second;
        std::string position =
            "Row " + std::to_string(cell->row + 1) + ", column " + std::to_string(cell->column + 1);
        if (cell->rows > 1)
            position += ", spans " + std::to_string(cell->rows) + " rows";
        if (cell->columns > 1)
            position += ", spans " + std::to_string(cell->columns) + " columns";
        row.details.push_back(std::move(position));
        if (tag.role == "TH" && !tag.scope.empty())
            row.details.push_back("Scope: " + tag.scope);
        if (tag.role == "TH" && tag.scope.empty() && tag.headers.empty())
            row.warnings.push_back("Header cell has no scope");
        if (!tag.headers.empty()) {
            describeDeclaredHeaders(tag, row);
            return;
        }
        Texts names;
        for (const TableGrid::Cell* header : table->scopeHeaders)
            if (header != cell && reaches(*header, *cell))
                names.push_back(headerName(header->id()));
        if (!names.empty())
            row.details.push_back("Headers by scope: " + joined(names, "; "));
        else if (tag.role == "TD")
            row.warnings.push_back("No associated header");
    }

    void describeDeclaredHeaders(const ReadingTag& tag, StructurePreviewRow& row) const {
        Texts names;
        for (const std::string& id : tag.headers)
            names.push_back(headerName(id));
        row.details.push_back("Headers: " + joined(names, "; "));
        if (std::ranges::any_of(tag.headers, [&](const std::string& id) { return !tagWithID(id); }))
            row.warnings.push_back("A declared header could not be resolved");
    }

    const PDFInspection& inspection_;
    const PDFEdits& edits_;
    const std::vector<ReadingTag> tags_;
    const Layouts layouts_;
    const std::string documentLanguage_;
    std::unordered_map<std::string_view, std::size_t> numbers_;
    std::vector<const ReadingTag*> tagNamed_; // by number; null for a parent id of no tag
    ChildLists children_;
    // By place in `tags_`: a list item's place (from 1) among its parent's list items and their
    // count; {0, 0} for other tags.
    std::vector<std::pair<std::size_t, std::size_t>> listPlaces_;
};

} // namespace

std::vector<StructurePreviewRow> rows(const PDFInspection& inspection, const PDFEdits& edits) {
    return Preview(inspection, edits).rows();
}

} // namespace pelorin::StructurePreview
