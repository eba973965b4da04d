#include "core/pdf/internal/PopplerRuntime.h"

#include <Error.h>
#include <GlobalParams.h>

namespace pelorin::PopplerRuntime {

namespace {

// Poppler reports every syntax problem of a damaged file; the callers report their own errors.
void dropMessage(ErrorCategory, Goffset, const char*) {}

} // namespace

void ensureReady() {
    // Counted with every other user of Poppler in the process, so that none of them tears the
    // global parameters down while this library still works with them. The first user installs
    // its error handler; in the engine and the validator that is this one.
    static const GlobalParamsIniter initer(&dropMessage);
}

} // namespace pelorin::PopplerRuntime
