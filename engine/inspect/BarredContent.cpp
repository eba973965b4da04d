#include "engine/inspect/BarredContent.h"

#include <algorithm>

namespace pelorin::engine {

namespace {

bool unindexed(const OperatorRef& op) {
    return op.index < 0;
}

} // namespace

BarredContent BarredContent::of(const PageContent& content) {
    BarredContent barred;
    barred.pageContent = std::ranges::find(content.unindexedStreams, content.pageObject) !=
                         content.unindexedStreams.end();
    for (const auto& draw : content.unindexedDraws) {
        if (!unindexed(draw)) {
            barred.draws.push_back(draw);
        }
    }
    return barred;
}

PageContent BarredContent::listable(PageContent content) {
    if (content.unindexedStreams.empty()) {
        return content;
    }
    std::erase_if(content.paths, [](const PathPainting& path) { return unindexed(path.op); });
    std::erase_if(content.images, [](const ImagePainting& image) { return unindexed(image.op); });
    std::vector<TextGlyph> glyphs;
    std::vector<TextRun> runs;
    for (auto& run : content.runs) {
        if (unindexed(run.op)) {
            continue;
        }
        const auto first = run.firstGlyph;
        run.firstGlyph = glyphs.size();
        for (std::size_t i = first; i < first + run.glyphCount && i < content.glyphs.size(); ++i) {
            glyphs.push_back(std::move(content.glyphs[i]));
            glyphs.back().run = static_cast<int>(runs.size());
        }
        run.glyphCount = glyphs.size() - run.firstGlyph;
        runs.push_back(std::move(run));
    }
    content.glyphs = std::move(glyphs);
    content.runs = std::move(runs);
    return content;
}

} // namespace pelorin::engine
