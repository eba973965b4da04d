#include "validator/StructureLookup.h"

#include "validator/PdfObjects.h"

namespace pelorin::validator {

// An element comes after its parent in document order, so the parent's inherited entries are
// known when the element's are worked out.
StructureLookup::StructureLookup(const StructureTree& tree) : tree_(tree) {
    elements_.reserve(tree.nodes().size());
    for (const StructureNode& node : tree.nodes()) {
        Element element;
        element.ownAlt = PdfObjects::has(node.element, "/Alt");
        element.actualText = PdfObjects::has(node.element, "/ActualText");
        element.alternative = element.actualText || element.ownAlt;
        std::optional<std::string> language = PdfObjects::textAt(node.element, "/Lang");
        element.language = language && !language->empty();
        if (node.parent >= 0) {
            const Element& parent = at(node.parent);
            element.alternative = element.alternative || parent.alternative;
            element.actualText = element.actualText || parent.actualText;
            element.language = element.language || parent.language;
        }
        elements_.push_back(element);
    }
}

} // namespace pelorin::validator
