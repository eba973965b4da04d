#pragma once

#include "tests/evidence/EvidenceFixture.h"
#include "tests/review_workspace/FakeReviewHost.h"
#include "tests/storage/ProjectFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelorin::test {

// The first catalogue criteria: a WCAG criterion that may not apply, then a required one.
inline constexpr const char* optionalCriterion = "WCAG-1.1.1";
inline constexpr const char* requiredCriterion = "AT-PRIMARY";
inline constexpr const char* recordRefusal =
    "Record a reviewer, test method and meaningful evidence or an applicability reason. Required "
    "PDF and reader checks cannot be marked not applicable.";

// A project whose checked output has clean machine evidence; `prepare` changes the evidence.
inline LocalProject reviewedProject(const std::function<void(ValidationEvidence&)>& prepare = {}) {
    LocalProject project = sampleProject();
    ValidationEvidence evidence = cleanEvidence();
    if (prepare)
        prepare(evidence);
    project.evidence = std::move(evidence);
    return project;
}

} // namespace pelorin::test
