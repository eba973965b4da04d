#pragma once

#include <exception>
#include <stdexcept>

namespace pelorin {

// The requester stopped the work. Not a failure: requesters treat it as a cancellation and show
// no error, so it is deliberately not a LocalError.
class CancellationError : public std::runtime_error {
public:
    CancellationError() : std::runtime_error("The work was cancelled.") {}
};

// Whether `failure` is the requester's cancellation.
inline bool isCancellation(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace pelorin
