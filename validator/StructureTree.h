#pragma once

#include "validator/PageList.h"
#include "validator/RoleMap.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::validator {

// One structure element of the tree, in document order.
struct StructureNode {
    QPDFObjectHandle element;
    std::string type;                        // /S as written
    std::optional<std::string> standardType; // after role mapping
    int parent = -1;                         // -1: a child of the structure tree root
    std::vector<int> children;               // structure element kids, in order
    std::optional<int> page;                 // the page of /Pg (inherited from ancestors)
    std::string context;
};

// The logical structure tree, walked once with caps on depth and size so that a hostile file
// (cycles, huge or deep trees) is judged in bounded time.
class StructureTree {
public:
    static constexpr int maximumDepth = 256;
    static constexpr std::size_t maximumNodes = 2'000'000;

    StructureTree() = default;
    StructureTree(QPDFObjectHandle catalog, const PageList& pages);

    bool present() const { return present_; }
    QPDFObjectHandle root() const { return root_; }
    const std::string& rootContext() const { return rootContext_; }
    const RoleMap& roleMap() const { return roleMap_; }
    const std::vector<StructureNode>& nodes() const { return nodes_; }
    const std::vector<int>& topLevel() const { return topLevel_; }

    // The element that owns a marked-content id of a page (or of the form XObject stream an
    // /MCR names with /Stm).
    std::optional<int> ownerOfMarkedContent(QPDFObjGen pageOrStream, long long mcid) const;
    // The element whose /OBJR names the object (an annotation, an XObject).
    std::optional<int> ownerOfObject(QPDFObjGen object) const;
    // Whether the element or one of its ancestors has an /ActualText or /Alt entry.
    bool hasAlternative(int node) const;
    // Whether the element or one of its ancestors has an /ActualText entry.
    bool hasActualText(int node) const;
    // The nearest non-empty /Lang of the element or its ancestors.
    std::optional<std::string> language(int node) const;
    // Form XObject streams that an /MCR names with /Stm.
    bool isMarkedContentStream(QPDFObjGen stream) const { return streams_.count(stream) > 0; }

private:
    // Whether the element or one of its ancestors has the entry.
    bool inheritsEntry(int node, std::string_view key) const;
    void walkKids(QPDFObjectHandle kids, int parent, const std::string& context, int depth,
                  std::optional<int> page, QPDFObjectHandle pageObject);
    void walkKid(QPDFObjectHandle kid, std::size_t index, int parent, const std::string& context,
                 int depth, std::optional<int> page, QPDFObjectHandle pageObject);
    void addElement(QPDFObjectHandle element, int parent, const std::string& context, int depth,
                    std::optional<int> page, QPDFObjectHandle pageObject);

    const PageList* pages_ = nullptr;
    bool present_ = false;
    QPDFObjectHandle root_;
    std::string rootContext_;
    RoleMap roleMap_;
    std::vector<StructureNode> nodes_;
    std::vector<int> topLevel_;
    std::map<std::pair<QPDFObjGen, long long>, int> markedContentOwners_;
    std::map<QPDFObjGen, int> objectOwners_;
    std::set<QPDFObjGen> visited_;
    std::set<QPDFObjGen> streams_;
};

} // namespace pelorin::validator
