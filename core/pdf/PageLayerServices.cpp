/*
 * Binds the engine's service callbacks to the page layer, creating a fresh page source inside each
 * comparison or contrast call so that these calls share no source.
 */
#include "core/pdf/PageLayerServices.h"

#include "core/checks/ContrastAudit.h"
#include "core/evidence/VisualComparison.h"
#include "core/pdf/AppearancePageSource.h"
#include "core/pdf/ContrastPageSource.h"
#include "core/pdf/OCRLayer.h"

namespace pelorin::PageLayerServices {

LocalEngine::Services engineServices() {
    LocalEngine::Services services;
    // checkCancellation returns nothing, so a stop has to come out of it as an exception;
    // isCancelled below answers with a bool instead.
    services.compareAppearance = [](const SharedBytes& source, const SharedBytes& output,
                                    const std::function<void()>& checkCancellation) {
        AppearancePageSource pages;
        return VisualComparison::compare(pages, source, output, checkCancellation);
    };
    services.measureContrast = [](const SharedBytes& pdf,
                                  const std::function<bool()>& isCancelled) {
        ContrastPageSource pages{pdf};
        return ContrastAudit::measure(pages, isCancelled);
    };
    services.drawTextLayer = OCRLayer::make;
    return services;
}

} // namespace pelorin::PageLayerServices
