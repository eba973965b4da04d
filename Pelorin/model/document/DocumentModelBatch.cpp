#include "Pelorin/model/batch/LocalBatchServices.h"
#include "Pelorin/model/document/DocumentModel.h"

namespace pelorin {

BatchServices DocumentModel::batch() const {
    return localBatchServices(services_.engine, services_.recognition, services_.store,
                              services_.fileSystem, services_.clock);
}

void DocumentModel::setSheetRunStage(std::string stageLine) {
    if (busy_)
        setStage(std::move(stageLine));
}

} // namespace pelorin
