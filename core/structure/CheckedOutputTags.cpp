#include "core/structure/CheckedOutputTags.h"

#include <map>

namespace pelorin::CheckedOutputTags {

namespace {

// Draft elements are named by object numbers or plan ids, neither of which starts with a word
// followed by a space.
constexpr std::string_view unlinkedPrefix = "unlinked ";

} // namespace

bool isUnlinked(std::string_view id) {
    return id.starts_with(unlinkedPrefix);
}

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
    for (const PDFNode& node : output.nodes)
        elementOf.try_emplace(node.id, std::string(unlinkedPrefix) + node.id);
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
