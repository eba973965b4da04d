/*
 * Walks the structure tree of a PDF once, in the constructor, and answers later questions from
 * what the walk stored. walkKids hands the entries of a /K to walkKid, which either records the
 * owner of marked content or of an object, or passes a structure element to addElement, which
 * stores it and calls walkKids for its own kids. An element is stored before its kids, so a
 * parent's index is smaller than its children's. Owners are looked up in maps, while alternate
 * texts and languages are found by climbing the parent indices and reading the PDF objects again.
 */
#include "validator/StructureTree.h"

#include "validator/Decimal.h"
#include "validator/PdfObjects.h"

namespace pelorin::validator {

StructureTree::StructureTree(QPDFObjectHandle catalog, const PageList& pages) : pages_(&pages) {
    root_ = PdfObjects::get(catalog, "/StructTreeRoot");
    if (!root_.isDictionary()) {
        return;
    }
    present_ = true;
    rootContext_ =
        "root/document[0]/StructTreeRoot[0]" + PdfObjects::label(root_, "PDStructTreeRoot");
    roleMap_ = RoleMap(PdfObjects::get(root_, "/RoleMap"));
    // With the root marked as visited, a kid that points back to it is not stored as an element.
    if (root_.isIndirect()) {
        visited_.insert(root_.getObjGen());
    }
    walkKids(PdfObjects::get(root_, "/K"), -1, rootContext_, 0, std::nullopt,
             QPDFObjectHandle::newNull());
}

void StructureTree::walkKids(QPDFObjectHandle kids, int parent, const std::string& context,
                             int depth, std::optional<int> page, QPDFObjectHandle pageObject) {
    if (kids.isArray()) {
        int count = kids.getArrayNItems();
        for (int index = 0; index < count; ++index) {
            walkKid(kids.getArrayItem(index), static_cast<std::size_t>(index), parent, context,
                    depth, page, pageObject);
        }
    } else {
        walkKid(kids, 0, parent, context, depth, page, pageObject);
    }
}

void StructureTree::walkKid(QPDFObjectHandle kid, std::size_t index, int parent,
                            const std::string& context, int depth, std::optional<int> page,
                            QPDFObjectHandle pageObject) {
    if (kid.isInteger()) {
        // A bare integer is a marked-content id on the page inherited from the elements above;
        // without an indirect page object there is no key to store it under. emplace keeps the
        // first owner when an id is claimed twice.
        if (pageObject.isIndirect() && parent >= 0) {
            markedContentOwners_.emplace(std::pair(pageObject.getObjGen(), kid.getIntValue()),
                                         parent);
        }
        return;
    }
    if (!kid.isDictionary()) {
        return;
    }
    std::optional<std::string> type = PdfObjects::nameAt(kid, "/Type");
    if (type == "MCR" || type == "OBJR") {
        if (parent < 0) {
            return;
        }
        QPDFObjectHandle ownPage = PdfObjects::get(kid, "/Pg");
        QPDFObjectHandle where = ownPage.isIndirect() ? ownPage : pageObject;
        if (type == "OBJR") {
            QPDFObjectHandle object = PdfObjects::get(kid, "/Obj");
            if (object.isIndirect()) {
                objectOwners_.emplace(object.getObjGen(), parent);
            }
            return;
        }
        // /Stm takes precedence over the reference's own /Pg and the inherited page, because the
        // id is then numbered within that stream.
        QPDFObjectHandle stream = PdfObjects::get(kid, "/Stm");
        if (stream.isIndirect()) {
            where = stream;
            streams_.insert(stream.getObjGen());
        }
        std::optional<long long> mcid = PdfObjects::integerAt(kid, "/MCID");
        if (mcid && where.isIndirect()) {
            markedContentOwners_.emplace(std::pair(where.getObjGen(), *mcid), parent);
        }
        return;
    }
    // The kids of an element at depth 255 are still walked, at depth 256: marked content among
    // them is recorded, further elements are refused. A parent chain therefore has at most 256
    // nodes.
    if (!PdfObjects::has(kid, "/S") || depth >= maximumDepth || nodes_.size() >= maximumNodes) {
        return;
    }
    // Only an indirect object can be reached twice or close a cycle, and the first place found
    // wins. The limits are tested before this, so an element refused for its depth is not marked
    // and can still be stored from a shallower place.
    if (kid.isIndirect() && !visited_.insert(kid.getObjGen()).second) {
        return;
    }
    // The index counts the entries of /K of whatever kind: in [5, element] the element gets /K[1].
    addElement(kid, parent, context + "/K[" + decimal(static_cast<long long>(index)) + "]", depth,
               page, pageObject);
}

void StructureTree::addElement(QPDFObjectHandle element, int parent, const std::string& context,
                               int depth, std::optional<int> page, QPDFObjectHandle pageObject) {
    StructureNode node;
    node.element = element;
    node.type = PdfObjects::nameAt(element, "/S").value_or("");
    node.standardType = roleMap_.standardType({node.type, PdfObjects::get(element, "/NS")});
    node.parent = parent;
    QPDFObjectHandle ownPage = PdfObjects::get(element, "/Pg");
    // Both variables are this call's own copies, so the new page reaches the element and its
    // descendants but not its siblings.
    if (ownPage.isIndirect()) {
        pageObject = ownPage;
        page = pages_->indexOf(ownPage);
    }
    node.page = page;
    node.context =
        context + PdfObjects::label(element, "SE" + node.standardType.value_or("NonStandard"));
    int index = static_cast<int>(nodes_.size());
    nodes_.push_back(std::move(node));
    (parent < 0 ? topLevel_ : nodes_[static_cast<std::size_t>(parent)].children).push_back(index);
    // A copy, because storing the kids can reallocate nodes_ and would leave a reference into it
    // dangling.
    std::string ownContext = nodes_.back().context;
    walkKids(PdfObjects::get(element, "/K"), index, ownContext, depth + 1, page, pageObject);
}

std::optional<int> StructureTree::ownerOfMarkedContent(QPDFObjGen pageOrStream,
                                                       long long mcid) const {
    auto found = markedContentOwners_.find(std::pair(pageOrStream, mcid));
    return found == markedContentOwners_.end() ? std::nullopt : std::optional<int>(found->second);
}

std::optional<int> StructureTree::ownerOfObject(QPDFObjGen object) const {
    auto found = objectOwners_.find(object);
    return found == objectOwners_.end() ? std::nullopt : std::optional<int>(found->second);
}

bool StructureTree::hasAlternative(int node) const {
    return inheritsEntry(node, "/ActualText") || inheritsEntry(node, "/Alt");
}

bool StructureTree::hasActualText(int node) const {
    return inheritsEntry(node, "/ActualText");
}

bool StructureTree::inheritsEntry(int node, std::string_view key) const {
    // The climb starts at the element itself and ends at -1; the step limit is just above the
    // longest chain the walk can build.
    for (int step = 0; node >= 0 && step <= maximumDepth; ++step) {
        const StructureNode& current = nodes_[static_cast<std::size_t>(node)];
        if (PdfObjects::has(current.element, key)) {
            return true;
        }
        node = current.parent;
    }
    return false;
}

std::optional<std::string> StructureTree::language(int node) const {
    for (int step = 0; node >= 0 && step <= maximumDepth; ++step) {
        const StructureNode& current = nodes_[static_cast<std::size_t>(node)];
        std::optional<std::string> lang = PdfObjects::textAt(current.element, "/Lang");
        // An empty /Lang does not end the climb, so the language of an ancestor still applies.
        if (lang && !lang->empty()) {
            return lang;
        }
        node = current.parent;
    }
    return std::nullopt;
}

} // namespace pelorin::validator
