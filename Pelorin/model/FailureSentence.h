#pragma once

#include <exception>
#include <string>

namespace pelorin {

// The sentence a sheet shows for a failed operation: the failure's own description, or
// `fallback` for a failure that carries none.
std::string failureSentence(const std::exception_ptr& failure, const char* fallback);

} // namespace pelorin
