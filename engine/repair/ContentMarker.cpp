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
// lie inside it. Groups nest: `parent` is the group that holds this one (none: -1).
struct Group {
    std::size_t open = 0;
    std::size_t close = 0;
    int parent = -1;
    std::size_t depth = 0;
};

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    return std::ranges::any_of(names, [&](const char* candidate) { return name == candidate; });
}

// The groups of a content stream, and for each operator the innermost group it lies inside.
class Groups {
public:
    explicit Groups(const std::vector<Op>& ops) : enclosing_(ops.size(), -1) {
        std::vector<int> open;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const auto& name = ops[i].name;
            if (isOneOf(name, {"ET", "EMC"}) && !open.empty()) {
                groups_[static_cast<std::size_t>(open.back())].close = i;
                open.pop_back();
            }
            enclosing_[i] = open.empty() ? -1 : open.back();
            if (isOneOf(name, {"BT", "BDC", "BMC"})) {
                const int parent = enclosing_[i];
                const auto depth =
                    parent < 0 ? 0 : groups_[static_cast<std::size_t>(parent)].depth + 1;
                open.push_back(static_cast<int>(groups_.size()));
                groups_.push_back({i, ops.size(), parent, depth});
            }
        }
    }

    // Widens [first, last] until every group holding one end holds the other: each step moves an
    // end to the edge of the outermost group that holds it alone.
    void nest(std::size_t& first, std::size_t& last) const {
        for (;;) {
            int a = enclosingOf(first);
            int b = enclosingOf(last);
            int belowA = -1;
            int belowB = -1;
            while (a != b) {
                if (depthOf(a) >= depthOf(b)) {
                    belowA = a;
                    a = groups_[static_cast<std::size_t>(a)].parent;
                } else {
                    belowB = b;
                    b = groups_[static_cast<std::size_t>(b)].parent;
                }
            }
            if (belowA < 0 && belowB < 0) {
                // A group left open ends with the stream.
                last = std::min(last, enclosing_.empty() ? 0 : enclosing_.size() - 1);
                return;
            }
            if (belowA >= 0) {
                first = groups_[static_cast<std::size_t>(belowA)].open;
            }
            if (belowB >= 0) {
                last = groups_[static_cast<std::size_t>(belowB)].close;
            }
        }
    }

private:
    int enclosingOf(std::size_t i) const { return i < enclosing_.size() ? enclosing_[i] : -1; }

    // Groups deeper in the nesting count higher; outside every group is lowest.
    std::int64_t depthOf(int group) const {
        return group < 0
                   ? -1
                   : static_cast<std::int64_t>(groups_[static_cast<std::size_t>(group)].depth);
    }

    std::vector<Group> groups_;
    std::vector<int> enclosing_;
};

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
    const Groups groups(ops);
    for (auto& range : ranges) {
        range.last = std::min(range.last, ops.empty() ? 0 : ops.size() - 1);
        groups.nest(range.first, range.last);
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
        groups.nest(artifact.first, artifact.last);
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
        if (range.first >= ops.size() || range.keep) {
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
