#pragma once

#include <stdexcept>

namespace pelorin {

// The requester stopped the work. Not a failure: requesters treat it as a cancellation and show
// no error, so it is deliberately not a LocalError.
class CancellationError : public std::runtime_error {
public:
    CancellationError() : std::runtime_error("The work was cancelled.") {}
};

} // namespace pelorin
