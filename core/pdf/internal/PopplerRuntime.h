#pragma once

namespace pelorin::PopplerRuntime {

// Sets up Poppler's process-wide state once (thread-safe): its global parameters, and an error
// handler that drops Poppler's messages, which would otherwise go to standard error or mix with
// a program's reply on standard output; and its shared colour profiles, before page workers
// start. Needs no home folder or configuration file.
void ensureReady();

} // namespace pelorin::PopplerRuntime
