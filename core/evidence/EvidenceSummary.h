#pragma once

// The summary that only the exported copy of a validation evidence record carries: how the local
// checks changed, VPAT-style rows filled only from human review of this exact output, the current
// sign-offs and the working-time report. These records carry no logic of their own.

#include "core/base/Date.h"
#include "core/evidence/ReviewerSignOff.h"
#include "core/json/Json.h"
#include "core/model/ElapsedWorkReport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// Before-and-after counts of failing checks.
struct IssueSummary {
    // One check whose status differs between source and output.
    struct Change {
        // The check's title in the output, its status in the source and in the output.
        std::string title;
        std::string before;
        std::string after;

        static Change fromJson(const json::ObjectReader& reader);
        json::OrderedValue toJson() const;
        friend bool operator==(const Change& a, const Change& b);
    };

    // Failing local checks of the source; absent when the evidence has no source checks.
    std::optional<std::int64_t> beforeFailing;
    // Failing local checks of the output.
    std::int64_t afterFailing = 0;
    // Rules the validator reported as failed; absent without a machine result.
    std::optional<std::int64_t> machineFailedRules;
    std::vector<Change> changes;

    static IssueSummary fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const IssueSummary&, const IssueSummary&) = default;
};

// One VPAT-style row for a WCAG criterion of the review catalogue.
struct VPATRow {
    // The WCAG criterion number, such as "1.4.3".
    std::string criterion;
    std::string title;
    // "A" or "AA".
    std::string level;
    // "Supports", "Does Not Support", "Not Applicable" or "Not Evaluated".
    std::string conformance;
    // The notes of the review record the row comes from; empty without one.
    std::string remarks;
    std::optional<std::string> reviewer;
    std::optional<Date> recordedAt;

    static VPATRow fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const VPATRow& a, const VPATRow& b);
};

struct EvidenceSummary {
    IssueSummary issues;
    // Always `vpatScopeText`.
    std::string vpatScope;
    std::vector<VPATRow> vpat;
    // The sign-offs of this exact output.
    std::vector<ReviewerSignOff> signOffs;
    // Always "none": the system never claims conformance.
    std::string conformanceClaim;
    std::optional<ElapsedWorkReport> elapsedWork;

    static constexpr std::string_view vpatScopeText =
        "VPAT-style summary, not a completed VPAT or Accessibility Conformance Report. Every row "
        "comes only from a human review result recorded for this exact output. Automated results "
        "never fill it, and items without a recorded result are Not Evaluated. Pelorin makes no "
        "conformance claim.";

    static EvidenceSummary fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const EvidenceSummary& a, const EvidenceSummary& b);
};

} // namespace pelorin
