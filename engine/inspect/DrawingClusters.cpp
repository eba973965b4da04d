#include "engine/inspect/DrawingClusters.h"

#include "core/base/DisjointSets.h"
#include "engine/inspect/MarkedContent.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace pelorin::engine {

namespace {

constexpr double pathGap = 1.5;        // points between the boxes of paths of one cluster
constexpr double pictureReach = 6;     // points between a picture and the paths it takes in
constexpr double smallestPicture = 24; // points a picture is at least wide and high
constexpr double thinnestShape = 2;    // points across of a path that is no rule
// A filled strip at most this many points across and ten times as long is a rule too: the side
// of a thick border, filled with its mitred corners as a narrow trapezoid (a stroked wavy line of
// a diagram is no rule).
constexpr double widestBorder = 4;
constexpr double borderLength = 10;      // times its width
constexpr double backgroundShare = 0.25; // of the page's area: a path that large is a background
constexpr std::size_t shapesAlone = 2;   // shapes that draw a picture even around text
// Of a cluster's area, the share its text covers from which it is mostly text: a box around a
// note, a listing or a slide's block, whose shadow or scroll arrows are no picture. The labels
// of a drawing cover far less of it (on the beamer, TikZ and pgfplots manuals, 95% of the drawn
// pictures stay under this share; the boxes of web manuals that are no box shape lie above it).
constexpr double mostlyText = 0.25;

double widthOf(const PageRect& box) {
    return box.x1 - box.x0;
}

double heightOf(const PageRect& box) {
    return box.y1 - box.y0;
}

bool within(const PageRect& inner, const PageRect& outer) {
    return inner.x0 >= outer.x0 - pathGap && inner.x1 <= outer.x1 + pathGap &&
           inner.y0 >= outer.y0 - pathGap && inner.y1 <= outer.y1 + pathGap;
}

// Within a gap of the paths that join a picture.
bool reaches(const PageRect& a, const PageRect& b) {
    return a.x0 - pictureReach <= b.x1 && b.x0 - pictureReach <= a.x1 &&
           a.y0 - pictureReach <= b.y1 && b.y0 - pictureReach <= a.y1;
}

// A box, rounded or not, is drawn around something (text, a listing, a picture); a shape is drawn
// for its own sake.
bool isShape(const PathPainting& path) {
    const double across = std::min(widthOf(path.box), heightOf(path.box));
    const double along = std::max(widthOf(path.box), heightOf(path.box));
    return !path.straightLine && !path.rectangle && !path.roundedRectangle &&
           across >= thinnestShape &&
           (path.stroked || across > widestBorder || along < borderLength * across);
}

// Of the bullets among `paths`, those in a list's column: another of them stands at the same left
// edge, a line or more below or above (two bullets' heights apart at least), where the heads of
// two arrows side by side before a label are far closer. Sorted.
std::vector<std::size_t> listBullets(const PageContent& content,
                                     const std::vector<std::size_t>& paths,
                                     const std::vector<std::size_t>& bullets) {
    std::vector<std::size_t> among;
    for (const auto i : paths) {
        if (std::ranges::binary_search(bullets, i)) {
            among.push_back(i);
        }
    }
    const auto middle = [](const PageRect& box) { return (box.y0 + box.y1) / 2; };
    std::vector<std::size_t> listed;
    for (const auto i : among) {
        const auto& box = content.paths[i].box;
        if (std::ranges::any_of(among, [&](std::size_t j) {
                const auto& other = content.paths[j].box;
                return std::abs(other.x0 - box.x0) <= 1 &&
                       std::abs(middle(other) - middle(box)) >= 2 * heightOf(box);
            })) {
            listed.push_back(i);
        }
    }
    std::ranges::sort(listed);
    return listed;
}

// The page's text runs by their left edge, for finding those within a box without going over
// every run for every box.
class RunsByLeft {
public:
    explicit RunsByLeft(const PageContent& content) {
        for (const auto& run : content.runs) {
            if (run.glyphCount > 0) {
                runs_.push_back(&run);
            }
        }
        std::ranges::sort(runs_, {}, [](const TextRun* run) { return run->box.x0; });
    }

    // Calls `visit` with each run that lies within `box`, until it returns true; says whether it
    // did.
    template <class Visit> bool anyWithin(const PageRect& box, Visit visit) const {
        auto at = std::ranges::lower_bound(runs_, box.x0 - pathGap, {},
                                           [](const TextRun* run) { return run->box.x0; });
        for (; at != runs_.end() && (*at)->box.x0 <= box.x1 + pathGap; ++at) {
            if (within((*at)->box, box) && visit(**at)) {
                return true;
            }
        }
        return false;
    }

    bool holdsText(const PageRect& box) const {
        return anyWithin(box, [](const TextRun&) { return true; });
    }

    // The share of the box's area that the runs within it cover.
    double textShare(const PageRect& box) const {
        double covered = 0;
        anyWithin(box, [&](const TextRun& run) {
            covered += widthOf(run.box) * heightOf(run.box);
            return false;
        });
        const double area = widthOf(box) * heightOf(box);
        return area > 0 ? covered / area : 0;
    }

private:
    std::vector<const TextRun*> runs_;
};

} // namespace

std::vector<std::vector<std::size_t>>
DrawingClusters::find(const PageContent& content, const std::vector<std::size_t>& bullets) {
    const auto& page = widthOf(content.cropBox) > 0 ? content.cropBox : content.mediaBox;
    const double background = backgroundShare * widthOf(page) * heightOf(page);
    std::vector<std::size_t> taking;
    for (std::size_t i = 0; i < content.paths.size(); ++i) {
        const auto& path = content.paths[i];
        if (!path.shading && !path.pattern &&
            !MarkedContent::isArtifact(content, path.markedContent) &&
            (background <= 0 || widthOf(path.box) * heightOf(path.box) < background)) {
            taking.push_back(i);
        }
    }
    if (taking.size() > mostPaths) {
        return {};
    }
    // Across the paths sorted by their left edge, each joins those still open to its right.
    auto byLeft = taking;
    std::ranges::sort(byLeft, {}, [&](std::size_t i) { return content.paths[i].box.x0; });
    DisjointSets clusters(content.paths.size());
    std::vector<std::size_t> open;
    for (const auto i : byLeft) {
        const auto& box = content.paths[i].box;
        std::erase_if(open,
                      [&](std::size_t j) { return content.paths[j].box.x1 + pathGap < box.x0; });
        for (const auto j : open) {
            const auto& other = content.paths[j].box;
            if (other.y0 - pathGap <= box.y1 && box.y0 - pathGap <= other.y1) {
                clusters.join(i, j);
            }
        }
        open.push_back(i);
    }
    struct Cluster {
        std::vector<std::size_t> paths;
        PageRect box;
        bool picture = false;
        bool text = false; // mostly text
    };
    std::map<std::size_t, Cluster> byRoot;
    for (const auto i : taking) {
        auto& cluster = byRoot[clusters.root(i)];
        cluster.box =
            cluster.paths.empty() ? content.paths[i].box : unite(cluster.box, content.paths[i].box);
        cluster.paths.push_back(i);
    }
    const RunsByLeft runs(content);
    std::vector<Cluster> found;
    for (auto& [root, cluster] : byRoot) {
        const auto listed = listBullets(content, cluster.paths, bullets);
        std::size_t shapes = 0;
        bool alone = false; // a shape that holds no text
        for (const auto i : cluster.paths) {
            const auto& path = content.paths[i];
            if (isShape(path) && !std::ranges::binary_search(listed, i)) {
                ++shapes;
                alone = alone || (shapes == 1 && !runs.holdsText(path.box));
            }
        }
        cluster.text = runs.textShare(cluster.box) >= mostlyText;
        cluster.picture = widthOf(cluster.box) >= smallestPicture &&
                          heightOf(cluster.box) >= smallestPicture && !cluster.text &&
                          (shapes >= shapesAlone || (shapes > 0 && alone));
        found.push_back(std::move(cluster));
    }
    // A picture takes in the paths that reach it, a diagram's boxes and lines between its arrows,
    // but no box of text beside it.
    std::vector<std::vector<std::size_t>> pictures;
    for (auto& picture : found) {
        if (!picture.picture) {
            continue;
        }
        for (bool grew = true; grew;) {
            grew = false;
            for (auto& other : found) {
                if (&other != &picture && !other.paths.empty() && !other.text &&
                    reaches(other.box, picture.box)) {
                    picture.box = unite(picture.box, other.box);
                    picture.paths.insert(picture.paths.end(), other.paths.begin(),
                                         other.paths.end());
                    other.paths.clear();
                    grew = true;
                }
            }
        }
    }
    for (auto& cluster : found) {
        if (cluster.picture && !cluster.paths.empty()) {
            std::ranges::sort(cluster.paths);
            pictures.push_back(std::move(cluster.paths));
        }
    }
    std::ranges::sort(pictures, {}, [](const auto& paths) { return paths.front(); });
    return pictures;
}

} // namespace pelorin::engine
