#include "core/structure/CheckedOutputTags.h"

#include <map>

namespace pelorin::CheckedOutputTags {

std::optional<PDFInspection> asDraft(const PDFInspection& output,
                                     const std::set<std::string, std::less<>>& draft) {
    if (!output.writtenElements)
        return std::nullopt;
    // The repair reports, by draft element, the tag written for it: read the other way round.
    std::map<std::string, std::string, std::less<>> elementOf;
    for (const auto& [element, tag] : *output.writtenElements) {
        if (draft.contains(element) && !elementOf.emplace(tag, element).second)
            return std::nullopt; // two elements written as one tag: neither can be told apart
    }
    for (const PDFNode& node : output.nodes) {
        if (!elementOf.contains(node.id))
            return std::nullopt;
    }
    // Ids no tag has (a child that is not a tag, a header cell elsewhere) stay as they are.
    const auto renamed = [&](const std::string& id) {
        const auto found = elementOf.find(id);
        return found == elementOf.end() ? id : found->second;
    };
    PDFInspection linked = output;
    for (PDFNode& node : linked.nodes) {
        node.id = renamed(node.id);
        if (node.parent)
            node.parent = renamed(*node.parent);
        for (std::string& child : node.children)
            child = renamed(child);
        for (std::string& header : node.headers)
            header = renamed(header);
    }
    if (output.nodeMarks) {
        linked.nodeMarks.emplace();
        for (const auto& [owner, marks] : *output.nodeMarks)
            linked.nodeMarks->emplace(renamed(owner), marks);
    }
    return linked;
}

} // namespace pelorin::CheckedOutputTags
