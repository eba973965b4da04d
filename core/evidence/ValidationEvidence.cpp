/*
 * Creates the evidence record, reads and writes it as JSON, and answers the questions that need
 * nothing but the record's own fields. create() joins the validator's name and the PDF/UA target
 * into one string, and validatorName() takes that string apart again, so both depend on the same
 * separator. The target itself is derived from the inspected PDF version, not parsed back from the
 * string. fromJson() and toJson() must stay in step with each other and with the field order of
 * the struct.
 */
#include "core/evidence/ValidationEvidence.h"

#include "core/evidence/ValidatorIdentity.h"
#include "core/model/PDFInspection.h"

#include <algorithm>
#include <iterator>

namespace pelorin {
namespace {

// The spaces matter: the slash inside "PDF/UA-1" has none around it, so a search for the separator
// cannot match there.
constexpr std::string_view targetSeparator = " / ";

// Version "2.0" gives "PDF/UA-2". Everything else, such as "1.7" or an empty version, gives
// "PDF/UA-1".
std::string validationTargetOf(const PDFInspection& inspection) {
    return inspection.pdfVersion.starts_with("2.") ? "PDF/UA-2" : "PDF/UA-1";
}

} // namespace

ValidationEvidence
ValidationEvidence::create(std::string sourceSHA256, std::string outputSHA256,
                           PDFInspection inspection, std::optional<MachineValidation> machine,
                           std::string executionStatus, std::optional<std::string> executionMessage,
                           std::optional<SharedBytes> rawXML,
                           const std::optional<std::string>& validator, const Clock& clock) {
    ValidationEvidence evidence;
    evidence.schemaVersion = currentSchemaVersion;
    evidence.sourceSHA256 = std::move(sourceSHA256);
    evidence.outputSHA256 = std::move(outputSHA256);
    evidence.generatedAt = clock.now();
    // Must run before `inspection` is moved into the record below, because the target is read from
    // the parameter. With the bundled validator and a PDF 2.0 output the result is "Pelorin PDF
    // Validator 0.1.0 / PDF/UA-2"; without a validator it starts with "No validator ran".
    evidence.validatorVersion = (validator ? *validator : std::string(ValidatorIdentity::noneRan)) +
                                std::string(targetSeparator) + validationTargetOf(inspection);
    evidence.inspection = std::move(inspection);
    evidence.machine = std::move(machine);
    evidence.executionStatus = std::move(executionStatus);
    evidence.executionMessage = std::move(executionMessage);
    evidence.rawXML = std::move(rawXML);
    evidence.humanReview = "required";
    evidence.readerTesting = "required";
    return evidence;
}

std::string ValidationEvidence::validationTarget() const {
    return validationTargetOf(*inspection);
}

// Searching from the end keeps a validator name that itself contains " / " whole. If the separator
// is absent, rfind() gives npos and substr() returns the entire string.
std::string ValidationEvidence::validatorName() const {
    const std::size_t separator = validatorVersion.rfind(targetSeparator);
    return validatorVersion.substr(0, separator);
}

// Absent sign-offs and sign-offs that are all for other outputs both give an empty list. The
// result holds copies, so changing it does not touch the record.
std::vector<ReviewerSignOff> ValidationEvidence::currentSignOffs() const {
    std::vector<ReviewerSignOff> current;
    if (!signOffs)
        return current;
    std::copy_if(
        signOffs->begin(), signOffs->end(), std::back_inserter(current),
        [this](const ReviewerSignOff& signOff) { return signOff.outputSHA256 == outputSHA256; });
    return current;
}

// The values fill the struct by position, so their order must be exactly the declaration order of
// the fields; swapping two neighbours of the same type, such as the two hashes, would still
// compile. The conformance flag is taken as stored, and forExport() is what resets it.
ValidationEvidence ValidationEvidence::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::int64_t>("schemaVersion"),
            reader.required<std::string>("sourceSHA256"),
            reader.required<std::string>("outputSHA256"),
            reader.required<Date>("generatedAt"),
            reader.required<std::string>("validatorVersion"),
            reader.required<Shared<PDFInspection>>("inspection"),
            reader.optional<MachineValidation>("machine"),
            reader.required<std::string>("executionStatus"),
            reader.optional<std::string>("executionMessage"),
            reader.optional<SharedBytes>("rawXML"),
            reader.required<std::string>("humanReview"),
            reader.required<std::string>("readerTesting"),
            reader.required<bool>("conformanceEstablished"),
            reader.required<std::vector<ReviewRecord>>("reviews"),
            reader.optional<std::vector<AgentObservation>>("agentObservations"),
            reader.optional<AppearanceComparison>("appearanceComparison"),
            reader.optional<std::vector<Finding>>("sourceChecks"),
            reader.optional<ContrastEvidence>("contrast"),
            reader.optional<std::vector<ReviewerSignOff>>("signOffs"),
            reader.optional<PDFAEvidence>("pdfa"),
            reader.optional<EvidenceSummary>("summary")};
}

// The keys must match those read by fromJson(). A field added to the struct needs an entry in
// both, or it is lost when a record is saved and loaded.
json::OrderedValue ValidationEvidence::toJson() const {
    return json::ObjectWriter()
        .add("schemaVersion", schemaVersion)
        .add("sourceSHA256", sourceSHA256)
        .add("outputSHA256", outputSHA256)
        .add("generatedAt", generatedAt)
        .add("validatorVersion", validatorVersion)
        .add("inspection", inspection)
        .add("machine", machine)
        .add("executionStatus", executionStatus)
        .add("executionMessage", executionMessage)
        .add("rawXML", rawXML)
        .add("humanReview", humanReview)
        .add("readerTesting", readerTesting)
        .add("conformanceEstablished", conformanceEstablished)
        .add("reviews", reviews)
        .add("agentObservations", agentObservations)
        .add("appearanceComparison", appearanceComparison)
        .add("sourceChecks", sourceChecks)
        .add("contrast", contrast)
        .add("signOffs", signOffs)
        .add("pdfa", pdfa)
        .add("summary", summary)
        .take();
}

} // namespace pelorin
