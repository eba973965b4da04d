/*
 * Passes each EngineService call unchanged to one LocalEngine, so the document model can depend on
 * the abstract interface alone. Nothing is cached, locked or translated on the way: results,
 * exceptions and cancellation come through as the engine gives them, and a call blocks for as long
 * as the engine takes.
 */
#pragma once

#include "Pelorin/model/document/EngineService.h"
#include "core/bridge/LocalEngine.h"
#include "core/model/PDFInspection.h"

namespace pelorin {

// The engine service of the application: the outside engine program run by LocalEngine.
class LocalEngineService final : public EngineService {
public:
    // Stores only a reference, so the engine must outlive this service.
    explicit LocalEngineService(const LocalEngine& engine) : engine_(engine) {}

    PDFInspection inspect(ByteView pdf, CancellationFlag& cancellation) const override {
        return engine_.inspect(pdf, cancellation);
    }
    std::pair<SharedBytes, ValidationEvidence>
    prepare(const LocalProject& project, CancellationFlag& cancellation) const override {
        return engine_.prepare(project, cancellation);
    }
    std::pair<SharedBytes, PDFInspection>
    searchableCopy(const LocalProject& project, CancellationFlag& cancellation) const override {
        return engine_.searchableCopy(project, cancellation);
    }
    std::pair<SharedBytes, PDFInspection> pageCopy(const LocalProject& project,
                                                   const PagePlan& plan,
                                                   CancellationFlag& cancellation) const override {
        return engine_.pageCopy(project, plan, cancellation);
    }
    AdvisoryFacts advisoryFacts(ByteView pdf, std::int64_t pages,
                                CancellationFlag& cancellation) const override {
        return engine_.advisoryFacts(pdf, pages, cancellation);
    }
    TaggingProposal proposeTags(ByteView pdf, CancellationFlag& cancellation) const override {
        return engine_.proposeTags(pdf, cancellation);
    }
    ReviewRegions reviewRegions(ByteView pdf, CancellationFlag& cancellation) const override {
        return engine_.reviewRegions(pdf, cancellation);
    }

private:
    // Not owned. The interface lets calls run at the same time, and no lock here puts them in
    // turn, so LocalEngine itself has to cope with overlapping const calls.
    const LocalEngine& engine_;
};

} // namespace pelorin
