/*
 * Gathers one advisory report by running the link, language and hidden text checks in turn over
 * one opened document. Links come from marks in the reading order and then from unmarked ones, are
 * reduced to one mark per reference, and are judged on the page text around their box. The
 * language check works from the inspection and the edits, while hidden text is a by-product of the
 * contrast measurement. That measurement comes last and may fail without losing the earlier
 * results, whereas a document that cannot be opened ends the scan.
 */
#include "core/checks/AdvisoryScanner.h"

#include "core/base/CancellationError.h"
#include "core/base/Finite.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/checks/ContrastAudit.h"
#include "core/checks/LanguageAdvisory.h"
#include "core/checks/LinkText.h"
#include "core/checks/TagText.h"
#include "core/structure/ReadingOrder.h"

#include <algorithm>
#include <map>
#include <set>

namespace pelorin {

namespace {

// A link mark borrowed from the tag list or the inspection, so both must outlive it, with the text
// of the tag that holds it; the text is empty for an unmarked link.
struct LinkMark {
    const PDFMark* mark;
    std::string taggedText;
};

// The visible text under a link (its box less 20 % of its height at top and bottom) and the
// text of the band one link height above and below it across the page.
std::pair<std::string, std::string> textsAround(ContrastPages& pages, std::size_t pageIndex,
                                                const std::vector<double>& bounds) {
    // Without four finite numbers there is no box to read, so both texts stay empty and the link
    // is judged on its tagged text and the mark's own text.
    if (bounds.size() != 4 || !allFinite(bounds)) {
        return {};
    }
    // The corners may come in either order. Bounds 100, 720, 200, 700 give a height of 20, so the
    // visible text is read from y 704 to 716 and the context from y 680 to 740 over the full crop
    // width.
    const double x0 = std::min(bounds[0], bounds[2]);
    const double x1 = std::max(bounds[0], bounds[2]);
    const double y0 = std::min(bounds[1], bounds[3]);
    const double y1 = std::max(bounds[1], bounds[3]);
    const double height = y1 - y0;
    const auto crop = pages.cropBox(pageIndex);
    const std::string visible =
        Text::collapse(pages.textIn(pageIndex, {x0, y0 + 0.2 * height, x1, y1 - 0.2 * height}));
    const std::string context = Text::graphemePrefix(
        Text::collapse(pages.textIn(pageIndex, {std::min(crop.x0, crop.x1), y0 - height,
                                                std::max(crop.x0, crop.x1), y1 + height})),
        240);
    return {visible, context};
}

} // namespace

HeadingOutline::PageLines AdvisoryScanner::pageLines(std::shared_ptr<ContrastPages> pages) {
    // The cache is held by a shared pointer because a std::function can be copied: the copies then
    // fill and read one cache instead of reading pages again.
    auto cache = std::make_shared<std::map<std::int64_t, std::vector<std::string>>>();
    return [pages = std::move(pages), cache](std::int64_t page) -> std::vector<std::string> {
        if (const auto found = cache->find(page); found != cache->end()) {
            return found->second;
        }
        // Pages below 1 are refused before the cast to unsigned, which would turn a negative
        // number into a huge one. These answers are not cached.
        if (!pages || page < 1 || static_cast<std::uint64_t>(page) > pages->pageCount()) {
            return {};
        }
        std::vector<std::string> lines;
        try {
            for (auto& line : pages->lines(static_cast<std::size_t>(page - 1))) {
                lines.push_back(std::move(line.text));
            }
        } catch (const LocalError&) {
            // An unreadable page is stored below as an empty list, so later requests do not try it
            // again. Other exceptions pass through and leave nothing in the cache.
            lines.clear();
        }
        return (*cache)[page] = lines;
    };
}

std::vector<VagueLink> AdvisoryScanner::linkFindings(ContrastPages& pages,
                                                     const PDFInspection& inspection,
                                                     const PDFEdits& edits,
                                                     const std::function<bool()>& isCancelled) {
    // Tagged marks are collected before unmarked ones, and this order decides which mark speaks
    // for a link that has several.
    const auto tags = ReadingOrder::tags(inspection, edits);
    std::vector<LinkMark> marks;
    for (const auto& tag : tags) {
        for (const auto& mark : tag.marks) {
            if (mark.kind == "link") {
                marks.push_back({&mark, TagText::of(tag)});
            }
        }
    }
    if (inspection.unmarked) {
        for (const auto& mark : *inspection.unmarked) {
            if (mark.kind == "link") {
                marks.push_back({&mark, ""});
            }
        }
    }
    // Each link once, by its first mark, visited page by page so that each page's text is read
    // once however the reading order moves between pages.
    std::set<std::string> seen;
    const auto pageCount = static_cast<std::int64_t>(pages.pageCount());
    std::vector<LinkMark> visits;
    for (auto& link : marks) {
        const PDFMark* mark = link.mark;
        // The reference is recorded before the page is tested, so the first mark settles the
        // matter: if its page is absent or out of range, later marks of the same link are not used
        // instead.
        if (mark->ref && seen.insert(*mark->ref).second && mark->page && *mark->page >= 1 &&
            *mark->page <= pageCount) {
            visits.push_back(std::move(link));
        }
    }
    // The sort must be stable to keep links of the same page in the order in which their first
    // marks were met.
    std::ranges::stable_sort(visits, {}, [](const LinkMark& link) { return *link.mark->page; });
    std::vector<VagueLink> found;
    for (const auto& [mark, tagged] : visits) {
        if (isCancelled && isCancelled()) {
            throw CancellationError();
        }
        const auto pageIndex = static_cast<std::size_t>(*mark->page - 1);
        const auto [visible, context] =
            textsAround(pages, pageIndex, mark->bounds.value_or(std::vector<double>{}));
        if (auto link =
                LinkText::finding(*mark->ref, *mark->page, visible, tagged, mark->text, context)) {
            found.push_back(std::move(*link));
        }
    }
    std::ranges::stable_sort(found, [](const VagueLink& a, const VagueLink& b) {
        return a.page != b.page ? a.page < b.page : a.id < b.id;
    });
    return found;
}

AdvisoryReport AdvisoryScanner::scan(const PageOpener& open, const PDFInspection& inspection,
                                     const PDFEdits& edits,
                                     const std::optional<AdvisoryFacts>& facts,
                                     const std::optional<std::string>& factsReason,
                                     const LanguageRecognizer& recognizer,
                                     const std::function<bool()>& isCancelled) {
    // Facts win over a reason when both are given; with neither, the report carries no facts at
    // all.
    std::optional<AdvisoryFacts> used = facts;
    if (!used && factsReason) {
        used = AdvisoryFacts{{}, {}, {}, *factsReason};
    }
    AdvisoryReport report(inspection.sha256, used);
    std::unique_ptr<ContrastPages> pages;
    try {
        pages = open();
    } catch (const LocalError&) {
        // The opener's own message is replaced, so callers see one wording whether opening throws
        // or yields no pages.
        throw LocalError(std::string(unreadableMessage));
    }
    if (!pages) {
        throw LocalError(std::string(unreadableMessage));
    }
    // With a reason why marks are missing, an empty link list would look like a good result, so
    // the reason is passed on instead.
    if (inspection.marksReason && !inspection.marksReason->empty()) {
        report.linksReason = *inspection.marksReason + " Link text was not checked.";
    } else {
        report.links = linkFindings(*pages, inspection, edits, isCancelled);
    }
    // A language set in the edits takes precedence over the one found in the document.
    const std::string document = edits.language.value_or(inspection.language);
    report.language = LanguageAdvisory::analyze(LanguageAdvisory::sources(inspection, edits),
                                                document, recognizer, isCancelled);
    try {
        const auto contrast = ContrastAudit::measure(*pages, isCancelled);
        report.hiddenLines = contrast.hiddenItems;
        // The measurement counts hidden lines beyond those it lists, so a list shorter than the
        // count means that some were left out.
        report.hiddenTruncated =
            static_cast<std::int64_t>(contrast.hiddenItems.size()) < contrast.hiddenLines;
    } catch (const CancellationError&) {
        // Cancelling has to leave the scan here; the general handler below would otherwise be able
        // to record it as a failed check.
        throw;
    } catch (const std::exception&) {
        // The hidden list is still empty at this point, because it is assigned after the
        // measurement has returned; links and language results are kept.
        report.hiddenReason =
            "The rendered check could not complete, so hidden text was not listed.";
    }
    return report;
}

} // namespace pelorin
