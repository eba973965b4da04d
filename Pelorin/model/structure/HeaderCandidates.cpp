#include "Pelorin/model/structure/HeaderCandidates.h"

#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

namespace pelorin {

namespace {

using NodeIndex = std::unordered_map<std::string, const PDFNode*>;

NodeIndex indexById(const std::vector<PDFNode>& nodes) {
    NodeIndex index;
    for (const PDFNode& node : nodes)
        index.emplace(node.id, &node);
    return index;
}

// The id of the nearest "Table" at or above `start`, or nothing when the walk breaks off.
std::optional<std::string> tableOf(const PDFNode& start, const NodeIndex& index) {
    std::set<std::string> seen;
    const PDFNode* current = &start;
    while (current->effectiveRole != "Table") {
        if (!seen.insert(current->id).second || !current->parent)
            return std::nullopt;
        const auto parent = index.find(*current->parent);
        if (parent == index.end())
            return std::nullopt;
        current = parent->second;
    }
    return current->id;
}

// The first edit of each node in the draft, looked up once per node rather than by scanning the
// draft's edits for every node.
using EditIndex = std::unordered_map<std::string_view, const NodeEdit*>;

EditIndex firstEdits(const PDFEdits& draft) {
    EditIndex index;
    for (const NodeEdit& edit : draft.nodes)
        index.try_emplace(edit.id, &edit);
    return index;
}

// The role the draft gives the node: the role its first edit sets, else its own.
const std::string& draftRole(const PDFNode& node, const EditIndex& edits) {
    const auto found = edits.find(node.id);
    return found != edits.end() && found->second->role ? *found->second->role : node.role;
}

} // namespace

std::vector<PDFNode> headerCandidates(const PDFInspection& inspection, const PDFEdits& draft,
                                      const std::string& selectedId) {
    const NodeIndex index = indexById(inspection.nodes);
    const auto selected = index.find(selectedId);
    if (selected == index.end())
        return {};
    const auto table = tableOf(*selected->second, index);
    if (!table)
        return {};
    const EditIndex edits = firstEdits(draft);
    std::vector<PDFNode> candidates;
    for (const PDFNode& node : inspection.nodes) {
        if (node.id != selectedId && draftRole(node, edits) == "TH" &&
            tableOf(node, index) == table)
            candidates.push_back(node);
    }
    return candidates;
}

} // namespace pelorin
