#include "core/structure/StructureRow.h"

#include "core/base/Text.h"
#include "core/structure/ReadingOrder.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace pelorin {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 24> roleNames = {{
    {"P", "Paragraph"},
    {"H", "Heading"},
    {"L", "List"},
    {"LI", "List item"},
    {"Lbl", "List label"},
    {"LBody", "List text"},
    {"TR", "Table row"},
    {"TH", "Header cell"},
    {"TD", "Data cell"},
    {"THead", "Table header"},
    {"TBody", "Table body"},
    {"TFoot", "Table footer"},
    {"Sect", "Section"},
    {"Div", "Group"},
    {"Part", "Part"},
    {"Form", "Form field"},
    {"Note", "Note"},
    {"Reference", "Reference"},
    {"BlockQuote", "Block quote"},
    {"TOC", "Table of contents"},
    {"TOCI", "Contents entry"},
    {"BibEntry", "Bibliography entry"},
    {"Span", "Inline text"},
    {"Artifact", "Decorative (not read aloud)"},
}};

constexpr std::size_t titleLength = 90; // user-perceived characters

// The first of the texts that is not empty (white space counts), as one line.
std::string titleOf(const ReadingTag& tag, const std::string& label) {
    for (const std::string* source : {&label, &tag.actualText, &tag.alt}) {
        if (!source->empty())
            return Text::graphemePrefix(Text::collapse(*source), titleLength);
    }
    return Text::graphemePrefix(Text::collapse(tag.text()), titleLength);
}

// The label of each node by id, the first node's of an id; of the ids in `only` alone when given.
class NodeLabels {
public:
    NodeLabels(const PDFInspection& inspection, const std::unordered_set<std::string_view>* only) {
        for (const PDFNode& node : inspection.nodes)
            if (!only || only->contains(node.id))
                labels_.try_emplace(node.id, node.label);
    }
    std::string_view of(std::string_view id) const {
        const auto found = labels_.find(id);
        return found == labels_.end() ? std::string_view() : found->second;
    }

private:
    std::unordered_map<std::string_view, std::string_view> labels_;
};

StructureRow structureRowOf(const ReadingTag& tag, std::string_view labelView) {
    const std::string label(labelView);
    const std::string roleName = StructureRow::name(tag.role);
    std::string title = titleOf(tag, label);
    if (title.empty())
        title = roleName;
    const auto page = tag.page ? tag.page : tag.marks.empty() ? std::nullopt : tag.marks[0].page;
    return {tag.id,
            tag.role,
            tag.depth,
            page,
            std::move(title),
            tag.role + ' ' + roleName + ' ' + label + ' ' + tag.alt + ' ' + tag.actualText + ' ' +
                tag.text(),
            tag.edited};
}

} // namespace

std::vector<StructureRow> StructureRow::rows(const PDFInspection& inspection,
                                             const PDFEdits& edits) {
    return ofTags(inspection, ReadingOrder::tags(inspection, edits));
}

std::vector<StructureRow> StructureRow::ofTags(const PDFInspection& inspection,
                                               const std::vector<ReadingTag>& tags) {
    const NodeLabels labels(inspection, nullptr);
    std::vector<StructureRow> rows;
    rows.reserve(tags.size());
    for (const ReadingTag& tag : tags)
        rows.push_back(structureRowOf(tag, labels.of(tag.id)));
    return rows;
}

void StructureRow::refresh(std::vector<StructureRow>& rows, const PDFInspection& inspection,
                           const std::vector<ReadingTag>& tags,
                           const std::vector<std::size_t>& positions) {
    std::unordered_set<std::string_view> ids;
    for (const std::size_t position : positions)
        ids.insert(tags[position].id);
    const NodeLabels labels(inspection, &ids);
    for (const std::size_t position : positions)
        rows[position] = structureRowOf(tags[position], labels.of(tags[position].id));
}

// A decimal digit of any script, a vulgar fraction or a Roman numeral counts as numeric.
bool StructureRow::isNumberedHeading(std::string_view role) {
    if (role.size() < 2 || role.front() != 'H' || Text::graphemeCount(role) != 2)
        return false;
    const UChar32 first = icu::UnicodeString::fromUTF8(role.substr(1)).char32At(0);
    return u_getNumericValue(first) != U_NO_NUMERIC_VALUE;
}

std::string StructureRow::name(std::string_view role) {
    if (isNumberedHeading(role))
        return "Heading " + std::string(role.substr(1));
    for (const auto& [code, name] : roleNames)
        if (code == role)
            return std::string(name);
    return std::string(role);
}

} // namespace pelorin
