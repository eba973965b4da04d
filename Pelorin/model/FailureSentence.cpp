/*
 * Rethrows the failure, which must not be null, to read its what() or else use the fallback.
 */
#include "Pelorin/model/FailureSentence.h"

namespace pelorin {

std::string failureSentence(const std::exception_ptr& failure, const char* fallback) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return fallback;
    }
}

} // namespace pelorin
