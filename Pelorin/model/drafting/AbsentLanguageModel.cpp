/*
 * Stands in where no language model runs, ignoring both the request and the flag.
 */
#include "Pelorin/model/drafting/AbsentLanguageModel.h"

#include "core/base/LocalError.h"

namespace pelorin {

LanguageModelAvailability AbsentLanguageModel::availability() {
    return LanguageModelAvailability::unavailable;
}

json::Value AbsentLanguageModel::respond(const LanguageModelRequest& /*request*/,
                                         const CancellationFlag& /*cancellation*/) {
    // The dereference relies on the unavailable state having a sentence.
    throw LocalError(*unavailableSentence(LanguageModelAvailability::unavailable));
}

AbsentLanguageModel& AbsentLanguageModel::shared() {
    // Built on first use, which C++ guarantees happens once even with several threads.
    static AbsentLanguageModel model;
    return model;
}

} // namespace pelorin
