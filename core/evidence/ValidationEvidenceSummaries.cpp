// The operations on a validation evidence record that need the review catalogue: the summary of
// changed checks, the VPAT-style rows and the copy written as the evidence report.

#include "core/evidence/ReviewCatalog.h"
#include "core/evidence/ValidationEvidence.h"
#include "core/model/PDFInspection.h"

#include <algorithm>
#include <map>

namespace pelorin {
namespace {

// Selects the WCAG criteria of the catalogue in vpatRows() and is cut off again in rowFor().
constexpr std::string_view wcagPrefix = "WCAG-";

std::int64_t failingCount(const std::vector<Finding>& checks) {
    return std::count_if(checks.begin(), checks.end(),
                         [](const Finding& check) { return check.status == "fail"; });
}

// Reports output checks whose status differs from the source check of the same id, in output
// order. A title check that goes from "fail" to "pass" gives one change; a check found on only one
// side gives none. The map holds views into `source`, which therefore must not change while it is
// in use.
std::vector<IssueSummary::Change> changesBetween(const std::vector<Finding>& source,
                                                 const std::vector<Finding>& output) {
    // The first source check of an id stands for it.
    std::map<std::string_view, std::string_view> sourceStatus;
    for (const Finding& check : source)
        sourceStatus.try_emplace(check.id, check.status);
    std::vector<IssueSummary::Change> changes;
    for (const Finding& check : output) {
        const auto it = sourceStatus.find(check.id);
        if (it != sourceStatus.end() && it->second != check.status)
            changes.push_back({check.title, std::string(it->second), check.status});
    }
    return changes;
}

// "cannot-tell" and unknown statuses end up at the same "Not Evaluated" as no record at all, so an
// undecided review never reads as support.
std::string conformanceOf(const ReviewRecord* record) {
    if (record == nullptr)
        return "Not Evaluated";
    if (record->status == "pass")
        return "Supports";
    if (record->status == "fail")
        return "Does Not Support";
    if (record->status == "not-applicable")
        return "Not Applicable";
    return "Not Evaluated";
}

// Compares whole numbers as text, so "1.4.1" does not match "1.4.10" or "1.4.11".
bool isLevelAA(std::string_view criterion) {
    const auto& levelAA = ValidationEvidence::levelAA;
    return std::find(levelAA.begin(), levelAA.end(), criterion) != levelAA.end();
}

// The id must begin with the prefix, which vpatRows() checks before calling: "WCAG-1.4.3" becomes
// criterion "1.4.3" at level AA, and "WCAG-1.1.1" becomes "1.1.1" at level A. A "cannot-tell"
// record still supplies its notes, reviewer and date, although the conformance column says "Not
// Evaluated".
VPATRow rowFor(const ReviewCriterion& criterion, const ReviewRecord* record) {
    VPATRow row;
    row.criterion = std::string(criterion.id.substr(wcagPrefix.size()));
    row.title = std::string(criterion.title);
    row.level = isLevelAA(row.criterion) ? "AA" : "A";
    row.conformance = conformanceOf(record);
    if (record != nullptr) {
        row.remarks = record->notes;
        row.reviewer = record->reviewer;
        row.recordedAt = record->recordedAt;
    }
    return row;
}

} // namespace

// Searches backwards because new reviews are appended: after a "pass" and a later "fail" for the
// same criterion and output, the "fail" is found. The pointer refers into `reviews` and must not
// be kept across a change to that list.
const ReviewRecord* ValidationEvidence::currentReview(std::string_view criterionID) const {
    const auto found = std::find_if(reviews.rbegin(), reviews.rend(), [&](const ReviewRecord& r) {
        return r.criterionID == criterionID && r.outputSHA256 == outputSHA256;
    });
    return found == reviews.rend() ? nullptr : &*found;
}

// Without source checks the before count and the changes keep their defaults, and likewise the
// failed rule count without a machine result. The after count includes output checks that have no
// source counterpart, so the changes need not add up to the difference between the two counts.
IssueSummary ValidationEvidence::issueSummary() const {
    IssueSummary result;
    if (sourceChecks) {
        result.beforeFailing = failingCount(*sourceChecks);
        result.changes = changesBetween(*sourceChecks, inspection->checks);
    }
    result.afterFailing = failingCount(inspection->checks);
    if (machine)
        result.machineFailedRules = static_cast<std::int64_t>(machine->failedRules.size());
    return result;
}

std::vector<VPATRow> ValidationEvidence::vpatRows() const {
    std::vector<VPATRow> rows;
    for (const ReviewCriterion& criterion : ReviewCatalog::criteria) {
        if (criterion.id.starts_with(wcagPrefix))
            rows.push_back(rowFor(criterion, currentReview(criterion.id)));
    }
    return rows;
}

// The summary is computed afresh from this record and replaces any summary the copy brought along.
// Clearing the conformance flag on the copy holds even if the stored record was loaded with it
// set.
ValidationEvidence
ValidationEvidence::forExport(const std::optional<ElapsedWorkReport>& elapsedWork) const {
    ValidationEvidence copy = *this;
    copy.summary = EvidenceSummary{issueSummary(), std::string(EvidenceSummary::vpatScopeText),
                                   vpatRows(),     currentSignOffs(),
                                   "none",         elapsedWork};
    copy.conformanceEstablished = false;
    return copy;
}

} // namespace pelorin
