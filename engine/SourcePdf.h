#pragma once

#include "core/base/Bytes.h"

#include <filesystem>

namespace pelorin::engine {

// The document an operation works on: "source.pdf" in the job folder, which is only read.
struct SourcePdf {
    static constexpr const char* name = "source.pdf";

    // What an operation says when its document is missing or cannot be read.
    struct Sentences {
        const char* missing;
        const char* unreadable;
    };
    static constexpr Sentences workOn{"The PDF to work on is missing. Your document is intact.",
                                      "The PDF to work on could not be read. Your document is "
                                      "intact."};

    // Its bytes, mapped read-only. Throws LocalError with a sentence when the file is missing,
    // unreadable or larger than the largest document the application opens.
    static SharedBytes read(const std::filesystem::path& folder,
                            const Sentences& sentences = workOn);
};

} // namespace pelorin::engine
