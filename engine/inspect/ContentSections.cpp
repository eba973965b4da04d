/*
 * Goes through the pages in order, hands each one to a collector per section, then turns the
 * collectors into sections. A page that fails to read or holds too much content ends the walk, and
 * the reason then stands in place of the marks, items, colors, graphics and fonts, so a partial
 * section is not passed off as complete. Content parsed only by recovering still fills the
 * sections but marks the result damaged. A failure outside the reading of a single page is caught
 * around the whole walk and leaves a result of reasons alone.
 */
#include "engine/inspect/ContentSections.h"

#include "core/pdf/PDFDocument.h"
#include "engine/SideBySide.h"
#include "engine/inspect/BarredContent.h"
#include "engine/inspect/ColorSection.h"
#include "engine/inspect/ContentItems.h"
#include "engine/inspect/FontSection.h"
#include "engine/inspect/GraphicSection.h"
#include "engine/inspect/InspectionWorkers.h"
#include "engine/inspect/MarkSection.h"
#include "engine/inspect/PageCollection.h"
#include "engine/inspect/UnlessDamaged.h"

#include <qpdf/QPDF.hh>

#include <functional>
#include <iterator>
#include <tuple>
#include <utility>

namespace pelorin::engine {

namespace {

const std::string unreadablePage =
    "A page of this PDF could not be read, so its page content is not reported.";
const std::string tooMuchContent =
    "This PDF's pages hold more content than can be inspected, so its page content is not "
    "reported.";
// For a tagged document this is the authoring reason even when a page is unreadable or truncated.
const std::string alreadyTagged =
    "This PDF already has tags. Edit its existing tags in the structure workspace.";

// What kept the sections from being complete.
struct Problems {
    bool unreadable = false;
    bool truncated = false;
    bool unparsed = false; // content read only by recovering from syntax errors

    // The reason of every section; empty when they are complete.
    std::string reason() const {
        // `unparsed` gives no reason, because such content still fills the sections and only sets
        // `damaged`.
        if (unreadable) {
            return unreadablePage;
        }
        return truncated ? tooMuchContent : std::string();
    }
};

// Both `data` and `section` deduce Section, so passing an lvalue does not compile, and the move
// below takes only from temporaries or values the caller has given up.
template <typename Section>
void place(std::optional<Section>& data, std::string& reasonField, const std::string& reason,
           Section&& section) {
    reasonField = reason;
    if (reason.empty()) {
        data = std::move(section);
    }
}

ContentSections unavailable(const std::string& reason, bool tagged) {
    ContentSections sections;
    sections.marksReason = sections.colorReason = sections.graphicsReason = sections.fontReason =
        reason;
    sections.authoringReason = tagged ? alreadyTagged : reason;
    sections.damaged = true;
    return sections;
}

ContentSections read(PDFDocument& document, PageCollection& collection, const MarkOwners& owners,
                     bool tagged) {
    SubstituteFonts substitutes;
    MarkSection marks(owners);
    ContentItems items(&document.objects());
    ColorSection colors;
    GraphicSection graphics;
    FontSection fonts(document.objects(), substitutes);
    Problems problems;
    ContentSections sections;
    const auto& pages = document.objects().getAllPages();
    // Must come before the first take: DocumentReading starts the collection before it has read
    // the structure tree, so the owners reach it only here.
    collection.readMarksBy(owners);
    for (std::size_t i = 0; i < document.pageCount() && i < pages.size(); ++i) {
        // The three reads share one guard, so a failure in the annotations or appearance fonts
        // counts as an unreadable page too.
        auto collected = unlessDamaged([&] {
            return std::tuple{collection.take(i), readPageAnnotations(pages[i]),
                              AppearanceFonts::read(pages[i])};
        });
        if (!collected) {
            problems.unreadable = true;
            break;
        }
        auto& [prepared, annotations, appearanceFonts] = *collected;
        const auto& content = prepared.content;
        problems.truncated |= content.truncated;
        problems.unparsed |= !content.damagedStreams.empty();
        // Leaves before any collector or `barred` sees the truncated page; `unparsed` is already
        // noted, so damage on this page is still reported.
        if (problems.truncated) {
            break;
        }
        const CollectedPage page{content, static_cast<std::int64_t>(i) + 1, annotations};
        if (auto barred = BarredContent::of(content); !barred.empty()) {
            sections.barred.emplace(page.number, std::move(barred));
        }
        // Only the marks and colors are moved out of `prepared`; `content` has to stay intact,
        // since the items, graphics and fonts read it through `page`.
        marks.add(std::move(prepared.marks), annotations, page.number);
        if (!tagged) {
            items.add(page);
        }
        colors.add(std::move(prepared.colors), page.number);
        graphics.add(page);
        fonts.add(page);
        for (const auto& selected : appearanceFonts) {
            // Takes both the page number from 1 and the index from 0: 3 and 2 for the third page.
            fonts.addAppearance(selected, page.number, i);
        }
    }

    // Truncation is a limit rather than damage, so it is not counted here.
    sections.damaged = problems.unreadable || problems.unparsed || collection.recovered();
    const auto reason = problems.reason();
    sections.marksReason = reason;
    const auto threads = InspectionWorkers::forReply();
    std::vector<PDFColorInstruction> instructions;
    // Each of these passes over the marks or instructions of every page and needs nothing of
    // the others, so with more than one thread they run side by side.
    const std::function<void()> takes[] = {
        [&] {
            if (reason.empty()) {
                sections.nodeMarks = marks.takeNodeMarks(threads);
                sections.unmarked = marks.takeUnmarked();
                sections.crossedMarks = marks.crossed();
            }
        },
        [&] {
            if (reason.empty()) {
                sections.markTexts = marks.takeTexts();
            }
        },
        [&] { instructions = colors.take(threads); },
    };
    if (threads > 1) {
        sideBySide(std::size(takes), [&](std::size_t part) { takes[part](); });
    } else {
        for (const auto& take : takes) {
            take();
        }
    }
    if (tagged) {
        sections.authoringReason = alreadyTagged;
    } else {
        place(sections.content, sections.authoringReason, reason, items.take());
        // Bold, fixed-pitch and link ids refer to items, so they are set only along with them.
        // ContentItems keeps faces and link targets apart from the items, so they can still be
        // taken after take().
        if (sections.content) {
            sections.boldText = items.takeBold();
            sections.fixedPitchText = items.takeFixedPitch();
            sections.linkTargets = items.takeLinkTargets();
        }
    }
    place(sections.colors, sections.colorReason, reason, std::move(instructions));
    place(sections.graphics, sections.graphicsReason, reason, graphics.take());
    place(sections.fonts, sections.fontReason, reason, fonts.take());
    return sections;
}

} // namespace

std::size_t collectingWorkers(PDFDocument& document) {
    return InspectionWorkers::forDocument(document.pageCount(), document.bytes().size());
}

ContentSections readContentSections(PDFDocument& document, PageCollection& collection,
                                    const MarkOwners& owners, bool tagged) {
    // Whatever was gathered before such a failure is dropped, the barred content included.
    auto sections = unlessDamaged([&] { return read(document, collection, owners, tagged); });
    return sections ? std::move(*sections) : unavailable(unreadablePage, tagged);
}

ContentSections readContentSections(PDFDocument& document, const MarkOwners& owners, bool tagged) {
    PageCollection collection(document, collectingWorkers(document));
    return readContentSections(document, collection, owners, tagged);
}

} // namespace pelorin::engine
