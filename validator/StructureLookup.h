#pragma once

#include "validator/StructureTree.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <optional>
#include <vector>

namespace pelorin::validator {

// What reading page content asks of the structure tree: which element owns a marked-content
// sequence or an annotation, and what that element and its ancestors say about alternate
// texts and languages. The entries of every element are read once, on the thread that owns the
// document's objects; the answers then touch no PDF object, so several threads reading pages
// share one lookup.
class StructureLookup {
public:
    explicit StructureLookup(const StructureTree& tree);

    std::optional<int> ownerOfMarkedContent(QPDFObjGen pageOrStream, long long mcid) const {
        return tree_.ownerOfMarkedContent(pageOrStream, mcid);
    }
    std::optional<int> ownerOfObject(QPDFObjGen object) const {
        return tree_.ownerOfObject(object);
    }
    bool isMarkedContentStream(QPDFObjGen stream) const {
        return tree_.isMarkedContentStream(stream);
    }
    // StructureTree::hasAlternative, hasActualText and language(node).has_value().
    bool hasAlternative(int node) const { return at(node).alternative; }
    bool hasActualText(int node) const { return at(node).actualText; }
    bool hasLanguage(int node) const { return at(node).language; }
    // Whether the element itself has an /Alt entry.
    bool hasOwnAlt(int node) const { return at(node).ownAlt; }

private:
    struct Element {
        bool alternative = false;
        bool actualText = false;
        bool language = false;
        bool ownAlt = false;
    };
    const Element& at(int node) const { return elements_[static_cast<std::size_t>(node)]; }

    const StructureTree& tree_;
    std::vector<Element> elements_;
};

} // namespace pelorin::validator
