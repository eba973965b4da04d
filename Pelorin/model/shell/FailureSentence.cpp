#include "Pelorin/model/shell/FailureSentence.h"

#include "core/base/LocalError.h"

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

std::string localFailureSentence(const std::exception_ptr& failure, const char* fallback) {
    try {
        std::rethrow_exception(failure);
    } catch (const LocalError& error) {
        return error.sentence();
    } catch (...) {
        return fallback;
    }
}

} // namespace pelorin
