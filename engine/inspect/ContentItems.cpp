#include "engine/inspect/ContentItems.h"

#include "core/base/Text.h"
#include "engine/inspect/DrawingClusters.h"
#include "engine/inspect/DrawingOrder.h"
#include "engine/inspect/LinkAreas.h"
#include "engine/inspect/ListMarks.h"
#include "engine/inspect/MarkedContent.h"
#include "engine/inspect/PageBoxes.h"
#include "engine/inspect/ReadableLines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace pelorin::engine {

namespace {

constexpr double minLineStep = 0.3; // ems from one line of a block to the next
constexpr double maxLineStep = 1.8;
constexpr double maxSizeRatio = 1.25; // font sizes within one block
constexpr double runGapEms = 1;       // ems between text-showing operators that part two runs

double centerY(const PageRect& box) {
    return (box.y0 + box.y1) / 2;
}

bool joinsBlock(const TextLine& previous, const TextLine& next) {
    const double small = std::min(previous.fontSize, next.fontSize);
    const double large = std::max(previous.fontSize, next.fontSize);
    if (small <= 0 || large / small > maxSizeRatio) {
        return false;
    }
    const double step = centerY(previous.box) - centerY(next.box);
    return step >= minLineStep * large && step <= maxLineStep * large &&
           next.box.x0 < previous.box.x1 && next.box.x1 > previous.box.x0;
}

std::vector<std::vector<TextLine>> blocksOf(std::vector<TextLine> lines) {
    std::vector<std::vector<TextLine>> blocks;
    for (auto& line : lines) {
        if (blocks.empty() || !joinsBlock(blocks.back().back(), line)) {
            blocks.emplace_back();
        }
        blocks.back().push_back(std::move(line));
    }
    return blocks;
}

// Two runs drawn one right after the other in the same text object of the same stream.
bool consecutive(const TextRun& first, const TextRun& second) {
    return second.op.stream == first.op.stream && second.op.generation == first.op.generation &&
           second.pageOperator == first.pageOperator && second.textObject == first.textObject;
}

// The median of the sizes of some text, to a hundredth of a point; none without a size.
std::optional<double> medianSize(std::vector<double> sizes) {
    if (sizes.empty()) {
        return std::nullopt;
    }
    const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
    std::nth_element(sizes.begin(), middle, sizes.end());
    if (*middle <= 0) {
        return std::nullopt;
    }
    return std::round(*middle * 100) / 100;
}

void addFace(std::vector<std::size_t>& faces, std::size_t face) {
    if (std::ranges::find(faces, face) == faces.end()) {
        faces.push_back(face);
    }
}

PDFContentItem item(std::string id, std::int64_t page, std::string kind, std::string text,
                    const PageRect& box) {
    PDFContentItem made;
    made.id = std::move(id);
    made.page = page;
    made.kind = std::move(kind);
    made.text = std::move(text);
    made.bounds = PageBoxes::bounds(box);
    return made;
}

} // namespace

void ContentItems::add(const CollectedPage& page) {
    const auto& content = page.content;
    std::vector<std::pair<DrawingOrder, std::size_t>> order;
    const auto first = items_.size();
    drawn_.clear();
    auto lines = readableLines(content);
    auto marks = ListMarks::find(content, lines);
    const auto pictures = DrawingClusters::find(content, marks);
    marks = ListMarks::outside(std::move(marks), pictures);
    for (const auto& block : blocksOf(std::move(lines))) {
        const auto& run = content.runs[block.front().segments.front().run];
        order.emplace_back(drawingOrder(run.op, run.pageOperator), items_.size());
        addBlock(page, block);
    }
    for (const auto& image : content.images) {
        if (!MarkedContent::isArtifact(content, image.markedContent)) {
            order.emplace_back(drawingOrder(image.op, image.pageOperator), items_.size());
            addImage(page, image);
        }
    }
    for (const auto& paths : pictures) {
        const auto& path = content.paths[paths.front()];
        order.emplace_back(drawingOrder(path.op, path.pageOperator), items_.size());
        addDrawing(page, paths);
    }
    for (const auto mark : marks) {
        const auto& path = content.paths[mark];
        order.emplace_back(drawingOrder(path.op, path.pageOperator), items_.size());
        items_.push_back(item(ids_.take("mark " + ContentIds::place(path.op, path.pageOperator)),
                              page.number, "mark", "", path.box));
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PDFContentItem> drawn;
    drawn.reserve(order.size());
    for (const auto& [position, index] : order) {
        drawn.push_back(std::move(items_[index]));
    }
    items_.resize(first);
    std::move(drawn.begin(), drawn.end(), std::back_inserter(items_));
    for (const auto& annotation : page.annotations) {
        addAnnotation(page, annotation);
    }
}

void ContentItems::addBlock(const CollectedPage& page, const std::vector<TextLine>& lines) {
    const auto& runs = page.content.runs;
    std::vector<PageRect> links;
    for (const auto& annotation : page.annotations) {
        if (annotation.kind == PageAnnotation::Kind::link) {
            links.push_back(annotation.rect);
        }
    }
    std::vector<PDFContentItem> children;
    const TextRun* blockFirst = nullptr;
    const TextRun* blockLast = nullptr;
    std::vector<std::size_t> blockFaces;
    for (const auto& line : lines) {
        for (std::size_t s = 0; s < line.segments.size();) {
            std::size_t end = s + 1;
            const auto textOf = [&](const TextSegment& segment) {
                return std::string_view(line.text).substr(segment.begin,
                                                          segment.end - segment.begin);
            };
            // The faces of the run's text: white space shows no weight.
            std::vector<std::size_t> faces;
            const auto addFaceOf = [&](const TextSegment& segment) {
                const auto text = Text::trim(textOf(segment));
                if (!text.empty()) {
                    addFace(faces, faces_.faceOf(page.content, runs[segment.run], text.size()));
                }
            };
            addFaceOf(line.segments[s]);
            const auto link =
                LinkAreas::under(line.segments[s].box, textOf(line.segments[s]), links);
            while (end < line.segments.size() &&
                   line.segments[end].run == line.segments[end - 1].run + 1 &&
                   consecutive(runs[line.segments[end - 1].run], runs[line.segments[end].run]) &&
                   line.segments[end].box.x0 - line.segments[end - 1].box.x1 <=
                       runGapEms * line.fontSize &&
                   LinkAreas::under(line.segments[end].box, textOf(line.segments[end]), links) ==
                       link) {
                addFaceOf(line.segments[end]);
                ++end;
            }
            const auto& firstRun = runs[line.segments[s].run];
            const auto& lastRun = runs[line.segments[end - 1].run];
            PageRect box = line.segments[s].box;
            for (std::size_t k = s + 1; k < end; ++k) {
                box = unite(box, line.segments[k].box);
            }
            const auto begin = line.segments[s].begin;
            auto text = Text::trim(
                std::string_view(line.text).substr(begin, line.segments[end - 1].end - begin));
            const auto id = ContentIds::span(firstRun.op, firstRun.pageOperator, lastRun.op,
                                             lastRun.pageOperator);
            children.push_back(item(ids_.take("run " + id), page.number, "text", text, box));
            std::vector<double> sizes;
            for (auto k = s; k < end; ++k) {
                sizes.push_back(runs[line.segments[k].run].pageFontSize);
            }
            children.back().size = medianSize(std::move(sizes));
            for (const auto face : faces) {
                addFace(blockFaces, face);
            }
            facesOf_.emplace_back(children.back().id, std::move(faces));
            blockFirst = blockFirst != nullptr ? blockFirst : &firstRun;
            blockLast = &lastRun;
            s = end;
        }
    }
    PageRect box = lines.front().box;
    for (const auto& line : lines) {
        box = unite(box, line.box);
    }
    const auto id = ContentIds::span(blockFirst->op, blockFirst->pageOperator, blockLast->op,
                                     blockLast->pageOperator);
    auto block = item(ids_.take("text " + id), page.number, "text", joinLines(lines), box);
    std::vector<double> sizes;
    for (const auto& child : children) {
        sizes.push_back(child.size.value_or(0));
    }
    block.size = medianSize(std::move(sizes));
    block.children = std::move(children);
    facesOf_.emplace_back(block.id, std::move(blockFaces));
    items_.push_back(std::move(block));
}

std::set<std::string> ContentItems::wholly(const std::vector<bool>& faces) const {
    std::set<std::string> ids;
    for (const auto& [id, of] : facesOf_) {
        if (!of.empty() && std::ranges::all_of(of, [&](auto face) { return faces[face]; })) {
            ids.insert(id);
        }
    }
    return ids;
}

void ContentItems::addImage(const CollectedPage& page, const ImagePainting& image) {
    items_.push_back(item(ids_.take("image " + ContentIds::place(image.op, image.pageOperator)),
                          page.number, "image", "", image.box));
}

// Two paths drawn one right after the other in one stream, with no text or image between.
bool ContentItems::adjacent(const PageContent& content, std::size_t first, std::size_t second) {
    const auto& a = content.paths[first];
    const auto& b = content.paths[second];
    const bool inForm = !(a.pageOperator == a.op);
    const bool sameDrawing = inForm ? a.pageOperator == b.pageOperator : b.pageOperator == b.op;
    if (second != first + 1 || a.op.stream != b.op.stream || a.op.generation != b.op.generation ||
        !sameDrawing) {
        return false;
    }
    if (drawn_.empty()) {
        for (const auto& run : content.runs) {
            drawn_.push_back(drawingOrder(run.op, run.pageOperator));
        }
        for (const auto& image : content.images) {
            drawn_.push_back(drawingOrder(image.op, image.pageOperator));
        }
        drawn_.emplace_back(std::numeric_limits<std::int64_t>::max(),
                            std::numeric_limits<std::int64_t>::max()); // made once a page
        std::ranges::sort(drawn_);
    }
    const auto between = std::ranges::upper_bound(drawn_, drawingOrder(a.op, a.pageOperator));
    return *between >= drawingOrder(b.op, b.pageOperator);
}

void ContentItems::addDrawing(const CollectedPage& page, const std::vector<std::size_t>& paths) {
    const auto& content = page.content;
    std::vector<PDFContentItem> children;
    PageRect box = content.paths[paths.front()].box;
    for (std::size_t p = 0; p < paths.size();) {
        std::size_t end = p + 1;
        PageRect part = content.paths[paths[p]].box;
        while (end < paths.size() && adjacent(content, paths[end - 1], paths[end])) {
            part = unite(part, content.paths[paths[end]].box);
            ++end;
        }
        const auto& first = content.paths[paths[p]];
        const auto& last = content.paths[paths[end - 1]];
        children.push_back(item(ids_.take("path " + ContentIds::span(first.op, first.pageOperator,
                                                                     last.op, last.pageOperator)),
                                page.number, "drawing", "", part));
        box = unite(box, part);
        p = end;
    }
    const auto& first = content.paths[paths.front()];
    const auto& last = content.paths[paths.back()];
    auto drawing = item(ids_.take("drawing " + ContentIds::span(first.op, first.pageOperator,
                                                                last.op, last.pageOperator)),
                        page.number, "drawing", "", box);
    drawing.children = std::move(children);
    items_.push_back(std::move(drawing));
}

void ContentItems::addAnnotation(const CollectedPage& page, const PageAnnotation& annotation) {
    const bool link = annotation.kind == PageAnnotation::Kind::link;
    items_.push_back(
        item(ids_.take((link ? "link " : "form ") + ContentIds::annotation(annotation.ref)),
             page.number, link ? "link" : "form", annotation.text, annotation.rect));
    if (link && !annotation.target.empty()) {
        linkTargets_.emplace(items_.back().id, annotation.target);
    }
}

} // namespace pelorin::engine
