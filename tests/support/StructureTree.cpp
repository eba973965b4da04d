#include "tests/support/StructureTree.h"

#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

namespace pelorin::test {
namespace {

QPDFObjectHandle nameObject(std::string_view name) {
    return QPDFObjectHandle::newName("/" + std::string(name));
}

// Tagged pages give the tab order of their annotations by structure.
void useStructureTabOrder(QPDFObjectHandle page) {
    page.replaceKey("/Tabs", QPDFObjectHandle::newName("/S"));
}

} // namespace

StructureTree::StructureTree(FixtureDocument& document)
    : document_(document),
      root_(document.add("<< /Type /StructTreeRoot /K [] /ParentTree << /Nums [] >>"
                         " /ParentTreeNextKey 0 /RoleMap << >> >>")) {
    document.catalog().replaceKey("/MarkInfo", document.parse("<< /Marked true >>"));
    document.catalog().replaceKey("/StructTreeRoot", root_);
}

QPDFObjectHandle StructureTree::add(QPDFObjectHandle parent, std::string_view type) {
    QPDFObjectHandle group = element(parent, type);
    group.replaceKey("/K", QPDFObjectHandle::newArray());
    return group;
}

QPDFObjectHandle StructureTree::mark(QPDFObjectHandle parent, std::string_view type,
                                     QPDFObjectHandle page, ContentStream& content) {
    QPDFObjectHandle owners = markedContentOwners(page);
    const int mcid = owners.getArrayNItems();
    QPDFObjectHandle marked = element(parent, type);
    marked.replaceKey("/Pg", page);
    marked.replaceKey("/K", QPDFObjectHandle::newInteger(mcid));
    owners.appendItem(marked);
    content.beginMarked(type, mcid);
    return marked;
}

void StructureTree::markAgain(QPDFObjectHandle element, QPDFObjectHandle page,
                              ContentStream& content) {
    QPDFObjectHandle owners = markedContentOwners(page);
    const int mcid = owners.getArrayNItems();
    QPDFObjectHandle kids = element.getKey("/K");
    if (!kids.isArray()) {
        kids = QPDFObjectHandle::newArray({kids});
        element.replaceKey("/K", kids);
    }
    kids.appendItem(QPDFObjectHandle::newInteger(mcid));
    owners.appendItem(element);
    content.beginMarked(element.getKey("/S").getName().substr(1), mcid);
}

QPDFObjectHandle StructureTree::addAnnotation(QPDFObjectHandle parent, std::string_view type,
                                              QPDFObjectHandle page, QPDFObjectHandle annotation) {
    QPDFObjectHandle owner = element(parent, type);
    owner.replaceKey("/Pg", page);
    owner.replaceKey("/K", document_.parse("<< /Type /OBJR /Obj " + ref(annotation) + " /Pg " +
                                           ref(page) + " >>"));
    annotation.replaceKey("/StructParent", QPDFObjectHandle::newInteger(addParentTreeEntry(owner)));
    useStructureTabOrder(page);
    return owner;
}

void StructureTree::mapRole(std::string_view custom, std::string_view standard) {
    root_.getKey("/RoleMap").replaceKey("/" + std::string(custom), nameObject(standard));
}

QPDFObjectHandle StructureTree::element(QPDFObjectHandle parent, std::string_view type) {
    QPDFObjectHandle made = document_.add("<< /Type /StructElem >>");
    made.replaceKey("/S", nameObject(type));
    made.replaceKey("/P", parent);
    parent.getKey("/K").appendItem(made);
    return made;
}

QPDFObjectHandle StructureTree::markedContentOwners(QPDFObjectHandle page) {
    const auto known = ownersByPage_.find(page.getObjGen());
    if (known != ownersByPage_.end()) {
        return known->second;
    }
    QPDFObjectHandle owners = document_.add("[ ]");
    page.replaceKey("/StructParents", QPDFObjectHandle::newInteger(addParentTreeEntry(owners)));
    useStructureTabOrder(page);
    ownersByPage_.emplace(page.getObjGen(), owners);
    return owners;
}

// Keys are handed out in increasing order, so appending keeps /Nums sorted.
int StructureTree::addParentTreeEntry(QPDFObjectHandle value) {
    const int key = root_.getKey("/ParentTreeNextKey").getIntValueAsInt();
    QPDFObjectHandle nums = root_.getKey("/ParentTree").getKey("/Nums");
    nums.appendItem(QPDFObjectHandle::newInteger(key));
    nums.appendItem(value);
    root_.replaceKey("/ParentTreeNextKey", QPDFObjectHandle::newInteger(key + 1));
    return key;
}

} // namespace pelorin::test
