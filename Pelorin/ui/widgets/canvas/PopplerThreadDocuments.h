#pragma once

#include "core/base/Bytes.h"

#include <cstddef>
#include <cstdint>

namespace Poppler {
class Document;
}

namespace pelorin {

// The Poppler documents a render thread opened, one set per thread (a Poppler document is not
// safe to share between threads). Each thread keeps the last `keptPopplerDocuments` it used, so
// that turning back to one (the original and the checked output of a project, in turn) parses
// nothing.
inline constexpr std::size_t keptPopplerDocuments = 2;

// This thread's document for the PDF `bytes` with serial number `serial`; null when the bytes do
// not open or are locked. Valid on this thread until it asks for other documents.
Poppler::Document* popplerThreadDocument(const SharedBytes& bytes, std::uint64_t serial);

// Keeps Poppler from reporting each problem of a damaged file on standard error; renders show
// what they can.
void quietPopplerErrors();

} // namespace pelorin
