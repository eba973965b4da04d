/*
 * Supplies batch runs with this model's own services and shows their progress.
 */
#include "Pelorin/model/DocumentModel.h"
#include "Pelorin/model/LocalBatchServices.h"

namespace pelorin {

BatchServices DocumentModel::batch() const {
    return localBatchServices(services_.engine, services_.recognition, services_.store,
                              services_.fileSystem, services_.clock);
}

void DocumentModel::setSheetRunStage(std::string stageLine) {
    // A stage line arriving after the operation ended is dropped.
    if (busy_)
        setStage(std::move(stageLine));
}

} // namespace pelorin
