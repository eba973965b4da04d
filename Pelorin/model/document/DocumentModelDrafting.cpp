#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/drafting/AbsentLanguageModel.h"

namespace pelorin {

DraftingServices DocumentModel::drafting() const {
    LanguageModelBackend& model = languageModel ? *languageModel : AbsentLanguageModel::shared();
    return DraftingServices{services_.engine, model, services_.executor};
}

} // namespace pelorin
