#include "engine/repair/ContentMarker.h"

#include "core/base/LocalError.h"
#include "core/pdf/ContentTokenizer.h"
#include "engine/inspect/ObjectValues.h"

#include <algorithm>
#include <set>

namespace pelorin::engine {

namespace {

const std::string overlapping =
    "Two parts of the new tag structure hold page content that cannot be marked separately.";

struct Op {
    std::string name;
    std::size_t start = 0;
    std::size_t end = 0;
};

// A text object or a marked-content sequence: operators strictly between `open` and `close`
// lie inside it.
struct Group {
    std::size_t open = 0;
    std::size_t close = 0;
};

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    return std::ranges::any_of(names, [&](const char* candidate) { return name == candidate; });
}

std::vector<Group> groupsOf(const std::vector<Op>& ops) {
    std::vector<Group> groups;
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const auto& name = ops[i].name;
        if (isOneOf(name, {"BT", "BDC", "BMC"})) {
            open.push_back(groups.size());
            groups.push_back({i, ops.size()});
        } else if (isOneOf(name, {"ET", "EMC"}) && !open.empty()) {
            groups[open.back()].close = i;
            open.pop_back();
        }
    }
    return groups;
}

bool inside(const Group& group, std::size_t i) {
    return group.open < i && i < group.close;
}

// Widens [first, last] until every group holding one end holds the other.
void nest(const std::vector<Group>& groups, std::size_t& first, std::size_t& last) {
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& group : groups) {
            if (inside(group, first) != inside(group, last)) {
                first = std::min(first, inside(group, first) ? group.open : first);
                last = std::max(last, inside(group, last) ? group.close : last);
                changed = true;
            }
        }
    }
}

bool paints(const std::string& name) {
    return isOneOf(name, {"Tj", "TJ", "'", "\"", "Do", "EI", "sh", "S", "s", "f", "F", "f*", "B",
                          "B*", "b", "b*"});
}

bool buildsPath(const std::string& name) {
    return isOneOf(name, {"m", "l", "c", "v", "y", "h", "re", "W", "W*"});
}

// The artifact range of an unmarked painting operator: a path with its construction, an inline
// image from its BI.
std::size_t artifactStart(const std::vector<Op>& ops, std::size_t i) {
    if (ops[i].name == "EI") {
        return i >= 2 ? i - 2 : i;
    }
    std::size_t first = i;
    if (!isOneOf(ops[i].name, {"Tj", "TJ", "'", "\"", "Do", "sh"})) {
        while (first > 0 && buildsPath(ops[first - 1].name)) {
            --first;
        }
    }
    return first;
}

std::string opening(const ContentMarker::Range& range) {
    if (!range.mcid) {
        return "/Artifact BMC\n";
    }
    return ObjectValues::newName(range.role).unparse() + " <</MCID " + std::to_string(*range.mcid) +
           ">> BDC\n";
}

} // namespace

std::string ContentMarker::mark(const std::string& content, std::vector<Range> ranges) {
    std::vector<Op> ops;
    ContentTokenizer::forEachOperator(content, [&](const ParsedOperator& op) {
        ops.push_back({op.name, op.start, op.end});
    });
    const auto groups = groupsOf(ops);
    for (auto& range : ranges) {
        range.last = std::min(range.last, ops.empty() ? 0 : ops.size() - 1);
        nest(groups, range.first, range.last);
    }
    std::vector<bool> covered(ops.size(), false);
    for (const auto& range : ranges) {
        for (auto i = range.first; i <= range.last && i < ops.size(); ++i) {
            if (covered[i]) {
                throw LocalError(overlapping);
            }
            covered[i] = true;
        }
    }
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (covered[i] || !paints(ops[i].name)) {
            continue;
        }
        Range artifact{artifactStart(ops, i), i, "", std::nullopt};
        nest(groups, artifact.first, artifact.last);
        bool free = true;
        for (auto j = artifact.first; j <= artifact.last; ++j) {
            free = free && !covered[j];
        }
        if (!free) {
            throw LocalError(overlapping);
        }
        for (auto j = artifact.first; j <= artifact.last; ++j) {
            covered[j] = true;
        }
        ranges.push_back(artifact);
    }
    std::ranges::sort(ranges, {}, &Range::first);

    std::string marked;
    std::size_t copied = 0;
    for (const auto& range : ranges) {
        if (range.first >= ops.size()) {
            continue;
        }
        const auto begin = ops[range.first].start;
        const auto end = ops[range.last].end;
        marked.append(content, copied, begin - copied);
        marked += opening(range);
        marked.append(content, begin, end - begin);
        marked += "\nEMC\n";
        copied = end;
    }
    marked.append(content, copied);
    return marked;
}

} // namespace pelorin::engine
