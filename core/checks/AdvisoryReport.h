#pragma once

#include "core/checks/AdvisoryFacts.h"
#include "core/checks/HiddenFinding.h"
#include "core/checks/HiddenLine.h"
#include "core/checks/LanguageReport.h"
#include "core/checks/VagueLink.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelorin {

// The result of one advisory scan of one source PDF. A plain value held in memory.
struct AdvisoryReport {
    std::string sourceSHA256; // lower-case hexadecimal SHA-256 of the scanned PDF
    // The engine's facts, or empty lists with the reason they are missing, or none.
    std::optional<AdvisoryFacts> facts;
    std::vector<VagueLink> links;
    std::optional<std::string> linksReason; // why link text was not checked
    std::vector<HiddenLine> hiddenLines;
    bool hiddenTruncated = false;            // more hidden lines were found than listed
    std::optional<std::string> hiddenReason; // why hidden text was not listed
    LanguageReport language;

    AdvisoryReport(std::string sourceSHA256, std::optional<AdvisoryFacts> facts);

    // The hidden lines classified against the facts.
    HiddenReport hidden() const;

    // A copy without the items whose set-aside key is in `keys`; everything else unchanged.
    AdvisoryReport leavingOut(const std::set<std::string>& keys) const;
};

} // namespace pelorin
