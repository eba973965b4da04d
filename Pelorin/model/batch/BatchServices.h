#pragma once

#include "Pelorin/model/document/EngineService.h"
#include "Pelorin/model/document/RecognitionService.h"
#include "Pelorin/model/document/StoreService.h"
#include "core/base/Bytes.h"
#include "core/base/Date.h"
#include "core/bridge/CancellationFlag.h"
#include "core/checks/ContrastReport.h"
#include "core/storage/FileSystem.h"
#include "core/structure/TaggingProposal.h"

#include <functional>

namespace pelorin {

// Everything a batch run reaches outside itself, each injectable so that tests give doubles. All
// of them outlive the run and are called from the run's one worker thread.
struct BatchServices {
    // Measures text contrast of a PDF; asks `isCancelled` between pages and then throws
    // CancellationError, and throws LocalError when the PDF cannot be read or rendered.
    using ContrastMeasurement = std::function<ContrastReport(
        const SharedBytes& pdf, const std::function<bool()>& isCancelled)>;
    // Proposes a structure plan for an untagged PDF; fails with LocalError, stops with
    // CancellationError once the flag is cancelled.
    using TagProposal =
        std::function<TaggingProposal(ByteView pdf, CancellationFlag& cancellation)>;
    // Whether a PDF counts as a scan, read from its page text.
    using ScanTest = std::function<bool(const SharedBytes& pdf)>;

    const EngineService& engine;
    TagProposal proposeTags;
    ContrastMeasurement measureContrast;
    const RecognitionService& recognition;
    ScanTest isScan;
    StoreService& store;
    // Reads the chosen files.
    FileSystem& files;
    const Clock& clock;
};

} // namespace pelorin
