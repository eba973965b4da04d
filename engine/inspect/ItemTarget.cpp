#include "engine/inspect/ItemTarget.h"

#include "core/pdf/destinations/DocumentDestinations.h"
#include "engine/inspect/ObjectValues.h"
#include "engine/inspect/PageNumbers.h"

namespace pelorin::engine {

ItemTarget ItemTarget::of(DocumentDestinations& destinations, const PageNumbers& pages,
                          QPDFObjectHandle item) {
    DestinationTarget found = destinations.ofItem(item);
    ItemTarget target;
    if (found.structure()) {
        target.element = ObjectValues::reference(found.element);
    }
    auto first = found.destination.isArray() && found.destination.getArrayNItems() > 0
                     ? found.destination.getArrayItem(0)
                     : QPDFObjectHandle::newNull();
    for (auto candidate : {first, found.element}) {
        target.page = pages.of(candidate);
        if (!target.page && DocumentDestinations::isStructureElement(candidate)) {
            target.page = pages.of(candidate.getKey("/Pg"));
        }
        if (target.page) {
            break;
        }
    }
    return target;
}

} // namespace pelorin::engine
