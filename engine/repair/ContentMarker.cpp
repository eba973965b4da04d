#include "engine/repair/ContentMarker.h"

#include "core/base/LocalError.h"
#include "core/pdf/ContentTokenizer.h"
#include "engine/inspect/ObjectValues.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace pelorin::engine {

namespace {

const std::string overlapping =
    "Two parts of the new tag structure hold page content that cannot be marked separately.";

constexpr int unclaimed = -3;

struct Op {
    std::string name;
    std::size_t start = 0;
    std::size_t end = 0;
    bool dropped = false; // left out of the rewritten content
};

// A run of operators that one marked-content sequence wraps.
struct Piece {
    std::size_t first = 0;
    std::size_t last = 0;
    int owner = ContentMarker::artifact;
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

// Which operators open or close a group. Marked-content sequences all count: the sequences
// written around them must balance with them. A text object counts only when it nests with the
// sequences, that is, when the same sequence is the innermost open one at its BT and at its ET:
// some producers open a sequence (a /Span with /ActualText around a drawn logo) inside a text
// object and close it after the ET, or open it before a BT and close it inside the text object.
// Taken as groups, such a text object would pair an EMC with its BT and misplace the new marks.
std::vector<bool> groupingOperators(const std::vector<Op>& ops) {
    std::vector<bool> grouping(ops.size(), false);
    std::vector<std::size_t> sequences; // the BDC or BMC of each open sequence
    struct Text {
        std::size_t begin = 0;
        std::optional<std::size_t> sequence; // the innermost open sequence at its BT
    };
    std::vector<Text> texts;
    const auto innermost = [&]() -> std::optional<std::size_t> {
        return sequences.empty() ? std::nullopt : std::optional(sequences.back());
    };
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].dropped) {
            continue;
        }
        const auto& name = ops[i].name;
        if (isOneOf(name, {"BDC", "BMC"})) {
            grouping[i] = true;
            sequences.push_back(i);
        } else if (name == "EMC" && !sequences.empty()) {
            grouping[i] = true;
            sequences.pop_back();
        } else if (name == "BT") {
            texts.push_back({i, innermost()});
        } else if (name == "ET" && !texts.empty()) {
            if (texts.back().sequence == innermost()) {
                grouping[texts.back().begin] = grouping[i] = true;
            }
            texts.pop_back();
        }
    }
    // A text object left open ends with the stream.
    for (const auto& text : texts) {
        grouping[text.begin] = text.sequence == innermost();
    }
    return grouping;
}

// The groups of a content stream, and for each operator the innermost group it lies inside (the
// operators that open and close a group lie in the group around it).
class Groups {
public:
    explicit Groups(const std::vector<Op>& ops)
        : enclosing_(ops.size(), -1), opens_(ops.size(), -1), closes_(ops.size(), -1) {
        static const std::string none;
        const auto grouping = groupingOperators(ops);
        std::vector<int> open;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const auto& name = grouping[i] ? ops[i].name : none;
            if (isOneOf(name, {"ET", "EMC"}) && !open.empty()) {
                closes_[i] = open.back();
                groups_[static_cast<std::size_t>(open.back())].close = i;
                open.pop_back();
            }
            enclosing_[i] = open.empty() ? -1 : open.back();
            if (isOneOf(name, {"BT", "BDC", "BMC"})) {
                const int parent = enclosing_[i];
                const auto depth =
                    parent < 0 ? 0 : groups_[static_cast<std::size_t>(parent)].depth + 1;
                opens_[i] = static_cast<int>(groups_.size());
                open.push_back(opens_[i]);
                groups_.push_back({i, ops.size(), parent, depth});
            }
        }
    }

    // Widens [first, last] until every group holding one end holds the other: each step moves an
    // end to the edge of the outermost group that holds it alone.
    void nest(std::size_t& first, std::size_t& last) const {
        for (;;) {
            const auto [alone, lastAlone] = cut(first, last);
            if (alone < 0 && lastAlone < 0) {
                // A group left open ends with the stream.
                last = std::min(last, enclosing_.empty() ? 0 : enclosing_.size() - 1);
                return;
            }
            if (alone >= 0) {
                first = group(alone).open;
            }
            if (lastAlone >= 0) {
                last = group(lastAlone).close;
            }
        }
    }

    // The parts of [first, last] that each lie within one group, so that each can be marked
    // without cutting through one: the range is cut at every operator that closes a group opened
    // before `first` or opens a group that closes after `last`.
    std::vector<std::pair<std::size_t, std::size_t>> split(std::size_t first,
                                                           std::size_t last) const {
        std::vector<std::pair<std::size_t, std::size_t>> parts;
        auto start = first;
        for (auto i = first; i <= last; ++i) {
            const int closed = i < closes_.size() ? closes_[i] : -1;
            const int opened = i < opens_.size() ? opens_[i] : -1;
            if ((closed >= 0 && group(closed).open < first) ||
                (opened >= 0 && group(opened).close > last)) {
                if (start < i) {
                    parts.emplace_back(start, i - 1);
                }
                start = i + 1;
            }
        }
        if (start <= last) {
            parts.emplace_back(start, last);
        }
        return parts;
    }

private:
    const Group& group(int index) const { return groups_[static_cast<std::size_t>(index)]; }

    int enclosingOf(std::size_t i) const { return i < enclosing_.size() ? enclosing_[i] : -1; }

    // Groups deeper in the nesting count higher; outside every group is lowest.
    std::int64_t depthOf(int index) const {
        return index < 0 ? -1 : static_cast<std::int64_t>(group(index).depth);
    }

    // The outermost group that holds `first` but not `last`, and the one that holds `last` but
    // not `first` (none: -1).
    std::pair<int, int> cut(std::size_t first, std::size_t last) const {
        int a = enclosingOf(first);
        int b = enclosingOf(last);
        int belowA = -1;
        int belowB = -1;
        while (a != b) {
            if (depthOf(a) >= depthOf(b)) {
                belowA = a;
                a = group(a).parent;
            } else {
                belowB = b;
                b = group(b).parent;
            }
        }
        return {belowA, belowB};
    }

    std::vector<Group> groups_;
    std::vector<int> enclosing_;
    std::vector<int> opens_;  // by operator: the group it opens (none: -1)
    std::vector<int> closes_; // by operator: the group it closes (none: -1)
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

class Marking {
public:
    Marking(const std::vector<Op>& ops, const Groups& groups)
        : ops_(ops), groups_(groups), owners_(ops.size(), unclaimed) {}

    void claim(ContentMarker::Claim claim) {
        if (claim.first >= ops_.size()) {
            return;
        }
        claim.last = std::min(claim.last, ops_.size() - 1);
        if (paints(ops_[claim.first].name)) {
            claim.first = artifactStart(ops_, claim.first);
        }
        if (ops_[claim.last].name == "BI") {
            while (claim.last + 1 < ops_.size() && ops_[claim.last].name != "EI") {
                ++claim.last;
            }
        }
        for (auto i = claim.first; i <= claim.last; ++i) {
            if (owners_[i] != unclaimed && owners_[i] != claim.owner) {
                throw LocalError(overlapping);
            }
            owners_[i] = claim.owner;
        }
    }

    // The sequences to write, in stream order.
    std::vector<Piece> pieces() {
        joinClaims();
        for (const auto& stretch : stretches()) {
            place(stretch);
        }
        markArtifacts();
        std::ranges::sort(pieces_, {}, &Piece::first);
        return std::move(pieces_);
    }

private:
    // The operators between two claims of one owner go with them.
    void joinClaims() {
        std::optional<std::size_t> previous;
        for (std::size_t i = 0; i < ops_.size(); ++i) {
            if (owners_[i] == unclaimed) {
                continue;
            }
            if (previous && owners_[*previous] == owners_[i] && owners_[i] != ContentMarker::kept) {
                std::fill(owners_.begin() + static_cast<std::ptrdiff_t>(*previous) + 1,
                          owners_.begin() + static_cast<std::ptrdiff_t>(i), owners_[i]);
            }
            previous = i;
        }
    }

    // The runs of consecutive operators of one owner.
    std::vector<Piece> stretches() const {
        std::vector<Piece> found;
        for (std::size_t i = 0; i < ops_.size(); ++i) {
            const int owner = owners_[i];
            if (owner == unclaimed || owner == ContentMarker::kept) {
                continue;
            }
            if (!found.empty() && found.back().owner == owner && found.back().last + 1 == i) {
                found.back().last = i;
            } else {
                found.push_back({i, i, owner});
            }
        }
        return found;
    }

    // One sequence around the stretch widened to the groups it cuts through, when that takes in
    // nothing of another owner; else one sequence for each part within a group that paints.
    void place(const Piece& stretch) {
        auto first = stretch.first;
        auto last = stretch.last;
        groups_.nest(first, last);
        if (freeFor(stretch.owner, first, last)) {
            take({first, last, stretch.owner});
            return;
        }
        for (const auto& [partFirst, partLast] : groups_.split(stretch.first, stretch.last)) {
            if (std::any_of(ops_.begin() + static_cast<std::ptrdiff_t>(partFirst),
                            ops_.begin() + static_cast<std::ptrdiff_t>(partLast) + 1,
                            [](const Op& op) { return paints(op.name); })) {
                take({partFirst, partLast, stretch.owner});
            }
        }
    }

    // Every painting operator that no owner holds becomes an artifact.
    void markArtifacts() {
        for (std::size_t i = 0; i < ops_.size(); ++i) {
            if (owners_[i] != unclaimed || !paints(ops_[i].name)) {
                continue;
            }
            Piece artifact{artifactStart(ops_, i), i, ContentMarker::artifact};
            groups_.nest(artifact.first, artifact.last);
            if (!freeFor(ContentMarker::artifact, artifact.first, artifact.last)) {
                throw LocalError(overlapping);
            }
            take(artifact);
        }
    }

    bool freeFor(int owner, std::size_t first, std::size_t last) const {
        return std::all_of(owners_.begin() + static_cast<std::ptrdiff_t>(first),
                           owners_.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                           [&](int held) { return held == unclaimed || held == owner; });
    }

    void take(const Piece& piece) {
        std::fill(owners_.begin() + static_cast<std::ptrdiff_t>(piece.first),
                  owners_.begin() + static_cast<std::ptrdiff_t>(piece.last) + 1, piece.owner);
        pieces_.push_back(piece);
    }

    const std::vector<Op>& ops_;
    const Groups& groups_;
    std::vector<int> owners_; // by operator
    std::vector<Piece> pieces_;
};

} // namespace

ContentMarker::Marked ContentMarker::mark(const std::string& content,
                                          const std::vector<Claim>& claims,
                                          const std::vector<std::string>& roles,
                                          const std::vector<bool>& dropped) {
    std::vector<Op> ops;
    ContentTokenizer::forEachOperator(content, [&](const ParsedOperator& op) {
        ops.push_back({op.name, op.start, op.end, op.index < dropped.size() && dropped[op.index]});
    });
    const Groups groups(ops);
    Marking marking(ops, groups);
    for (const auto& claim : claims) {
        marking.claim(claim);
    }
    Marked marked;
    std::size_t copied = 0;
    std::size_t next = 0; // the next operator whose dropping is still to be seen
    // Copies the content up to `end`, leaving the dropped operators out.
    const auto copyTo = [&](std::size_t end) {
        for (; next < ops.size() && ops[next].end <= end; ++next) {
            if (ops[next].dropped) {
                marked.content.append(content, copied, ops[next].start - copied);
                marked.content += ' ';
                copied = ops[next].end;
            }
        }
        marked.content.append(content, copied, end - copied);
        copied = end;
    };
    for (const auto& piece : marking.pieces()) {
        const auto begin = ops[piece.first].start;
        const auto end = ops[piece.last].end;
        copyTo(begin);
        if (piece.owner >= 0) {
            marked.content +=
                ObjectValues::newName(roles.at(static_cast<std::size_t>(piece.owner))).unparse() +
                " <</MCID " + std::to_string(marked.owners.size()) + ">> BDC\n";
            marked.owners.push_back(piece.owner);
        } else {
            marked.content += "/Artifact BMC\n";
        }
        copyTo(end);
        marked.content += "\nEMC\n";
    }
    copyTo(content.size());
    return marked;
}

} // namespace pelorin::engine
