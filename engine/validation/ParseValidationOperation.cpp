/*
 * Answers a validation request from a report file in the job folder. The flavour selects one of
 * two fixed file names, the file is read whole within a size limit, and ValidationReport::parse
 * turns its text into the result that is returned as JSON. The request's text is only compared and
 * does not become part of the path.
 */
#include "engine/validation/ParseValidationOperation.h"

#include "core/base/LocalError.h"
#include "core/model/DocumentLimits.h"
#include "core/model/PDFAClaim.h"
#include "engine/validation/ValidationReport.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace pelorin::engine {

namespace {

std::string reportName(const json::Value& request) {
    const auto found = request.find("flavour");
    if (found == request.end() || !found->is_string()) {
        throw LocalError("The validation request names no validator flavour.");
    }
    const std::string& flavour = found->get_ref<const std::string&>();
    if (flavour == "ua1" || flavour == "ua2")
        return "validation.xml";
    const auto& known = PDFAClaim::validatorFlavours;
    if (std::find(known.begin(), known.end(), flavour) != known.end()) {
        return "validation-pdfa.xml";
    }
    throw LocalError("The validation request names a validator flavour this engine does not know.");
}

std::string readReport(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload reports a missing file through error instead of throwing, so it gets
    // the sentence below.
    const auto size = std::filesystem::file_size(path, error);
    if (error || !std::filesystem::is_regular_file(path, error)) {
        throw LocalError("The validator wrote no report. No validation result is recorded.");
    }
    // Checked before reading, so a report over the limit is not loaded; one of exactly the limit
    // passes.
    if (size > static_cast<std::uintmax_t>(DocumentLimits::maximumValidatorReportBytes)) {
        throw LocalError("The validator's report exceeded its safe size limit.");
    }
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit and is refused here, while an
    // empty file gives an empty string.
    if (!file && !file.eof()) {
        throw LocalError("The validator's report could not be read. No validation result is "
                         "recorded.");
    }
    return text;
}

} // namespace

json::OrderedValue parseValidation(const json::Value& request,
                                   const std::filesystem::path& folder) {
    const std::string report = readReport(folder / reportName(request));
    return ValidationReport::parse(report).toJson();
}

} // namespace pelorin::engine
