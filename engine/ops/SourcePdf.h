#pragma once

#include "core/base/Bytes.h"

#include <filesystem>

namespace pelorin::engine {

// The document an operation works on: "source.pdf" in the job folder, which is only read.
struct SourcePdf {
    static constexpr const char* name = "source.pdf";

    // Its bytes. Throws LocalError with a sentence when the file is missing, unreadable or larger
    // than the largest document the application opens.
    static SharedBytes read(const std::filesystem::path& folder);
};

} // namespace pelorin::engine
