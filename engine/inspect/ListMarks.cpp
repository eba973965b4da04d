#include "engine/inspect/ListMarks.h"

#include "engine/inspect/DrawingClusters.h"
#include "engine/inspect/MarkedContent.h"

#include <algorithm>
#include <set>

namespace pelorin::engine {

namespace {

constexpr double largestMark = 1.2;  // ems of its line a bullet is at most across and high
constexpr double thinnestMark = 1;   // points a bullet is at least across and high
constexpr double bulletReachEms = 3; // ems between a bullet and the start of its line

bool bulletBefore(const PageRect& mark, const TextLine& line) {
    const double em = line.fontSize;
    const double middle = (mark.y0 + mark.y1) / 2;
    return em > 0 && mark.x1 - mark.x0 <= largestMark * em &&
           mark.y1 - mark.y0 <= largestMark * em && mark.x1 <= line.box.x0 + 1 &&
           line.box.x0 - mark.x1 <= bulletReachEms * em && middle >= line.box.y0 &&
           middle <= line.box.y1;
}

} // namespace

std::vector<std::size_t> ListMarks::find(const PageContent& content,
                                         const std::vector<TextLine>& lines) {
    std::vector<std::size_t> marks;
    if (content.paths.size() > DrawingClusters::mostPaths) {
        return marks;
    }
    for (std::size_t i = 0; i < content.paths.size(); ++i) {
        const auto& path = content.paths[i];
        const auto& box = path.box;
        if ((!path.filled && !path.stroked) || path.shading || path.pattern || path.straightLine ||
            MarkedContent::isArtifact(content, path.markedContent) ||
            std::min(box.x1 - box.x0, box.y1 - box.y0) < thinnestMark) {
            continue;
        }
        if (std::ranges::any_of(lines,
                                [&](const TextLine& line) { return bulletBefore(box, line); })) {
            marks.push_back(i);
        }
    }
    return marks;
}

std::vector<std::size_t> ListMarks::outside(std::vector<std::size_t> marks,
                                            const std::vector<std::vector<std::size_t>>& pictures) {
    std::set<std::size_t> drawn;
    for (const auto& picture : pictures) {
        drawn.insert(picture.begin(), picture.end());
    }
    std::erase_if(marks, [&](std::size_t mark) { return drawn.contains(mark); });
    return marks;
}

} // namespace pelorin::engine
