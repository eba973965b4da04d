#include "Pelorin/model/document/DocumentStrings.h"

#include "core/model/PDFInspection.h"

#include <algorithm>
#include <filesystem>

namespace pelorin::DocumentStrings {

namespace {

// The first `limit` items of `items`, each adding its strings through `add`.
template <class Item, class Add>
void addFirst(const std::vector<Item>& items, std::size_t limit, Add add) {
    const auto count = std::min(items.size(), limit);
    for (std::size_t i = 0; i < count; ++i)
        add(items[i]);
}

} // namespace

std::vector<std::string> of(const LocalProject& project) {
    const PDFInspection& inspection = *project.inspection;
    std::vector<std::string> strings{project.filename,
                                     std::filesystem::path(project.filename).stem().string(),
                                     inspection.title, project.edits.title.value_or("")};
    addFirst(inspection.nodes, maximumNodes, [&](const PDFNode& node) {
        strings.insert(strings.end(), {node.label, node.alt, node.actualText});
    });
    addFirst(inspection.forms, maximumFields, [&](const PDFField& field) {
        strings.insert(strings.end(), {field.name, field.label});
    });
    addFirst(inspection.links, maximumLinks,
             [&](const PDFLink& link) { strings.push_back(link.label); });
    return strings;
}

} // namespace pelorin::DocumentStrings
