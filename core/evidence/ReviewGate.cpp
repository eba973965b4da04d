/*
 * Turns the evidence for one output into the numbers behind the sign-off decision. The machine
 * verdict and the human tally are worked out independently. The tally walks the catalogue, not the
 * records, so each criterion counts at most once.
 */
#include "core/evidence/ReviewGate.h"

#include "core/evidence/ReviewCatalog.h"
#include "core/evidence/ValidationEvidence.h"
#include "core/model/PDFInspection.h"

#include <algorithm>

namespace pelorin {
namespace {

bool machinePassedFor(const ValidationEvidence& evidence) {
    const PDFInspection& inspection = *evidence.inspection;
    // `machine` is tested before it is dereferenced. Only "fail" blocks here, so an inspection
    // with no checks gets through this step.
    return evidence.executionStatus == ValidationEvidence::executionComplete && evidence.machine &&
           evidence.machine->status == "pass" && inspection.sha256 == evidence.outputSHA256 &&
           std::none_of(inspection.checks.begin(), inspection.checks.end(),
                        [](const Finding& check) { return check.status == "fail"; });
}

bool completes(const ReviewRecord& record, const ReviewCriterion& criterion) {
    // "fail", "cannot-tell" and a stored "not-applicable" on a required criterion all leave the
    // item outstanding.
    return record.status == "pass" || (record.status == "not-applicable" && !criterion.required);
}

} // namespace

ReviewGate ReviewGate::of(const ValidationEvidence& evidence) {
    ReviewGate gate;
    gate.machinePassed = machinePassedFor(evidence);
    for (const ReviewCriterion& criterion : ReviewCatalog::criteria) {
        const ReviewRecord* current = evidence.currentReview(criterion.id);
        if (current == nullptr)
            continue;
        gate.completed += completes(*current, criterion) ? 1 : 0;
        gate.failed += current->status == "fail" ? 1 : 0;
    }
    // With 60 passes, 2 fails, 1 "cannot-tell" and 1 item without a record, `completed` is 60,
    // `failed` 2 and `outstanding` 64 - 60 = 4.
    gate.outstanding = static_cast<std::int64_t>(ReviewCatalog::count) - gate.completed;
    return gate;
}

} // namespace pelorin
