/*
 * Bundles the drafting services, with a shared absent model standing in when languageModel is not
 * set.
 */
#include "Pelorin/model/AbsentLanguageModel.h"
#include "Pelorin/model/DocumentModel.h"

namespace pelorin {

DraftingServices DocumentModel::drafting() const {
    LanguageModelBackend& model = languageModel ? *languageModel : AbsentLanguageModel::shared();
    return DraftingServices{services_.engine, model, services_.executor};
}

} // namespace pelorin
