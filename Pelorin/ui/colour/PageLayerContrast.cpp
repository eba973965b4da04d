/*
 * Runs both contrast measurements of one PDF through a single page source and returns them
 * together.
 */
#include "Pelorin/ui/colour/PageLayerContrast.h"

#include "core/checks/ContrastAudit.h"
#include "core/pdf/ContrastPageSource.h"

namespace pelorin::PageLayerContrast {

ContrastResults measure(const SharedBytes& pdf, const std::vector<GraphicFact>& facts,
                        const std::map<std::string, std::string>& drawn,
                        const std::function<bool()>& isCancelled) {
    ContrastPageSource pages{pdf};
    ContrastResults results;
    results.report = ContrastAudit::measure(pages, isCancelled);
    // Reached only if the text pass did not throw, so a caller gets both parts or neither.
    results.graphics = ContrastAudit::measureGraphics(pages, facts, drawn, isCancelled);
    return results;
}

} // namespace pelorin::PageLayerContrast
