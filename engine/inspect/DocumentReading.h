#pragma once

#include "engine/inspect/ContentSections.h"
#include "engine/inspect/DocumentFacts.h"
#include "engine/inspect/InteractiveReader.h"
#include "engine/inspect/NavigationReader.h"
#include "engine/inspect/RepairBarriers.h"
#include "engine/inspect/StructureReader.h"

#include <optional>

namespace pelorin {
class PDFDocument;
}

namespace pelorin::engine {

class PageNumbers;

// Everything that inspection and repair read of an opened document before anything changes it:
// each reader of its objects runs unless damaged (a reader that fails leaves its part empty and
// marks the document damaged), then the content collector reads its pages once. The barriers to
// repairing it come from all of that, so a repair refuses exactly what an inspection reports.
struct DocumentReading {
    std::optional<DocumentFacts> facts;
    std::optional<StructureReader::Result> structure;
    std::optional<InteractiveReader::Result> interactive;
    std::optional<NavigationReader::Result> navigation;
    bool hasOutline = false;
    ContentSections content;
    RepairBarriers barriers;

    // Throws only when memory runs out.
    static DocumentReading read(PDFDocument& document, const PageNumbers& pages);
};

} // namespace pelorin::engine
