#pragma once

#include <exception>
#include <string>

namespace pelorin {

// The sentence a sheet shows for a failed operation: the failure's own description, or
// `fallback` for a failure that carries none.
std::string failureSentence(const std::exception_ptr& failure, const char* fallback);
// The same, where only the system's own sentences (a LocalError's) are shown as they are and any
// other failure shows `fallback`.
std::string localFailureSentence(const std::exception_ptr& failure, const char* fallback);

} // namespace pelorin
