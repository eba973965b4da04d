#pragma once

#include "Pelorin/model/document/DocumentModel.h"
#include "core/model/PDFInspection.h"

#include <atomic>

namespace pelorin::test {

// An advisory scan that finds nothing and counts how often it ran, for tests of when the checks
// run rather than of what they find. It may run on a worker thread.
inline DocumentModel::AdvisoryScan countingAdvisoryScan(std::atomic<int>& scans) {
    return [&scans](const SharedBytes&, const PDFInspection& inspection, const PDFEdits&,
                    const std::optional<AdvisoryFacts>& facts, const std::optional<std::string>&,
                    const std::function<bool()>&) {
        ++scans;
        return AdvisoryReport(inspection.sha256, facts);
    };
}

} // namespace pelorin::test
