#include "core/structure/ReadingOrder.h"

#include "core/structure/ContentItemQueries.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace pelorin::ReadingOrder {
namespace {

// The known elements before the walk, each distinct id numbered once in order of first appearance:
// the element that gives each number its tag (the last with the id), the numbers of its children
// in reading order and the roots. Ids are looked up only while the table is built; the walk goes
// by number and prepares each tag as it reaches it. Views into the inspection and the draft,
// which outlive it.
template <class Element> struct ElementTable {
    std::unordered_map<std::string_view, std::size_t> numbers;
    std::vector<const Element*> elements;
    std::vector<std::vector<std::size_t>> children;
    std::vector<std::size_t> roots;

    // Children and roots from each element's recorded parent, in list order: an element whose
    // parent is absent or names no known element is a root.
    explicit ElementTable(const std::vector<Element>& list) {
        numbers.reserve(list.size());
        std::vector<std::size_t> listed; // the number of each element of the list
        listed.reserve(list.size());
        for (const Element& element : list) {
            const auto [found, added] = numbers.try_emplace(element.id, elements.size());
            if (added)
                elements.push_back(&element);
            else
                elements[found->second] = &element;
            listed.push_back(found->second);
        }
        children.resize(elements.size());
        for (std::size_t position = 0; position < list.size(); ++position) {
            const auto& parent = list[position].parent;
            if (const auto parentNumber = parent ? number(*parent) : std::nullopt)
                children[*parentNumber].push_back(listed[position]);
            else
                roots.push_back(listed[position]);
        }
    }

    std::optional<std::size_t> number(std::string_view id) const {
        const auto found = numbers.find(id);
        return found == numbers.end() ? std::nullopt : std::optional(found->second);
    }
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
                   {},
                   false};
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

template <class T> void replaceWhenSet(T& field, const std::optional<T>& edit) {
    if (edit)
        field = *edit;
}

ReadingTag nodeTag(const PDFNode& node, const NodeEdit* edit, const PDFInspection& inspection) {
    ReadingTag tag{node.id,    node.effectiveRole, node.parent,     0,
                   node.page,  node.alt,           node.actualText, node.language,
                   node.scope, node.rowSpan,       node.colSpan,    node.headers,
                   {},         edit != nullptr};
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

// Depth first, in pre-order, each id at most once: `tagOf(element)` prepares the tag of each
// element reached.
template <class Element, class TagOf>
std::vector<ReadingTag> walk(const ElementTable<Element>& table, TagOf tagOf) {
    std::vector<std::pair<std::size_t, std::int64_t>> stack;
    for (const std::size_t root : std::views::reverse(table.roots))
        stack.emplace_back(root, 0);
    std::vector<bool> visited(table.elements.size(), false);
    std::vector<ReadingTag> result;
    result.reserve(table.elements.size());
    while (!stack.empty()) {
        const auto [number, depth] = stack.back();
        stack.pop_back();
        if (visited[number])
            continue;
        visited[number] = true;
        result.push_back(tagOf(*table.elements[number]));
        result.back().depth = depth;
        for (const std::size_t child : std::views::reverse(table.children[number]))
            stack.emplace_back(child, depth + 1);
    }
    return result;
}

std::vector<ReadingTag> planTags(const std::vector<StructureItem>& plan,
                                 const PDFInspection& inspection) {
    std::unordered_map<std::string_view, const PDFContentItem*> content;
    visitAllContentItems(inspection,
                         [&](const PDFContentItem& item) { content.try_emplace(item.id, &item); });
    std::unordered_map<std::string_view, const PDFNode*> nodes;
    for (const PDFNode& node : inspection.nodes)
        nodes.try_emplace(node.id, &node);
    return walk(ElementTable(plan), [&](const StructureItem& item) {
        return planTag(item, inspection, content, nodes);
    });
}

// The last edit of each element, the one the walk applies; with `among`, only of those elements.
std::unordered_map<std::string_view, const NodeEdit*>
lastNodeEdits(const PDFEdits& edits, const std::unordered_set<std::string_view>* among = nullptr) {
    std::unordered_map<std::string_view, const NodeEdit*> nodeEdits;
    for (const NodeEdit& edit : edits.nodes)
        if (!among || among->contains(edit.id))
            nodeEdits.insert_or_assign(edit.id, &edit);
    return nodeEdits;
}

std::vector<ReadingTag> nodeTags(const PDFInspection& inspection, const PDFEdits& edits) {
    const std::unordered_map<std::string_view, const NodeEdit*> nodeEdits = lastNodeEdits(edits);
    ElementTable table(inspection.nodes);
    for (const OrderEdit& order : edits.orders) {
        const auto parent = table.number(order.id);
        if (!parent)
            continue;
        std::vector<std::size_t>& children = table.children[*parent];
        children.clear();
        for (const std::string& child : order.children)
            if (const auto number = table.number(child))
                children.push_back(*number);
    }
    return walk(table, [&](const PDFNode& node) {
        const auto edit = nodeEdits.find(node.id);
        return nodeTag(node, edit == nodeEdits.end() ? nullptr : edit->second, inspection);
    });
}

} // namespace

std::vector<ReadingTag> tags(const PDFInspection& inspection, const PDFEdits& edits) {
    return edits.structure ? planTags(*edits.structure, inspection) : nodeTags(inspection, edits);
}

std::optional<std::vector<std::size_t>> retag(std::vector<ReadingTag>& tags,
                                              const PDFInspection& inspection,
                                              const PDFEdits& before, const PDFEdits& after) {
    if (before.structure || after.structure || before.orders != after.orders)
        return std::nullopt;
    // The two drafts share every element edit but those of the few chunks an edit copied: only
    // the elements named there can have another last edit.
    std::unordered_set<std::string_view> named;
    after.nodes.forEachUnshared(before.nodes, [&](const NodeEdit& edit) { named.insert(edit.id); });
    const auto was = lastNodeEdits(before, &named);
    const auto now = lastNodeEdits(after, &named);
    std::unordered_set<std::string_view> changed;
    for (const auto& [id, edit] : now) {
        const auto found = was.find(id);
        if (found == was.end() || (found->second != edit && !(*found->second == *edit)))
            changed.insert(id);
    }
    for (const auto& [id, edit] : was)
        if (!now.contains(id))
            changed.insert(id);
    std::vector<std::size_t> positions;
    if (changed.empty())
        return positions;
    // The node that gives each changed id its tag: the last with the id, as in the walk.
    std::unordered_map<std::string_view, const PDFNode*> nodes;
    for (const PDFNode& node : inspection.nodes)
        if (changed.contains(node.id))
            nodes.insert_or_assign(node.id, &node);
    for (std::size_t position = 0; position < tags.size(); ++position) {
        const auto node = nodes.find(tags[position].id);
        if (node == nodes.end())
            continue;
        const auto edit = now.find(node->first);
        ReadingTag tag =
            nodeTag(*node->second, edit == now.end() ? nullptr : edit->second, inspection);
        tag.depth = tags[position].depth;
        tags[position] = std::move(tag);
        positions.push_back(position);
    }
    return positions;
}

} // namespace pelorin::ReadingOrder
