#pragma once

#include "core/base/Bytes.h"

namespace pelorin {

struct LocalTranscript;

// The invisible text layer of a searchable copy: a new PDF with one page per source page, of the
// same displayed size, on which every reviewed recognised line is laid down as invisible text
// filling the line's box. The engine's "searchable_copy" operation merges it with the source.
namespace OCRLayer {

// Limits that keep a layer bounded.
inline constexpr std::size_t maxPages = 1000;
inline constexpr std::size_t maxLinesPerPage = 5000;
inline constexpr std::size_t maxLineCharacters = 10'000;         // grapheme clusters
inline constexpr std::size_t maxDocumentCharacters = 20'000'000; // grapheme clusters
inline constexpr double boxTolerance = 0.00001; // a box may pass the page's edge by this much

// The layer for `source` (its exact bytes) and its transcript. Before returning, reads the text
// of the new PDF back through the page layer and requires it to equal the reviewed lines (joined
// by spaces, compared in Normalization Form C with white space collapsed), so that a searchable
// copy never carries text other than what the user confirmed. Throws LocalError with the first
// failure and returns nothing then; source and transcript are only read.
Bytes make(ByteView source, const LocalTranscript& transcript);

} // namespace OCRLayer

} // namespace pelorin
