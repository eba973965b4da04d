#include "engine/SourcePdf.h"

#include "core/base/LocalError.h"
#include "core/bridge/JobFiles.h"
#include "core/model/DocumentLimits.h"

#include <new>

namespace pelorin::engine {

SharedBytes SourcePdf::read(const std::filesystem::path& folder, const Sentences& sentences) {
    std::error_code error;
    if (!std::filesystem::exists(folder / name, error)) {
        throw LocalError(sentences.missing);
    }
    try {
        return JobFiles::readShared(folder / name,
                                    static_cast<std::uint64_t>(DocumentLimits::maximumBytes),
                                    "Choose a PDF no larger than 250 MB.");
    } catch (const LocalError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw LocalError(sentences.unreadable);
    }
}

} // namespace pelorin::engine
