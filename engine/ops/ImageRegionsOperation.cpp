#include "engine/ops/ImageRegionsOperation.h"

#include "core/pdf/ContentCollector.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/TextLines.h"
#include "engine/SourcePdf.h"
#include "engine/inspect/ContentItems.h"
#include "engine/inspect/MarkSection.h"
#include "engine/inspect/MarkedContent.h"
#include "engine/inspect/PageNumbers.h"
#include "engine/inspect/ReadableLines.h"
#include "engine/inspect/StructureReader.h"
#include "engine/inspect/UnlessDamaged.h"
#include "engine/ops/DisplayedPage.h"

#include <qpdf/QPDF.hh>

namespace pelorin::engine {

namespace {

constexpr double nearbyMargin = 72; // points around an image in which text counts as near
constexpr std::size_t maximumNearbyBytes = 2000;

bool near(const PageRect& image, const PageRect& line) {
    return line.x0 <= image.x1 + nearbyMargin && line.x1 >= image.x0 - nearbyMargin &&
           line.y0 <= image.y1 + nearbyMargin && line.y1 >= image.y0 - nearbyMargin;
}

std::string nearbyText(const std::vector<TextLine>& lines, const PageRect& image) {
    std::vector<TextLine> close;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(close),
                 [&](const TextLine& line) { return near(image, line.box); });
    auto text = joinLines(close);
    if (text.size() > maximumNearbyBytes) {
        // Cut at a character boundary, never inside a UTF-8 sequence.
        auto end = maximumNearbyBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        text.resize(end);
    }
    return text;
}

class RegionReader {
public:
    explicit RegionReader(const MarkOwners& owners) : owners_(owners), marks_(owners) {}

    void add(const PageContent& content, std::int64_t number) {
        static const std::vector<PageAnnotation> noAnnotations;
        const CollectedPage page{content, number, noAnnotations};
        marks_.add(page);
        items_.add(page);
        auto items = items_.take();
        auto item = items.begin();
        const DisplayedPage displayed(content);
        const auto lines = readableLines(content);
        for (const auto& image : content.images) {
            if (MarkedContent::isArtifact(content, image.markedContent)) {
                continue;
            }
            item = std::find_if(item, items.end(), [](const auto& i) { return i.kind == "image"; });
            ImageRegion region;
            region.id = "region " + std::to_string(regions_.size() + 1);
            region.page = number;
            // An image may reach past the page, even far beyond it under a degenerate
            // matrix; only its part on the page is shown and can be described.
            region.bounds = displayed.boundsOnPage(image.box);
            region.pageSize = displayed.size();
            region.pixels = std::vector<std::int64_t>{image.width, image.height};
            if (item != items.end()) {
                region.contentID = (item++)->id;
            }
            if (const auto* owner = MarkedContent::owner(owners_, content, image.markedContent)) {
                region.nodeID = owner->second;
            }
            region.nearbyText = nearbyText(lines, image.box);
            regions_.push_back(std::move(region));
        }
    }

    std::vector<ImageRegion> takeRegions() { return std::move(regions_); }
    MarkTexts takeTexts() { return marks_.takeTexts(); }

private:
    const MarkOwners& owners_;
    MarkSection marks_;
    ContentItems items_{nullptr}; // read for the places of its items, not their weight
    std::vector<ImageRegion> regions_;
};

// The text a tag's content draws: its marked content and its child tags, in /K order.
std::string drawnText(std::size_t node, const StructureReader::Result& structure,
                      const MarkTexts& texts) {
    std::string text;
    for (const auto& part : structure.parts[node]) {
        std::string piece;
        if (part.mark) {
            const auto found = texts.find(*part.mark);
            piece = found != texts.end() ? found->second : std::string();
        } else if (part.child < structure.parts.size()) {
            piece = drawnText(part.child, structure, texts);
        }
        text += text.empty() || piece.empty() ? piece : " " + piece;
    }
    return text;
}

std::map<std::string, std::string> formulas(const StructureReader::Result& structure,
                                            const MarkTexts& texts) {
    std::map<std::string, std::string> found;
    for (std::size_t i = 0; i < structure.nodes.size() && i < structure.parts.size(); ++i) {
        const auto& node = structure.nodes[i];
        if (node.effectiveRole != "Formula") {
            continue;
        }
        auto text = !node.actualText.empty() ? node.actualText : drawnText(i, structure, texts);
        text = !text.empty() ? text : node.alt;
        if (!text.empty()) {
            found.emplace(node.id, std::move(text));
        }
    }
    return found;
}

} // namespace

json::OrderedValue ImageRegionsOperation::run(const json::Value&,
                                              const std::filesystem::path& folder) {
    return regions(SourcePdf::read(folder)).toJson();
}

ReviewRegions ImageRegionsOperation::regions(const SharedBytes& bytes) {
    PDFDocument document(bytes);
    auto& objects = document.objects();
    const PageNumbers pages(objects);
    const auto structure = unlessDamaged([&] { return StructureReader::read(objects, pages); });
    static const MarkOwners noOwners;
    RegionReader reader(structure ? structure->owners : noOwners);
    for (std::size_t i = 0; i < document.pageCount(); ++i) {
        if (const auto content =
                unlessDamaged([&] { return ContentCollector::collect(document, i); })) {
            reader.add(*content, static_cast<std::int64_t>(i) + 1);
        }
    }
    ReviewRegions result;
    result.regions = reader.takeRegions();
    if (structure) {
        result.formulas = formulas(*structure, reader.takeTexts());
    }
    return result;
}

} // namespace pelorin::engine
