#pragma once

// Validation evidence built in tests: an output whose machine side is clean, and review records
// appended as stored records (not through the creating rule, so any status can be written).

#include "core/evidence/ReviewCatalog.h"
#include "core/evidence/ValidationEvidence.h"
#include "core/model/PDFInspection.h"

#include <string>
#include <string_view>

namespace pelorin::test {

inline const std::string sourceHash(64, '1');
inline const std::string outputHash(64, 'a');
inline const std::string earlierHash(64, 'b');

// Complete, validator "pass", inspection of this output without checks, no reviews.
inline ValidationEvidence cleanEvidence() {
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.sha256 = outputHash;
    inspection.pdfVersion = "1.7";
    MachineValidation machine{"pass", "PDF/UA-1", {}, "required", "required"};
    TestClock clock(Date(757382400)); // 2025-01-01T00:00:00Z
    return ValidationEvidence::create(
        sourceHash, outputHash, std::move(inspection), std::move(machine),
        std::string(ValidationEvidence::executionComplete), std::nullopt, std::nullopt,
        "Pelorin PDF Validator 0.1.0", clock);
}

inline ReviewRecord review(std::string_view criterionID, std::string status,
                           std::string hash = outputHash, std::string notes = "Checked by hand.",
                           std::string reviewer = "Ada") {
    return {Uuid::random(),      std::string(criterionID), std::move(hash),  std::move(status),
            std::move(reviewer), "Screen reader",          std::move(notes), Date(757386000)};
}

// Replaces the shared inspection with an edited copy.
template <class Edit> void editInspection(ValidationEvidence& evidence, Edit edit) {
    PDFInspection copy = *evidence.inspection;
    edit(copy);
    evidence.inspection = std::move(copy);
}

inline Finding check(std::string id, std::string title, std::string status,
                     std::string detail = "") {
    Finding finding;
    finding.id = std::move(id);
    finding.title = std::move(title);
    finding.status = std::move(status);
    finding.detail = std::move(detail);
    return finding;
}

// Every catalogue criterion recorded with `status` for the output.
inline void reviewAll(ValidationEvidence& evidence, const std::string& status) {
    for (const ReviewCriterion& criterion : ReviewCatalog::criteria)
        evidence.reviews.push_back(review(criterion.id, status));
}

} // namespace pelorin::test
