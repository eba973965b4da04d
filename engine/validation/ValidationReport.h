#pragma once

#include "core/evidence/MachineValidation.h"

#include <string_view>

namespace pelorin::engine {

// Reads the independent validator's XML report into the machine result the application keeps.
// Only a compliant report of a normally ended run has the status "pass". At most
// `maximumContextsPerRule` failed checks of one rule are kept. A report that is not well-formed,
// is cut short, or declares a document type or entities is refused with a LocalError.
namespace ValidationReport {

inline constexpr std::size_t maximumContextsPerRule = 50;
inline constexpr const char* passStatus = "pass";
inline constexpr const char* failStatus = "fail";
inline constexpr const char* incompleteStatus = "incomplete";
inline constexpr const char* humanReviewStatement =
    "Human review is required. A machine check cannot decide whether the content is accessible "
    "to people.";
inline constexpr const char* readerTestingStatement =
    "Test the checked output with a screen reader and other assistive technology before you "
    "rely on it.";

MachineValidation parse(std::string_view xml);

} // namespace ValidationReport

} // namespace pelorin::engine
