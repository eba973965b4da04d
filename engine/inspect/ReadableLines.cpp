#include "engine/inspect/ReadableLines.h"

#include "engine/inspect/MarkedContent.h"

namespace pelorin::engine {

std::vector<TextLine> readableLines(const PageContent& content) {
    TextLines lines(content);
    for (std::size_t i = 0; i < content.glyphs.size(); ++i) {
        const auto run = static_cast<std::size_t>(content.glyphs[i].run);
        if (run < content.runs.size() &&
            !MarkedContent::isArtifact(content, content.runs[run].markedContent)) {
            lines.add(i);
        }
    }
    return lines.take();
}

} // namespace pelorin::engine
