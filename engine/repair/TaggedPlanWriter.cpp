#include "engine/repair/TaggedPlanWriter.h"

#include "core/base/LocalError.h"
#include "engine/inspect/ObjectValues.h"
#include "engine/inspect/PageNumbers.h"
#include "engine/repair/PlanAttributes.h"
#include "engine/repair/StructureLinks.h"

#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace pelorin::engine {

namespace {

const std::string leftOut = "The new tag structure leaves out tags of this PDF, so their content "
                            "would lose its tags.";
const std::string unknownPlanTag =
    "The new tag structure combines a tag that this PDF does not have, or one tag twice.";
const std::string cyclic = "The new tag structure places an element inside itself.";
const std::string unknownContent =
    "The new tag structure assigns page content that this PDF does not have.";
// A ParentTree array holds one entry per MCID up to the largest one of its page or form.
constexpr std::int64_t maximumMcid = 1'000'000;
const std::string largeMcid =
    "The marked content of this PDF is numbered too high to be linked to a new tag structure.";

constexpr int none = -1;

// Marked content with its own MCID numbering: a page's content, or a form XObject that has
// marked content of its own (/StructParents).
struct MarkSpace {
    QPDFObjectHandle owner;
    std::map<std::int64_t, QPDFObjectHandle> holders; // the element of each MCID
};

class TaggedWriter {
public:
    TaggedWriter(QPDF& document, const PageNumbers& pages, const StructureReader::Result& tree,
                 const std::vector<StructureItem>& plan)
        : document_(document), pages_(pages), tree_(tree), plan_(plan),
          holder_(tree.nodes.size(), none), parent_(plan.size(), none), anchored_(plan.size()) {}

    TagElements run() {
        for (std::size_t i = 0; i < tree_.nodes.size(); ++i) {
            nodes_.emplace(tree_.nodes[i].id, i);
        }
        for (const auto& page : pages_.pages()) {
            pageObjects_.emplace(page.getObjectID(), page);
        }
        for (const auto& held : tree_.annotations) {
            annotations_[nodes_.at(held.node)].push_back(&held);
        }
        assignTags();
        createElements();
        findFormStreams();
        root_ = document_.getRoot().getKey("/StructTreeRoot");
        if (!root_.isDictionary()) {
            root_ = document_.makeIndirectObject(QPDFObjectHandle::newDictionary());
            root_.replaceKey("/Type", QPDFObjectHandle::newName("/StructTreeRoot"));
        }
        auto top = QPDFObjectHandle::newArray();
        for (std::size_t i = 0; i < plan_.size(); ++i) {
            placeKids(i);
            if (parent_[i] == none) {
                element(i).replaceKey("/P", root_);
                top.appendItem(element(i));
            }
        }
        root_.replaceKey("/K", top);
        for (const auto& item : plan_) {
            PlanAttributes::apply(document_, PlanAttributes::elementOf(elements_, item.id), item,
                                  elements_);
        }
        linkContent();
        dropMergedIdentifiers();
        StructureLinks::finish(document_, root_, parentTree_, nextKey_);
        return elements_;
    }

private:
    std::optional<std::size_t> nodeOf(const std::string& id) const {
        const auto found = nodes_.find(id);
        return found == nodes_.end() ? std::nullopt : std::optional(found->second);
    }

    // Which plan item holds each existing tag: the item named after it, or the one that merges
    // it. Every tag is held exactly once.
    void assignTags() {
        for (std::size_t i = 0; i < plan_.size(); ++i) {
            const auto& item = plan_[i];
            if (!item.content.empty() || item.role == "Artifact") {
                throw LocalError(unknownContent);
            }
            if (const auto node = nodeOf(item.id)) {
                hold(*node, i);
            }
            for (const auto& id : item.merges.value_or(std::vector<std::string>{})) {
                const auto node = nodeOf(id);
                if (!node) {
                    throw LocalError(unknownPlanTag);
                }
                hold(*node, i);
            }
        }
        if (std::ranges::find(holder_, none) != holder_.end()) {
            throw LocalError(leftOut);
        }
    }

    void hold(std::size_t node, std::size_t item) {
        if (holder_[node] != none) {
            throw LocalError(unknownPlanTag);
        }
        holder_[node] = static_cast<int>(item);
    }

    void createElements() {
        std::map<std::string_view, std::size_t> indexes;
        for (std::size_t i = 0; i < plan_.size(); ++i) {
            const auto& item = plan_[i];
            indexes.emplace(item.id, i);
            QPDFObjectHandle made;
            if (const auto node = nodeOf(item.id)) {
                made = tree_.elements[*node];
                if (!made.isIndirect()) {
                    made = document_.makeIndirectObject(made);
                }
                if (item.role != tree_.nodes[*node].effectiveRole) {
                    made.replaceKey("/S", ObjectValues::newName(item.role));
                }
            } else {
                made = document_.makeIndirectObject(QPDFObjectHandle::newDictionary());
                made.replaceKey("/S", ObjectValues::newName(item.role));
            }
            made.replaceKey("/Type", QPDFObjectHandle::newName("/StructElem"));
            elements_[item.id] = made;
        }
        for (std::size_t i = 0; i < plan_.size(); ++i) {
            if (const auto& parent = plan_[i].parent) {
                const auto found = indexes.find(*parent);
                if (found == indexes.end()) {
                    PlanAttributes::elementOf(elements_, *parent); // throws
                }
                parent_[i] = static_cast<int>(found->second);
            }
        }
        checkChains();
        for (std::size_t i = 0; i < plan_.size(); ++i) {
            if (parent_[i] != none) {
                children_[static_cast<std::size_t>(parent_[i])].push_back(i);
            }
        }
    }

    // Every parent chain ends at a top element, so the whole plan hangs from the tree root.
    void checkChains() const {
        std::vector<int> state(plan_.size(), 0); // 0 unseen, 1 on the walk, 2 reaches the top
        for (std::size_t start = 0; start < plan_.size(); ++start) {
            std::vector<std::size_t> walk;
            int at = static_cast<int>(start);
            while (at != none && state[static_cast<std::size_t>(at)] == 0) {
                state[static_cast<std::size_t>(at)] = 1;
                walk.push_back(static_cast<std::size_t>(at));
                at = parent_[static_cast<std::size_t>(at)];
            }
            if (at != none && state[static_cast<std::size_t>(at)] == 1) {
                throw LocalError(cyclic);
            }
            for (const auto index : walk) {
                state[index] = 2;
            }
        }
    }

    QPDFObjectHandle element(std::size_t item) { return elements_.at(plan_[item].id); }

    // The tags whose content an item holds: its own tag, then those it merges, in that order.
    std::vector<std::size_t> tagsOf(std::size_t item) const {
        std::vector<std::size_t> tags;
        if (const auto node = nodeOf(plan_[item].id)) {
            tags.push_back(*node);
        }
        for (const auto& id : plan_[item].merges.value_or(std::vector<std::string>{})) {
            tags.push_back(*nodeOf(id));
        }
        return tags;
    }

    // The form XObjects that old marked-content references name (/Stm), by object number.
    void findFormStreams() {
        for (auto element : tree_.elements) {
            auto kids = element.getKey("/K");
            const int count = kids.isArray() ? kids.getArrayNItems() : 1;
            for (int k = 0; k < count; ++k) {
                auto kid = kids.isArray() ? kids.getArrayItem(k) : kids;
                if (auto stream = ObjectValues::member(kid, "/Stm");
                    stream.isStream() && stream.isIndirect()) {
                    streams_.emplace(stream.getObjectID(), stream);
                }
            }
        }
    }

    // The kids of one element: its plan children in plan order, each piece of its own content
    // just before the child that followed it in its old tag (or last), then its annotations.
    void placeKids(std::size_t item) {
        std::vector<MarkKey> pending;
        for (const auto tag : tagsOf(item)) {
            for (const auto& part : tree_.parts[tag]) {
                if (part.mark) {
                    pending.push_back(*part.mark);
                    continue;
                }
                const int child = holder_[part.child];
                if (child != none &&
                    parent_[static_cast<std::size_t>(child)] == static_cast<int>(item)) {
                    auto& anchored = anchored_[static_cast<std::size_t>(child)];
                    anchored.insert(anchored.end(), pending.begin(), pending.end());
                    pending.clear();
                }
            }
        }
        auto self = element(item);
        auto kids = QPDFObjectHandle::newArray();
        for (const auto child : children_[item]) {
            for (const auto& mark : anchored_[child]) {
                addMark(kids, self, mark);
            }
            auto kid = element(child);
            kid.replaceKey("/P", self);
            kids.appendItem(kid);
        }
        for (const auto& mark : pending) {
            addMark(kids, self, mark);
        }
        for (const auto tag : tagsOf(item)) {
            for (const auto* held : annotations_[tag]) {
                addAnnotation(kids, self, *held);
            }
        }
        self.replaceKey("/K", kids);
    }

    void addMark(QPDFObjectHandle kids, QPDFObjectHandle self, const MarkKey& mark) {
        const auto page = pageObjects_.find(mark.pageObject);
        if (page == pageObjects_.end()) {
            return; // content of no page of the document: nothing shows it
        }
        if (mark.mcid < 0 || mark.mcid > maximumMcid) {
            throw LocalError(largeMcid);
        }
        auto stream = QPDFObjectHandle::newNull();
        if (mark.streamObject != mark.pageObject) {
            const auto found = streams_.find(mark.streamObject);
            if (found == streams_.end()) {
                return;
            }
            stream = found->second;
        }
        auto* space =
            stream.isNull() ? &spaces_[{0, mark.pageObject}] : &spaces_[{1, mark.streamObject}];
        space->owner = stream.isNull() ? page->second : stream;
        space->holders[mark.mcid] = self;
        kids.appendItem(StructureLinks::markReference(page->second, mark.mcid, stream));
    }

    void addAnnotation(QPDFObjectHandle kids, QPDFObjectHandle self, const HeldAnnotation& held) {
        auto annotation = document_.getObject(held.annotation);
        if (!annotation.isDictionary() || !linked_.insert(held.annotation).second) {
            return;
        }
        const int key = nextKey_++;
        annotation.replaceKey("/StructParent", QPDFObjectHandle::newInteger(key));
        parentTree_[key] = self;
        const auto page = held.page ? pages_.page(*held.page) : QPDFObjectHandle::newNull();
        kids.appendItem(StructureLinks::objectReference(annotation, page));
    }

    // Each page and form XObject with tagged content gets a key of the new /ParentTree with its
    // elements by MCID; pages without it, and annotations no tag holds, lose their keys.
    void linkContent() {
        for (auto& [place, space] : spaces_) {
            auto holders = QPDFObjectHandle::newArray();
            for (const auto& [mcid, holder] : space.holders) {
                while (holders.getArrayNItems() < mcid) {
                    holders.appendItem(QPDFObjectHandle::newNull());
                }
                holders.appendItem(holder);
            }
            const int key = nextKey_++;
            auto owner = space.owner.isStream() ? space.owner.getDict() : space.owner;
            owner.replaceKey("/StructParents", QPDFObjectHandle::newInteger(key));
            parentTree_[key] = holders;
        }
        for (auto page : pages_.pages()) {
            if (!spaces_.contains({0, page.getObjectID()})) {
                page.removeKey("/StructParents");
            }
            auto annotations = page.getKey("/Annots");
            for (int i = 0; annotations.isArray() && i < annotations.getArrayNItems(); ++i) {
                auto annotation = annotations.getArrayItem(i);
                if (annotation.isDictionary() && !linked_.contains(annotation.getObjGen())) {
                    annotation.removeKey("/StructParent");
                }
            }
        }
    }

    // Element identifiers (/IDTree) of tags merged into others no longer name an element.
    void dropMergedIdentifiers() {
        auto ids = root_.getKey("/IDTree");
        if (!ids.isDictionary()) {
            return;
        }
        std::set<QPDFObjGen> kept;
        for (const auto& [id, element] : elements_) {
            kept.insert(element.getObjGen());
        }
        QPDFNameTreeObjectHelper tree(ids, document_);
        std::vector<std::string> stale;
        for (const auto& [name, value] : tree) {
            if (value.isIndirect() && !kept.contains(value.getObjGen())) {
                stale.push_back(name);
            }
        }
        for (const auto& name : stale) {
            tree.remove(name);
        }
    }

    QPDF& document_;
    const PageNumbers& pages_;
    const StructureReader::Result& tree_;
    const std::vector<StructureItem>& plan_;
    std::map<std::string_view, std::size_t> nodes_;
    std::vector<int> holder_; // the plan item holding each tag
    std::vector<int> parent_; // each plan item's parent item
    std::map<std::size_t, std::vector<std::size_t>> children_;
    std::vector<std::vector<MarkKey>> anchored_; // content placed before each item
    std::map<std::size_t, std::vector<const HeldAnnotation*>> annotations_;
    std::map<int, QPDFObjectHandle> pageObjects_;
    std::map<int, QPDFObjectHandle> streams_;
    // Pages (0) before form XObjects (1), each by object number.
    std::map<std::pair<int, int>, MarkSpace> spaces_;
    std::set<QPDFObjGen> linked_;
    TagElements elements_;
    QPDFObjectHandle root_;
    std::map<int, QPDFObjectHandle> parentTree_;
    int nextKey_ = 0;
};

} // namespace

TagElements TaggedPlanWriter::write(QPDF& document, const PageNumbers& pages,
                                    const StructureReader::Result& tree,
                                    const std::vector<StructureItem>& plan) {
    return TaggedWriter(document, pages, tree, plan).run();
}

} // namespace pelorin::engine
