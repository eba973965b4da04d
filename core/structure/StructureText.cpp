#include "core/structure/StructureText.h"

#include "core/base/Text.h"
#include "core/structure/ChildLists.h"
#include "core/structure/ContentItemQueries.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <ranges>
#include <span>
#include <unordered_map>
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

// The plan with the lookups every step shares, each built once. Elements that share an id count as
// one: each id goes by the position of its first element (its "entry"), and an element's children
// are the elements, in plan order, whose parent names its id. Content texts and tag labels are
// looked up by id, the first wins.
class Draft {
public:
    Draft(const std::vector<StructureItem>& items, const PDFInspection& inspection)
        : plan(items), inspection_(inspection) {
        visitAllContentItems(inspection, [&](const PDFContentItem& item) {
            contentTexts_.try_emplace(item.id, item.text);
        });
        for (const PDFNode& node : inspection.nodes)
            labels_.try_emplace(node.id, node.label);
        std::unordered_map<std::string_view, std::size_t> entries;
        entries.reserve(plan.size());
        entry_.reserve(plan.size());
        for (std::size_t position = 0; position < plan.size(); ++position)
            entry_.push_back(entries.try_emplace(plan[position].id, position).first->second);
        linkChildren(entries);
    }

    // The position of the first element with this element's id.
    std::size_t entry(std::size_t position) const { return entry_[position]; }

    std::span<const std::size_t> children(std::size_t position) const {
        return children_.of(entry(position));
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
    Positions roots;

private:
    // Children grouped by their parent's entry, in plan order; elements whose parent names no
    // element are the roots.
    void linkChildren(const std::unordered_map<std::string_view, std::size_t>& entries) {
        Positions parentEntries(plan.size(), ChildLists::none);
        for (std::size_t position = 0; position < plan.size(); ++position) {
            const auto& parent = plan[position].parent;
            const auto found = parent ? entries.find(*parent) : entries.end();
            if (found == entries.end())
                roots.push_back(position);
            else
                parentEntries[position] = found->second;
        }
        children_ = ChildLists(parentEntries, plan.size());
    }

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
    Positions entry_;
    ChildLists children_;
};

// A value per id, kept at the id's entry position.
template <class T> using ByEntry = std::vector<T>;

// Own texts of every id: the last element with an id gives its text.
ByEntry<std::string> ownTexts(const Draft& draft) {
    ByEntry<std::string> own(draft.plan.size());
    for (std::size_t position = 0; position < draft.plan.size(); ++position)
        own[draft.entry(position)] = draft.ownText(draft.plan[position]);
    return own;
}

// Combined texts of every id, each computed once: an element's text is its own text followed by
// its children's combined texts. A visited mark cuts parent cycles; an element met again while
// its own text is being gathered contributes nothing.
ByEntry<std::string> combinedTexts(const Draft& draft, const ByEntry<std::string>& own) {
    struct Frame {
        std::size_t position;
        std::size_t nextChild = 0;
        std::string joined;
        std::size_t parts = 0;
    };
    ByEntry<std::string> combined(draft.plan.size());
    std::vector<bool> visited(draft.plan.size(), false);
    // Each non-empty part adds at least one character, so parts past this many cannot change the
    // first `combinedLength` characters; they are still gathered for their own entries.
    constexpr std::size_t partsNeeded = combinedLength + 1;
    std::vector<Frame> stack;
    const auto enter = [&](std::size_t position) {
        const std::size_t entry = draft.entry(position);
        if (visited[entry])
            return;
        visited[entry] = true;
        // Children's combined texts are clean already, so only the own text needs cleaning.
        stack.push_back({position, 0, cleaned(own[entry]), 0});
    };
    for (std::size_t start = 0; start < draft.plan.size(); ++start) {
        enter(start);
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const auto children = draft.children(frame.position);
            if (frame.nextChild < children.size()) {
                const std::size_t child = children[frame.nextChild++];
                const std::size_t depth = stack.size();
                enter(child);
                if (stack.size() == depth) {
                    // Already gathered (or on the current path, still empty): take what it has.
                    if (const std::string& part = combined[draft.entry(child)];
                        !part.empty() && frame.parts++ < partsNeeded)
                        appendPart(frame.joined, part);
                }
                continue;
            }
            std::string& stored = combined[draft.entry(frame.position)];
            stored = cutToLength(std::move(frame.joined));
            stack.pop_back();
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

constexpr std::int64_t unreached = -1;

// The first depth reached for an id wins.
ByEntry<std::int64_t> depthsOf(const Draft& draft) {
    ByEntry<std::int64_t> depths(draft.plan.size(), unreached);
    walkFromRoots(draft, [&](std::size_t position, std::int64_t depth) {
        std::int64_t& recorded = depths[draft.entry(position)];
        if (recorded != unreached)
            return false;
        recorded = depth;
        return true;
    });
    return depths;
}

bool isInline(const std::string& role) {
    const auto& roles = StructureText::inlineRoles();
    return std::ranges::find(roles, role) != roles.end();
}

// Whether every descendant of an element has an inline role and none lies more than 49 levels
// below it. Answered per id from the answers of its children, each id worked out once, so a long
// inline chain costs no more than its length; a cycle below an element means descendants at
// every depth, so it is never all inline.
class InlineHeights {
public:
    explicit InlineHeights(const Draft& draft)
        : draft_(draft), heights_(draft.plan.size(), unknown) {}

    bool allInline(std::size_t position) {
        const std::size_t entry = draft_.entry(position);
        if (heights_[entry] == unknown)
            measure(entry);
        return heights_[entry] != tooHigh;
    }

private:
    static constexpr std::int64_t unknown = -1;
    static constexpr std::int64_t measuring = -2;
    static constexpr std::int64_t tooHigh = deepestInlineLevel + 1;

    // Works out the heights of the id and of every id below it not yet measured, depth first;
    // a child still being measured lies on a cycle.
    void measure(std::size_t top) {
        std::vector<std::pair<std::size_t, std::size_t>> stack{{top, 0}}; // entry, next child
        heights_[top] = measuring;
        while (!stack.empty()) {
            auto& [entry, next] = stack.back();
            const auto children = draft_.children(entry);
            if (next < children.size()) {
                const std::size_t child = draft_.entry(children[next++]);
                if (heights_[child] == unknown) {
                    heights_[child] = measuring;
                    stack.emplace_back(child, 0);
                }
                continue;
            }
            heights_[entry] = heightAbove(children);
            stack.pop_back();
        }
    }

    // The levels of inline descendants below an element with these children, or `tooHigh` when
    // a descendant is not inline, lies more than 49 levels below, or lies on a cycle.
    std::int64_t heightAbove(std::span<const std::size_t> children) const {
        std::int64_t height = 0;
        for (const std::size_t child : children) {
            const std::int64_t below = heights_[draft_.entry(child)];
            if (!isInline(draft_.plan[child].role) || below == measuring || below == tooHigh)
                return tooHigh;
            height = std::max(height, below + 1);
        }
        return height;
    }

    const Draft& draft_;
    ByEntry<std::int64_t> heights_;
};

std::vector<StructureText::PreviewRow> previewRows(const Draft& draft,
                                                   const ByEntry<std::string>& own,
                                                   const ByEntry<std::string>& combined) {
    using Kind = StructureText::PreviewRow::Kind;
    std::vector<StructureText::PreviewRow> rows;
    std::vector<bool> seen(draft.plan.size(), false);
    InlineHeights inlineHeights(draft);
    walkFromRoots(draft, [&](std::size_t position, std::int64_t depth) {
        const StructureItem& item = draft.plan[position];
        const std::size_t entry = draft.entry(position);
        if (seen[entry])
            return false;
        seen[entry] = true;
        if (item.role == "Artifact")
            return false;
        const bool hasChildren = !draft.children(position).empty();
        if (hasChildren && !combined[entry].empty() && inlineHeights.allInline(position)) {
            rows.push_back({item.id, item.role, depth, combined[entry], Kind::text});
            return false;
        }
        if (!own[entry].empty())
            rows.push_back({item.id, item.role, depth, own[entry], Kind::text});
        else
            rows.push_back(
                {item.id, item.role, depth, "", hasChildren ? Kind::group : Kind::missing});
        return true;
    });
    return rows;
}

std::string_view textOf(const StructureText::TextMap& texts, const std::string& id) {
    const auto found = texts.find(id);
    return found == texts.end() ? std::string_view() : std::string_view(found->second);
}

// The ids' values as a map, built from the entries in id order so that each one is added at
// the end of the map; `keep` says which entries have a value.
template <class T, class Keep>
std::map<std::string, T, std::less<>> mapByID(const Draft& draft, const Positions& entriesByID,
                                              ByEntry<T>& values, Keep keep) {
    std::map<std::string, T, std::less<>> map;
    for (const std::size_t entry : entriesByID)
        if (keep(values[entry]))
            map.emplace_hint(map.end(), draft.plan[entry].id, std::move(values[entry]));
    return map;
}

} // namespace

const std::vector<std::string>& StructureText::inlineRoles() {
    static const std::vector<std::string> roles{"Span", "Quote", "Code", "Reference", "Link"};
    return roles;
}

StructureText::StructureText(const std::vector<StructureItem>& plan,
                             const PDFInspection& inspection) {
    const Draft draft(plan, inspection);
    ByEntry<std::string> own = ownTexts(draft);
    ByEntry<std::string> combined = combinedTexts(draft, own);
    ByEntry<std::int64_t> depths = depthsOf(draft);
    preview_ = previewRows(draft, own, combined);

    Positions entriesByID;
    for (std::size_t position = 0; position < plan.size(); ++position)
        if (draft.entry(position) == position)
            entriesByID.push_back(position);
    std::ranges::sort(entriesByID, std::less<>(),
                      [&](std::size_t entry) -> const std::string& { return plan[entry].id; });
    const auto always = [](const auto&) { return true; };
    own_ = mapByID(draft, entriesByID, own, always);
    combined_ = mapByID(draft, entriesByID, combined, always);
    depths_ =
        mapByID(draft, entriesByID, depths, [](std::int64_t depth) { return depth != unreached; });
}

std::optional<std::int64_t> StructureText::depth(std::string_view id) const {
    const auto found = depths_.find(id);
    return found == depths_.end() ? std::nullopt : std::optional(found->second);
}

std::string StructureText::label(const StructureItem& item) const {
    if (!item.parent && item.role == "Document")
        return "Whole document";
    return std::string(textOf(combined_, item.id));
}

} // namespace pelorin
