#include "core/structure/StructureText.h"

#include "core/base/Text.h"
#include "core/structure/ContentItemQueries.h"
#include "core/structure/PlanIndex.h"

#include <algorithm>
#include <cstddef>
#include <ranges>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace pelorin {
namespace {

constexpr std::int64_t deepestLevel = 99;       // for depths and preview rows
constexpr std::int64_t deepestInlineLevel = 49; // below the element tested
constexpr std::size_t combinedLength = 600;     // user-perceived characters

using Positions = std::vector<std::size_t>;

// One space between the texts, then no leading, trailing or repeated white space.
std::string cleaned(const std::string& joined) {
    return Text::collapse(joined);
}

// A text of at most `combinedLength` bytes has at most that many characters.
std::string cutToLength(std::string text) {
    return text.size() <= combinedLength ? std::move(text)
                                         : Text::graphemePrefix(text, combinedLength);
}

void appendPart(std::string& joined, std::string_view part) {
    if (!joined.empty())
        joined += ' ';
    joined += part;
}

// The plan with the lookups every step shares: content texts and tag labels by id (the first
// wins), children per element id in plan order, and the roots.
class Draft {
public:
    Draft(const std::vector<StructureItem>& items, const PDFInspection& inspection)
        : plan(items), index(items), inspection_(inspection) {
        visitAllContentItems(inspection, [&](const PDFContentItem& item) {
            contentTexts_.try_emplace(item.id, item.text);
        });
        for (const PDFNode& node : inspection.nodes)
            labels_.try_emplace(node.id, node.label);
        for (std::size_t position = 0; position < plan.size(); ++position) {
            const auto& parent = plan[position].parent;
            if (!parent || !index.position(*parent))
                roots.push_back(position);
        }
    }

    const Positions& children(std::size_t position) const {
        return index.childrenOf(plan[position].id);
    }

    std::string ownText(const StructureItem& item) const {
        for (const auto& replacement : {item.actualText, item.alt})
            if (replacement && !replacement->empty())
                return *replacement;
        std::string joined;
        for (const std::string& id : item.content)
            if (const auto text = contentTexts_.find(id); text != contentTexts_.end())
                appendPart(joined, text->second);
        appendMarkTexts(item.id, joined);
        if (item.merges)
            for (const std::string& merged : *item.merges)
                appendMarkTexts(merged, joined);
        std::string own = cleaned(joined);
        if (!own.empty())
            return own;
        const auto label = labels_.find(item.id);
        return label == labels_.end() ? std::string() : std::string(label->second);
    }

    const std::vector<StructureItem>& plan;
    const PlanIndex index;
    Positions roots;

private:
    void appendMarkTexts(const std::string& id, std::string& joined) const {
        if (!inspection_.nodeMarks)
            return;
        const auto marks = inspection_.nodeMarks->find(id);
        if (marks == inspection_.nodeMarks->end())
            return;
        for (const PDFMark& mark : marks->second)
            if (mark.kind != "annotation")
                appendPart(joined, mark.text);
    }

    const PDFInspection& inspection_;
    std::unordered_map<std::string_view, std::string_view> contentTexts_;
    std::unordered_map<std::string_view, std::string_view> labels_;
};

// Combined texts of every element, each computed once: an element's text is its own text followed
// by its children's combined texts. A visited set cuts parent cycles; an element met again while
// its own text is being gathered contributes nothing.
StructureText::TextMap combinedTexts(const Draft& draft, const StructureText::TextMap& own) {
    struct Frame {
        std::size_t position;
        std::size_t nextChild = 0;
        std::string joined;
        std::size_t parts = 0;
    };
    StructureText::TextMap combined;
    std::unordered_set<std::string_view> visited;
    // Each non-empty part adds at least one character, so parts past this many cannot change the
    // first `combinedLength` characters; they are still gathered for their own entries.
    constexpr std::size_t partsNeeded = combinedLength + 1;
    std::vector<Frame> stack;
    const auto enter = [&](std::size_t position) {
        const std::string& id = draft.plan[position].id;
        if (combined.contains(id) || !visited.insert(id).second)
            return;
        // Children's combined texts are clean already, so only the own text needs cleaning.
        const auto ownText = own.find(id);
        stack.push_back({position, 0, ownText == own.end() ? "" : cleaned(ownText->second), 0});
    };
    const auto contribution = [&](std::size_t position) -> std::string_view {
        const auto found = combined.find(draft.plan[position].id);
        return found == combined.end() ? std::string_view() : std::string_view(found->second);
    };
    for (std::size_t start = 0; start < draft.plan.size(); ++start) {
        enter(start);
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const Positions& children = draft.children(frame.position);
            if (frame.nextChild < children.size()) {
                const std::size_t child = children[frame.nextChild++];
                const std::size_t depth = stack.size();
                enter(child);
                if (stack.size() == depth) {
                    // Already gathered (or on the current path): take what it has.
                    if (const auto part = contribution(child);
                        !part.empty() && frame.parts++ < partsNeeded)
                        appendPart(frame.joined, part);
                }
                continue;
            }
            std::string text = cutToLength(std::move(frame.joined));
            const std::size_t position = frame.position;
            stack.pop_back();
            const auto& stored =
                combined.insert_or_assign(draft.plan[position].id, std::move(text)).first->second;
            if (!stack.empty() && !stored.empty() && stack.back().parts++ < partsNeeded)
                appendPart(stack.back().joined, stored);
        }
    }
    return combined;
}

// Calls `visit(position, depth)` for each element reached from the roots within 99 levels, depth
// first in pre-order, as a recursive walk would; the element's children follow when `visit`
// returns true.
template <class Visit> void walkFromRoots(const Draft& draft, Visit visit) {
    std::vector<std::pair<std::size_t, std::int64_t>> stack;
    for (const std::size_t root : std::views::reverse(draft.roots))
        stack.emplace_back(root, 0);
    while (!stack.empty()) {
        const auto [position, depth] = stack.back();
        stack.pop_back();
        if (depth > deepestLevel || !visit(position, depth))
            continue;
        for (const std::size_t child : std::views::reverse(draft.children(position)))
            stack.emplace_back(child, depth + 1);
    }
}

// The first depth recorded for an id wins.
StructureText::DepthMap depthsOf(const Draft& draft) {
    StructureText::DepthMap depths;
    walkFromRoots(draft, [&](std::size_t position, std::int64_t depth) {
        return depths.try_emplace(draft.plan[position].id, depth).second;
    });
    return depths;
}

bool isInline(const std::string& role) {
    const auto& roles = StructureText::inlineRoles();
    return std::ranges::find(roles, role) != roles.end();
}

// True when every descendant has an inline role and none lies more than 49 levels below the
// element. Walked level by level, each element once per level, so shared child lists of repeated
// ids cannot multiply the work.
bool allInline(const Draft& draft, std::size_t position) {
    std::unordered_set<std::size_t> level{position};
    for (std::int64_t below = 0; !level.empty(); ++below) {
        if (below > deepestInlineLevel)
            return false;
        std::unordered_set<std::size_t> next;
        for (const std::size_t element : level)
            for (const std::size_t child : draft.children(element)) {
                if (!isInline(draft.plan[child].role))
                    return false;
                next.insert(child);
            }
        level = std::move(next);
    }
    return true;
}

std::string_view entry(const StructureText::TextMap& texts, const std::string& id) {
    const auto found = texts.find(id);
    return found == texts.end() ? std::string_view() : std::string_view(found->second);
}

std::vector<StructureText::PreviewRow> previewRows(const Draft& draft,
                                                   const StructureText::TextMap& own,
                                                   const StructureText::TextMap& combined) {
    using Kind = StructureText::PreviewRow::Kind;
    std::vector<StructureText::PreviewRow> rows;
    std::unordered_set<std::string_view> seen;
    walkFromRoots(draft, [&](std::size_t position, std::int64_t depth) {
        const StructureItem& item = draft.plan[position];
        if (!seen.insert(item.id).second || item.role == "Artifact")
            return false;
        const Positions& kids = draft.children(position);
        const std::string_view ownText = entry(own, item.id);
        const std::string_view combinedText = entry(combined, item.id);
        if (!kids.empty() && !combinedText.empty() && allInline(draft, position)) {
            rows.push_back({item.id, item.role, depth, std::string(combinedText), Kind::text});
            return false;
        }
        if (!ownText.empty())
            rows.push_back({item.id, item.role, depth, std::string(ownText), Kind::text});
        else
            rows.push_back(
                {item.id, item.role, depth, "", kids.empty() ? Kind::missing : Kind::group});
        return true;
    });
    return rows;
}

} // namespace

const std::vector<std::string>& StructureText::inlineRoles() {
    static const std::vector<std::string> roles{"Span", "Quote", "Code", "Reference", "Link"};
    return roles;
}

StructureText::StructureText(const std::vector<StructureItem>& plan,
                             const PDFInspection& inspection) {
    const Draft draft(plan, inspection);
    for (const StructureItem& item : plan)
        own_.insert_or_assign(item.id, draft.ownText(item));
    combined_ = combinedTexts(draft, own_);
    depths_ = depthsOf(draft);
    preview_ = previewRows(draft, own_, combined_);
}

std::optional<std::int64_t> StructureText::depth(std::string_view id) const {
    const auto found = depths_.find(id);
    return found == depths_.end() ? std::nullopt : std::optional(found->second);
}

std::string StructureText::label(const StructureItem& item) const {
    if (!item.parent && item.role == "Document")
        return "Whole document";
    return std::string(entry(combined_, item.id));
}

} // namespace pelorin
