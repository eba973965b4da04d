/*
 * Stands in for the inspection engine, so that tests can choose page counts, failures and the
 * moment of cancellation through file text and a hook. Each inspection counts itself, runs the
 * hook, checks for cancellation and only then reads the bytes. The other engine operations throw,
 * so a test that reaches one by mistake fails visibly.
 */
#pragma once

#include "Pelorin/model/document/EngineService.h"
#include "core/base/LocalError.h"
#include "core/model/PDFInspection.h"

#include <functional>
#include <string>

namespace pelorin::test {

// Inspects a file whose text is its page count; "bad" fails as a damaged PDF would.
class ScriptedEngine final : public EngineService {
public:
    // Mutable because inspect is const; it is raised before the hook runs, so the first call is
    // number 1.
    mutable int calls = 0;
    // May be left empty. It can set the flag it is given, which cancels the very call it runs in.
    std::function<void(int call, CancellationFlag&)> during;

    PDFInspection inspect(ByteView pdf, CancellationFlag& cancellation) const override {
        ++calls;
        if (during)
            during(calls, cancellation);
        cancellation.check();
        const std::string text(pdf.begin(), pdf.end());
        if (text == "bad")
            throw LocalError("The local worker stopped or reached its time limit. Your saved "
                             "work is intact.");
        PDFInspection inspection;
        // The text "12" gives 12 pages and a size of 2 bytes. Text that does not start with a
        // number, or an empty file, makes stoll throw std::invalid_argument instead of LocalError.
        inspection.pageCount = std::stoll(text);
        inspection.sizeBytes = static_cast<std::int64_t>(pdf.size());
        return inspection;
    }
    std::pair<SharedBytes, ValidationEvidence> prepare(const LocalProject&,
                                                       CancellationFlag&) const override {
        throw LocalError("unused");
    }
    std::pair<SharedBytes, PDFInspection> searchableCopy(const LocalProject&,
                                                         CancellationFlag&) const override {
        throw LocalError("unused");
    }
    std::pair<SharedBytes, PDFInspection> pageCopy(const LocalProject&, const PagePlan&,
                                                   CancellationFlag&) const override {
        throw LocalError("unused");
    }
    AdvisoryFacts advisoryFacts(ByteView, std::int64_t, CancellationFlag&) const override {
        throw LocalError("unused");
    }
    TaggingProposal proposeTags(ByteView, CancellationFlag&) const override {
        throw LocalError("unused");
    }
    ReviewRegions reviewRegions(ByteView, CancellationFlag&) const override {
        throw LocalError("unused");
    }
};

} // namespace pelorin::test
