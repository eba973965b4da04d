#pragma once

#include "core/base/Bytes.h"
#include "core/base/Date.h"
#include "core/base/Shared.h"
#include "core/evidence/AppearanceComparison.h"
#include "core/evidence/ContrastEvidence.h"
#include "core/evidence/EvidenceSummary.h"
#include "core/evidence/MachineValidation.h"
#include "core/evidence/PDFAEvidence.h"
#include "core/evidence/ReviewGate.h"
#include "core/evidence/ReviewRecord.h"
#include "core/evidence/ReviewerSignOff.h"
#include "core/json/Json.h"
#include "core/model/AgentObservation.h"
#include "core/model/Finding.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

struct PDFInspection;

// The record of one validation pass over one exact output file: the hashes of the source and the
// output, the engine's inspection of the output, the independent validator's result or the reason
// there is none, and the evidence gathered about that output afterwards (contrast, appearance,
// PDF/A, human review, sign-offs, agent observations). Everything is bound to `outputSHA256`;
// review records and sign-offs made for another hash stay stored but do not count. The record
// itself checks nothing. The inspection has no equality, so neither has this record.
struct ValidationEvidence {
    std::int64_t schemaVersion = 0;
    std::string sourceSHA256;
    std::string outputSHA256;
    Date generatedAt;
    // "<validator name and version> / PDF/UA-<n>", naming the validator that actually ran.
    std::string validatorVersion;
    // Shared between copies of the record, so keeping it in a project's history costs little.
    Shared<PDFInspection> inspection;
    // Absent when validation did not complete.
    std::optional<MachineValidation> machine;
    // `executionComplete` or `executionError`.
    std::string executionStatus;
    // Why validation did not complete.
    std::optional<std::string> executionMessage;
    // The validator's XML report as written, whenever it produced one.
    std::optional<SharedBytes> rawXML;
    // "required" or "recorded".
    std::string humanReview;
    std::string readerTesting;
    // Never set to true by the system.
    bool conformanceEstablished = false;
    // In the order they were made.
    std::vector<ReviewRecord> reviews;
    std::optional<std::vector<AgentObservation>> agentObservations;
    std::optional<AppearanceComparison> appearanceComparison;
    // The local checks of the source, for comparison.
    std::optional<std::vector<Finding>> sourceChecks;
    std::optional<ContrastEvidence> contrast;
    std::optional<std::vector<ReviewerSignOff>> signOffs;
    std::optional<PDFAEvidence> pdfa;
    // Only the exported copy carries it.
    std::optional<EvidenceSummary> summary;

    static constexpr std::int64_t currentSchemaVersion = 2;
    // The execution status of a validation whose report was parsed, and of one that failed.
    static constexpr std::string_view executionComplete = "complete";
    static constexpr std::string_view executionError = "error";

    // The record of one validation run, as the engine bridge creates it: generated now, with
    // human review and reader testing "required", no conformance, no reviews and every later part
    // absent. `validator` is the name and version of the validator that ran (the bundled
    // validator's `ValidatorIdentity::nameAndVersion`, or the optional Java validator's), or
    // nothing when none ran. Never fails.
    static ValidationEvidence
    create(std::string sourceSHA256, std::string outputSHA256, PDFInspection inspection,
           std::optional<MachineValidation> machine, std::string executionStatus,
           std::optional<std::string> executionMessage, std::optional<SharedBytes> rawXML,
           const std::optional<std::string>& validator, const Clock& clock = SystemClock::shared());

    // "PDF/UA-2" when the output's PDF version starts with "2.", else "PDF/UA-1".
    std::string validationTarget() const;
    // The validator named in `validatorVersion`: the text before its last " / ".
    std::string validatorName() const;
    // The sign-offs made for this exact output (hashes compared exactly), in stored order.
    std::vector<ReviewerSignOff> currentSignOffs() const;

    // The WCAG 2.2 success criteria at level AA; every other WCAG criterion is at level A.
    static constexpr std::array<std::string_view, 24> levelAA = {
        "1.2.4",  "1.2.5",  "1.3.4",  "1.3.5", "1.4.3", "1.4.4", "1.4.5",  "1.4.10",
        "1.4.11", "1.4.12", "1.4.13", "2.4.5", "2.4.6", "2.4.7", "2.4.11", "2.5.7",
        "2.5.8",  "3.1.2",  "3.2.3",  "3.2.4", "3.3.3", "3.3.4", "3.3.8",  "4.1.3"};

    // The current result for a criterion: the last review record for `criterionID` made for
    // this exact output, whatever the recording times; null when there is none.
    const ReviewRecord* currentReview(std::string_view criterionID) const;
    // How the local checks changed between source and output, and how many validator rules
    // failed. Computed on every call; never fails.
    IssueSummary issueSummary() const;
    // One VPAT-style row per WCAG criterion of the review catalogue, in catalogue order, filled
    // only from the current human results; machine results never fill a row.
    std::vector<VPATRow> vpatRows() const;
    ReviewGate reviewGate() const { return ReviewGate::of(*this); }
    // The copy written as the evidence report: everything stored, plus a summary of what counts
    // for this output, and never a conformance claim. The record itself is not changed.
    ValidationEvidence forExport(const std::optional<ElapsedWorkReport>& elapsedWork) const;

    static ValidationEvidence fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
};

} // namespace pelorin
