#pragma once

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <string_view>

namespace pelorin::test {

class ContentStream;
class FixtureDocument;

// Tags a FixtureDocument while its pages are written: the catalog gets /MarkInfo
// <</Marked true>> and a /StructTreeRoot, every element made here is an indirect /StructElem
// appended to its parent's /K, and the /ParentTree number tree is kept complete as elements
// are added (a page's marked-content ids count up from 0 in the order mark() is called).
class StructureTree {
public:
    explicit StructureTree(FixtureDocument& document);
    StructureTree(const StructureTree&) = delete;
    StructureTree& operator=(const StructureTree&) = delete;

    // The /StructTreeRoot: the parent of the top-level element.
    QPDFObjectHandle root() const { return root_; }

    // An element grouping other elements (Document, Table, TR, L, LI, Form…).
    QPDFObjectHandle add(QPDFObjectHandle parent, std::string_view type);
    // An element owning the page's next marked-content id: writes "/<type> <</MCID n>> BDC" to
    // `content`; close it with content.endMarked().
    QPDFObjectHandle mark(QPDFObjectHandle parent, std::string_view type, QPDFObjectHandle page,
                          ContentStream& content);
    // Gives `element`, made by mark() on `page`, the page's next marked-content id as well (its
    // /K becomes a list), as office exports tag each line or text portion of one paragraph;
    // writes "/<type> <</MCID n>> BDC" to `content`; close it with content.endMarked().
    void markAgain(QPDFObjectHandle element, QPDFObjectHandle page, ContentStream& content);
    // An element whose content is the annotation (an OBJR); gives the annotation /StructParent.
    QPDFObjectHandle addAnnotation(QPDFObjectHandle parent, std::string_view type,
                                   QPDFObjectHandle page, QPDFObjectHandle annotation);
    // /RoleMap entry: the custom structure type `custom` stands for `standard`.
    void mapRole(std::string_view custom, std::string_view standard);

private:
    QPDFObjectHandle element(QPDFObjectHandle parent, std::string_view type);
    // The page's ParentTree array of marked-content owners; gives the page /StructParents.
    QPDFObjectHandle markedContentOwners(QPDFObjectHandle page);
    int addParentTreeEntry(QPDFObjectHandle value);

    FixtureDocument& document_;
    QPDFObjectHandle root_;
    std::map<QPDFObjGen, QPDFObjectHandle> ownersByPage_;
};

} // namespace pelorin::test
