#pragma once

#include <new>
#include <optional>
#include <stdexcept>

namespace pelorin::engine {

// Runs one reader of a document's objects or content. A reader that fails on damaged input gives
// nothing, so the inspection can go on without what it reads; running out of memory ends the
// whole operation.
template <class Read> auto unlessDamaged(Read read) -> std::optional<decltype(read())> {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace pelorin::engine
