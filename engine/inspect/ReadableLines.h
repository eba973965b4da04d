#pragma once

#include "core/pdf/PageContent.h"
#include "core/pdf/TextLines.h"

#include <vector>

namespace pelorin::engine {

// The text lines of a page that a reader meets: every glyph outside /Artifact content, joined
// into lines (TextLines) in drawing order.
std::vector<TextLine> readableLines(const PageContent& content);

} // namespace pelorin::engine
