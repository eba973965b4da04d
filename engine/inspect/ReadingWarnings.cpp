#include "engine/inspect/ReadingWarnings.h"

#include <algorithm>
#include <string_view>

namespace pelorin::engine {

namespace {

// The beginnings of qpdf's messages about bookkeeping that leaves every object as written.
constexpr std::string_view harmless[] = {
    "reported number of objects (", // the trailer's /Size (ISO 32000-1, 7.5.5)
    "extraneous whitespace seen before xref",
};

bool harmlessWarning(const QPDFExc& warning) {
    const auto& detail = warning.getMessageDetail();
    return warning.getErrorCode() == qpdf_e_damaged_pdf &&
           std::ranges::any_of(harmless, [&](std::string_view start) {
               return std::string_view(detail).starts_with(start);
           });
}

} // namespace

bool ReadingWarnings::loseContent(const std::vector<QPDFExc>& warnings) {
    return !std::ranges::all_of(warnings, harmlessWarning);
}

} // namespace pelorin::engine
