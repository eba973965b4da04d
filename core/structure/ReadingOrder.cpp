#include "core/structure/ReadingOrder.h"

#include "core/structure/ContentItemQueries.h"

#include <cstdint>
#include <ranges>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace pelorin::ReadingOrder {
namespace {

// The known elements before the walk: each id's prepared tag, its children in reading order and
// the roots. Views into the inspection and the draft, which outlive it.
struct ElementTable {
    std::unordered_map<std::string_view, ReadingTag> tags;
    std::unordered_map<std::string_view, std::vector<std::string_view>> children;
    std::vector<std::string_view> roots;

    bool knows(std::string_view id) const { return tags.contains(id); }
    bool knowsParent(const std::optional<std::string>& id) const { return id && knows(*id); }
};

void appendNodeMarks(const PDFInspection& inspection, const std::string& id,
                     std::vector<PDFMark>& marks) {
    if (!inspection.nodeMarks)
        return;
    const auto found = inspection.nodeMarks->find(id);
    if (found != inspection.nodeMarks->end())
        marks.insert(marks.end(), found->second.begin(), found->second.end());
}

PDFMark markOf(const PDFContentItem& item) {
    return {item.page, item.kind, item.text, item.bounds, std::nullopt};
}

std::optional<std::int64_t> firstMarkPage(const std::vector<PDFMark>& marks) {
    return marks.empty() ? std::nullopt : marks.front().page;
}

// Children and roots from each element's recorded parent, in list order: an element whose parent
// is absent or names no known element is a root.
template <class Element>
void linkParents(const std::vector<Element>& elements, ElementTable& table) {
    for (const Element& element : elements) {
        if (table.knowsParent(element.parent))
            table.children[*element.parent].push_back(element.id);
        else
            table.roots.push_back(element.id);
    }
}

ReadingTag planTag(const StructureItem& item, const PDFInspection& inspection,
                   const std::unordered_map<std::string_view, const PDFContentItem*>& content,
                   const std::unordered_map<std::string_view, const PDFNode*>& nodes) {
    ReadingTag tag{item.id,
                   item.role,
                   item.parent,
                   0,
                   std::nullopt,
                   item.alt.value_or(""),
                   item.actualText.value_or(""),
                   item.language.value_or(""),
                   item.scope.value_or(""),
                   item.rowSpan.value_or(1),
                   item.colSpan.value_or(1),
                   item.headers.value_or(std::vector<std::string>{}),
                   {}};
    appendNodeMarks(inspection, item.id, tag.marks);
    if (item.merges)
        for (const std::string& merged : *item.merges)
            appendNodeMarks(inspection, merged, tag.marks);
    for (const std::string& id : item.content)
        if (const auto found = content.find(id); found != content.end())
            tag.marks.push_back(markOf(*found->second));
    const auto node = nodes.find(item.id);
    tag.page =
        node != nodes.end() && node->second->page ? node->second->page : firstMarkPage(tag.marks);
    return tag;
}

ElementTable planTable(const std::vector<StructureItem>& plan, const PDFInspection& inspection) {
    std::unordered_map<std::string_view, const PDFContentItem*> content;
    visitAllContentItems(inspection,
                         [&](const PDFContentItem& item) { content.try_emplace(item.id, &item); });
    std::unordered_map<std::string_view, const PDFNode*> nodes;
    for (const PDFNode& node : inspection.nodes)
        nodes.try_emplace(node.id, &node);
    ElementTable table;
    table.tags.reserve(plan.size());
    for (const StructureItem& item : plan)
        table.tags.insert_or_assign(item.id, planTag(item, inspection, content, nodes));
    linkParents(plan, table);
    return table;
}

template <class T> void replaceWhenSet(T& field, const std::optional<T>& edit) {
    if (edit)
        field = *edit;
}

ReadingTag nodeTag(const PDFNode& node, const NodeEdit* edit, const PDFInspection& inspection) {
    ReadingTag tag{node.id,    node.effectiveRole, node.parent,     0,
                   node.page,  node.alt,           node.actualText, node.language,
                   node.scope, node.rowSpan,       node.colSpan,    node.headers,
                   {}};
    if (edit) {
        replaceWhenSet(tag.role, edit->role);
        replaceWhenSet(tag.alt, edit->alt);
        replaceWhenSet(tag.actualText, edit->actualText);
        replaceWhenSet(tag.language, edit->language);
        replaceWhenSet(tag.scope, edit->scope);
        replaceWhenSet(tag.rowSpan, edit->rowSpan);
        replaceWhenSet(tag.colSpan, edit->colSpan);
        replaceWhenSet(tag.headers, edit->headers);
    }
    appendNodeMarks(inspection, node.id, tag.marks);
    if (!tag.page)
        tag.page = firstMarkPage(tag.marks);
    return tag;
}

ElementTable nodeTable(const PDFInspection& inspection, const PDFEdits& edits) {
    std::unordered_map<std::string_view, const NodeEdit*> nodeEdits;
    for (const NodeEdit& edit : edits.nodes)
        nodeEdits.insert_or_assign(edit.id, &edit);
    ElementTable table;
    table.tags.reserve(inspection.nodes.size());
    for (const PDFNode& node : inspection.nodes) {
        const auto edit = nodeEdits.find(node.id);
        table.tags.insert_or_assign(
            node.id, nodeTag(node, edit == nodeEdits.end() ? nullptr : edit->second, inspection));
    }
    linkParents(inspection.nodes, table);
    for (const OrderEdit& order : edits.orders) {
        if (!table.knows(order.id))
            continue;
        std::vector<std::string_view>& children = table.children[order.id];
        children.clear();
        for (const std::string& child : order.children)
            if (table.knows(child))
                children.push_back(child);
    }
    return table;
}

// Depth first, in pre-order, each id at most once, so each prepared tag is moved out once.
std::vector<ReadingTag> walk(ElementTable table) {
    std::vector<std::pair<std::string_view, std::int64_t>> stack;
    for (const std::string_view root : std::views::reverse(table.roots))
        stack.emplace_back(root, 0);
    std::unordered_set<std::string_view> visited;
    std::vector<ReadingTag> result;
    result.reserve(table.tags.size());
    while (!stack.empty()) {
        const auto [id, depth] = stack.back();
        stack.pop_back();
        if (!visited.insert(id).second)
            continue;
        ReadingTag& tag = result.emplace_back(std::move(table.tags.at(id)));
        tag.depth = depth;
        if (const auto children = table.children.find(id); children != table.children.end())
            for (const std::string_view child : std::views::reverse(children->second))
                stack.emplace_back(child, depth + 1);
    }
    return result;
}

} // namespace

std::vector<ReadingTag> tags(const PDFInspection& inspection, const PDFEdits& edits) {
    return walk(edits.structure ? planTable(*edits.structure, inspection)
                                : nodeTable(inspection, edits));
}

} // namespace pelorin::ReadingOrder
