#pragma once

#include "core/base/Bytes.h"
#include "core/checks/AdvisoryFacts.h"
#include "core/json/Json.h"

#include <filesystem>

namespace pelorin::engine {

// The "advisory_facts" operation: the page-layout facts of "source.pdf" for the advice-only
// checks: its hidden text (HiddenText), and where colour alone may carry meaning
// (ColorDifferences), read from the text a reader meets (no /Artifact content). A page that
// cannot be read, or holds more content than can be read, leaves the facts incomplete with a
// reason.
struct AdvisoryFactsOperation {
    static json::OrderedValue run(const json::Value& request, const std::filesystem::path& folder);

    // Throws PDFError when the bytes cannot be opened.
    static AdvisoryFacts facts(const SharedBytes& bytes);
};

} // namespace pelorin::engine
