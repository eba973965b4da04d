#include "engine/inspect/MarkSection.h"

#include "core/pdf/TextLines.h"
#include "engine/SideBySide.h"
#include "engine/inspect/ContentIds.h"
#include "engine/inspect/DrawingOrder.h"
#include "engine/inspect/MarkedContent.h"
#include "engine/inspect/PageBoxes.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

namespace pelorin::engine {

// What one marked-content sequence, or the unmarked content of a page, drew.
struct MarkSection::Drawn {
    std::vector<std::size_t> glyphs;
    std::optional<PageRect> box;
    bool images = false;
    bool paths = false;

    void cover(const PageRect& more) { box = box ? unite(*box, more) : more; }
};

namespace {

// The fewest marks moved on one thread when they are taken.
constexpr std::size_t marksPerThread = 4096;

PDFMark mark(std::int64_t page, std::string kind, std::string text,
             const std::optional<PageRect>& box, std::optional<std::string> ref) {
    PDFMark made;
    made.page = page;
    made.kind = std::move(kind);
    made.text = std::move(text);
    if (box) {
        made.bounds = PageBoxes::bounds(*box);
    }
    made.ref = std::move(ref);
    return made;
}

std::string kindOf(const MarkSection::Drawn& drawn) {
    return !drawn.glyphs.empty() ? "text" : drawn.images ? "image" : "graphic";
}

int runMarkedContent(const PageContent& content, const TextGlyph& glyph) {
    const auto run = static_cast<std::size_t>(glyph.run);
    return glyph.run >= 0 && run < content.runs.size() ? content.runs[run].markedContent : -1;
}

// Adds `more` to the text of a sequence drawn in pieces: the pieces that drew text, joined by
// single spaces.
void appendDrawnText(std::string& known, const std::string& more) {
    if (!known.empty() && !more.empty()) {
        known += ' ';
    }
    known += more;
}

// The lines of text that `glyphs` of the page draw, joined by the page's `lines` (one for all
// the sequences of a page, as building its tables walks every marked sequence of the page).
std::vector<TextLine> linesOf(TextLines& lines, const std::vector<std::size_t>& glyphs) {
    for (auto glyph : glyphs) {
        lines.add(glyph);
    }
    return lines.take();
}

} // namespace

MarkSection::Page MarkSection::read(const MarkOwners& owners, const PageContent& content,
                                    std::int64_t number) {
    std::map<int, Drawn> owned; // by the sequence that holds the MCID, in drawing order
    Drawn unowned;
    std::vector<std::pair<DrawingOrder, PDFMark>> loose; // unmarked marks of this page
    // The claimed entry around each marked-content entry and its owner, looked up once rather
    // than for every glyph in it.
    std::vector<int> claimedOf(content.markedContent.size());
    std::vector<const MarkOwners::value_type*> ownerOf(content.markedContent.size());
    for (std::size_t i = 0; i < ownerOf.size(); ++i) {
        claimedOf[i] = MarkedContent::claimedEntry(owners, content, static_cast<int>(i));
        const auto* claimed = MarkedContent::entry(content, claimedOf[i]);
        ownerOf[i] = claimed != nullptr ? MarkedContent::claim(owners, content, *claimed) : nullptr;
    }
    std::set<int> crossed; // the innermost sequences of crossed content
    // Files an item under the sequence of the tag that owns it, or under the unowned content;
    // null for an artifact.
    const auto file = [&](int markedContent, const PageRect& box) -> Drawn* {
        if (MarkedContent::isArtifact(content, markedContent)) {
            if (claimedOf[static_cast<std::size_t>(markedContent)] >= 0) {
                crossed.insert(markedContent);
            }
            return nullptr;
        }
        Drawn* drawn = &unowned;
        if (markedContent >= 0 && static_cast<std::size_t>(markedContent) < ownerOf.size() &&
            ownerOf[static_cast<std::size_t>(markedContent)] != nullptr) {
            drawn = &owned[claimedOf[static_cast<std::size_t>(markedContent)]];
        }
        drawn->cover(box);
        return drawn;
    };
    for (std::size_t i = 0; i < content.glyphs.size(); ++i) {
        if (auto* drawn =
                file(runMarkedContent(content, content.glyphs[i]), content.glyphs[i].box)) {
            drawn->glyphs.push_back(i);
        }
    }
    for (const auto& image : content.images) {
        if (auto* drawn = file(image.markedContent, image.box); drawn != nullptr) {
            drawn->images = true;
            if (drawn == &unowned) {
                loose.emplace_back(drawingOrder(image.op, image.pageOperator),
                                   mark(number, "image", "", image.box, std::nullopt));
            }
        }
    }
    // Paths drawn one after another without other unmarked content between them are one mark.
    std::optional<PageRect> series;
    for (const auto& path : content.paths) {
        auto* drawn = file(path.markedContent, path.box);
        if (drawn != nullptr) {
            drawn->paths = true;
        }
        if (drawn != &unowned) {
            series.reset();
        } else if (series) {
            series = unite(*series, path.box);
            loose.back().second.bounds = PageBoxes::bounds(*series);
        } else {
            series = path.box;
            loose.emplace_back(drawingOrder(path.op, path.pageOperator),
                               mark(number, "graphic", "", path.box, std::nullopt));
        }
    }

    Page page;
    page.crossed = crossed.size();
    TextLines lines(content);
    for (const auto& [entryIndex, drawn] : owned) {
        const auto& entry = content.markedContent[static_cast<std::size_t>(entryIndex)];
        page.owned.push_back({ownerOf[static_cast<std::size_t>(entryIndex)],
                              mark(number, kindOf(drawn), joinLines(linesOf(lines, drawn.glyphs)),
                                   drawn.box, "mc " + ContentIds::op(entry.op))});
    }
    std::unordered_map<MarkKey, std::size_t, MarkKey::Hash> textOf; // its place in page.texts
    for (const auto& [owner, found] : page.owned) {
        const auto [place, added] = textOf.try_emplace(owner->first, page.texts.size());
        if (added) {
            page.texts.emplace_back(owner->first, found.text);
        } else {
            appendDrawnText(page.texts[place->second].second, found.text);
        }
    }
    for (auto& line : linesOf(lines, unowned.glyphs)) {
        const auto& run = content.runs[line.segments.front().run];
        loose.emplace_back(drawingOrder(run.op, run.pageOperator),
                           mark(number, "text", joinLines({line}), line.box, std::nullopt));
    }
    std::stable_sort(loose.begin(), loose.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, found] : loose) {
        page.unmarked.push_back(std::move(found));
    }
    return page;
}

void MarkSection::add(Page page, const std::vector<PageAnnotation>& annotations,
                      std::int64_t number) {
    owned_.push_back(std::move(page.owned));
    texts_.push_back(std::move(page.texts));
    std::move(page.unmarked.begin(), page.unmarked.end(), std::back_inserter(unmarked_));
    crossed_ += page.crossed;
    for (const auto& annotation : annotations) {
        if (annotation.kind == PageAnnotation::Kind::link && !annotation.structParent) {
            unmarked_.push_back(
                mark(number, "link", annotation.text, annotation.rect, annotation.ref));
        }
    }
}

std::map<std::string, std::vector<PDFMark>> MarkSection::takeNodeMarks(std::size_t threads) {
    // Each tag's place in order of its first mark, its number of marks, and the place of the
    // tag of each mark of each page.
    std::unordered_map<std::string_view, std::size_t> placeOfTag;
    std::vector<std::string_view> tags;
    std::vector<std::size_t> counts;
    std::vector<std::vector<std::size_t>> tagOf(owned_.size());
    std::size_t total = 0;
    for (std::size_t page = 0; page < owned_.size(); ++page) {
        tagOf[page].reserve(owned_[page].size());
        for (const auto& owned : owned_[page]) {
            const auto [found, added] = placeOfTag.try_emplace(owned.owner->second, tags.size());
            if (added) {
                tags.push_back(owned.owner->second);
                counts.push_back(0);
            }
            ++counts[found->second];
            tagOf[page].push_back(found->second);
        }
        total += owned_[page].size();
    }
    std::vector<std::vector<PDFMark>> marks(tags.size());
    // Each thread moves the marks of its own share of the tags, in page and drawing order.
    const auto parts =
        std::clamp<std::size_t>(total / marksPerThread, 1, std::max<std::size_t>(threads, 1));
    sideBySide(parts, [&](std::size_t part) {
        for (std::size_t tag = part; tag < tags.size(); tag += parts) {
            marks[tag].reserve(counts[tag]);
        }
        for (std::size_t page = 0; page < owned_.size(); ++page) {
            for (std::size_t i = 0; i < owned_[page].size(); ++i) {
                const auto tag = tagOf[page][i];
                if (tag % parts == part) {
                    marks[tag].push_back(std::move(owned_[page][i].mark));
                }
            }
        }
    });
    std::vector<std::size_t> order(tags.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](auto a, auto b) { return tags[a] < tags[b]; });
    std::map<std::string, std::vector<PDFMark>> taken;
    for (const auto tag : order) {
        taken.emplace_hint(taken.end(), tags[tag], std::move(marks[tag]));
    }
    owned_.clear();
    return taken;
}

MarkTexts MarkSection::takeTexts() {
    std::size_t total = 0;
    for (const auto& page : texts_) {
        total += page.size();
    }
    MarkTexts taken;
    taken.reserve(total);
    for (auto& page : texts_) {
        for (auto& [key, text] : page) {
            const auto [known, added] = taken.try_emplace(key, std::move(text));
            if (!added) {
                appendDrawnText(known->second, text);
            }
        }
    }
    texts_.clear();
    return taken;
}

} // namespace pelorin::engine
