#include "core/structure/StructureRow.h"

#include "core/base/Text.h"
#include "core/structure/ReadingOrder.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <unordered_map>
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

} // namespace

std::vector<StructureRow> StructureRow::rows(const PDFInspection& inspection,
                                             const PDFEdits& edits) {
    std::unordered_map<std::string_view, std::string_view> labels;
    for (const PDFNode& node : inspection.nodes)
        labels.try_emplace(node.id, node.label);
    const std::vector<ReadingTag> tags = ReadingOrder::tags(inspection, edits);
    std::vector<StructureRow> rows;
    rows.reserve(tags.size());
    for (const ReadingTag& tag : tags) {
        const auto found = labels.find(tag.id);
        const std::string label(found == labels.end() ? std::string_view() : found->second);
        const std::string roleName = name(tag.role);
        std::string title = titleOf(tag, label);
        if (title.empty())
            title = roleName;
        const auto page = tag.page            ? tag.page
                          : tag.marks.empty() ? std::nullopt
                                              : tag.marks[0].page;
        rows.push_back({tag.id, tag.role, tag.depth, page, std::move(title),
                        tag.role + ' ' + roleName + ' ' + label + ' ' + tag.alt + ' ' +
                            tag.actualText + ' ' + tag.text()});
    }
    return rows;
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
