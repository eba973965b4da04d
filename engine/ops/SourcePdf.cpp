#include "engine/ops/SourcePdf.h"

#include "core/base/LocalError.h"
#include "core/bridge/JobFiles.h"
#include "core/model/DocumentLimits.h"

#include <new>

namespace pelorin::engine {

SharedBytes SourcePdf::read(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::exists(folder / name, error)) {
        throw LocalError("The PDF to work on is missing. Your document is intact.");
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
        throw LocalError("The PDF to work on could not be read. Your document is intact.");
    }
}

} // namespace pelorin::engine
