#include "engine/repair/TagElements.h"

namespace pelorin::engine {

TagElements tagElements(const StructureReader::Result& tree) {
    TagElements elements;
    for (std::size_t i = 0; i < tree.nodes.size() && i < tree.elements.size(); ++i) {
        elements.emplace(tree.nodes[i].id, tree.elements[i]);
    }
    return elements;
}

} // namespace pelorin::engine
