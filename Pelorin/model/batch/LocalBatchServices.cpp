/*
 * Wires the batch run's service bundle to the application's engine, recognition, store, file and
 * clock objects. Tag proposals go through the engine, which the callback holds by reference; the
 * contrast and scan callbacks capture nothing and work on the PDF bytes each call hands them.
 */
#include "Pelorin/model/batch/LocalBatchServices.h"

#include "core/batch/BatchRemediation.h"
#include "core/checks/ContrastAudit.h"
#include "core/pdf/ContrastPageSource.h"

namespace pelorin {

BatchServices localBatchServices(const EngineService& engine, const RecognitionService& recognition,
                                 StoreService& store, FileSystem& files, const Clock& clock) {
    return BatchServices{
        .engine = engine,
        .proposeTags =
            [&engine](ByteView pdf, CancellationFlag& cancellation) {
                return engine.proposeTags(pdf, cancellation);
            },
        .measureContrast =
            [](const SharedBytes& pdf, const std::function<bool()>& isCancelled) {
                // Built anew for each call, so two measurements share no page source.
                ContrastPageSource pages{pdf};
                return ContrastAudit::measure(pages, isCancelled);
            },
        .recognition = recognition,
        .isScan = [](const SharedBytes& pdf) { return BatchRemediation::isScan(pdf); },
        .store = store,
        .files = files,
        .clock = clock,
    };
}

} // namespace pelorin
