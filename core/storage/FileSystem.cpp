#include "core/storage/FileSystem.h"

#include "core/base/ReservedBytes.h"

#include <algorithm>

namespace pelorin {

namespace {

// Small enough to stay in the processor's cache between the read and the copy out of it.
constexpr std::uint64_t pieceSize = std::uint64_t{1} << 20;

} // namespace

void ReadableFile::readOnto(Bytes& bytes, std::uint64_t count) {
    count = std::min(count, remaining());
    Bytes piece(static_cast<std::size_t>(std::min(count, pieceSize)));
    while (count > 0) {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, piece.size()));
        const std::size_t got = readInto(std::span(piece).first(wanted));
        if (got == 0)
            break;
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
        count -= got;
    }
}

Bytes ReadableFile::readRemaining() {
    Bytes bytes = reservedBytes(static_cast<std::size_t>(remaining()));
    readOnto(bytes, remaining());
    return bytes;
}

} // namespace pelorin
