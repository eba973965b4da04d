#include "core/pdf/internal/PopplerRuntime.h"

#include <Error.h>
#include <GfxState.h>
#include <GlobalParams.h>
#include <Page.h>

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
    // The first graphics state makes Poppler's process-wide colour profiles (sRGB and XYZ), and
    // makes them again if two threads get there at once: one then frees the profile the other is
    // reading. Making them here, before any page worker starts, leaves every worker only reading.
    static const bool coloursReady = [] {
        const PDFRectangle box(0, 0, 1, 1);
        const GfxState state(72, 72, &box, 0, false);
        return true;
    }();
    static_cast<void>(coloursReady);
}

} // namespace pelorin::PopplerRuntime
