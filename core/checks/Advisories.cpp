/*
 * Turns a scan report, the inspection and the draft's edits into the six findings shown to the
 * user. `findings` builds them in a fixed order: bookmarks and plain language come from the
 * inspection and the edits, the four between them need the report. The link and language findings
 * compare the report with the current draft through `openLinks` and `openPassages`, so their
 * counts can fall as the user edits, without a new scan. The color and hidden text counts depend
 * on the report alone.
 */
#include "core/checks/Advisories.h"

#include "core/base/Text.h"
#include "core/checks/HeadingOutline.h"
#include "core/checks/LanguageAdvisory.h"
#include "core/checks/LinkText.h"
#include "core/checks/PlainLanguage.h"
#include "core/checks/TextUnits.h"
#include "core/structure/ReadingOrder.h"

#include <map>

namespace pelorin {

namespace {

using Outcome = AdvisoryFinding::Outcome;
using State = AdvisoryFinding::State;

constexpr std::string_view lookByEye = " Check color use by eye.";
constexpr std::string_view shortPhrases =
    "Nothing matched this check. That is not a pass: review the document as usual. Short "
    "phrases are not checked.";

// Built on first use and then kept. The keys are views of the id constants, which last as long as
// the program.
const std::map<std::string_view, std::string_view>& titles() {
    static const std::map<std::string_view, std::string_view> names{
        {Advisories::bookmarks, "Bookmarks from headings"},
        {Advisories::links, "Vague link text"},
        {Advisories::color, "Meaning shown only by color"},
        {Advisories::language, "Language changes"},
        {Advisories::hidden, "Hidden text"},
        {Advisories::plain, "Plain-language hints"}};
    return names;
}

AdvisoryFinding finding(std::string_view id, std::string detail, State state) {
    // `at` throws std::out_of_range for an id without a title, so a new id needs an entry in
    // `titles` first.
    return {std::string(id), std::string(titles().at(id)), std::move(detail), state};
}

// Zero becomes "nothing flagged" instead of "0 to check"; 3 becomes three items to check.
State counted(std::int64_t n) {
    return n > 0 ? State::toCheck(n) : State{Outcome::nothingFlagged, 0};
}

// The order of the cases matters: a reason why navigation cannot be used hides everything else,
// existing bookmarks win over the page count, and only a long document without bookmarks is
// flagged.
AdvisoryFinding bookmarkFinding(const PDFInspection& inspection, const PDFEdits& edits,
                                const std::vector<ReadingTag>& tags) {
    // An empty reason counts as none.
    if (inspection.navigationReason && !inspection.navigationReason->empty()) {
        return finding(Advisories::bookmarks, *inspection.navigationReason, {Outcome::unavailable});
    }
    // An outline in the edits replaces the inspected one even when it is empty, so a draft that
    // removed the whole outline is treated as having none, unless `edits.bookmarks` holds entries.
    const auto& outline = edits.outline ? edits.outline : inspection.outline;
    if ((outline && !outline->empty()) || !edits.bookmarks.empty()) {
        return finding(Advisories::bookmarks,
                       "This document has bookmarks. Check that they match its headings.",
                       {Outcome::nothingFlagged});
    }
    // A document with exactly `pageThreshold` pages still counts as short.
    if (inspection.pageCount <= HeadingOutline::pageThreshold) {
        return finding(Advisories::bookmarks,
                       "Short documents can go without bookmarks. Headings can still be proposed "
                       "in Document navigation.",
                       {Outcome::nothingFlagged});
    }
    // Without bookmarks every heading with text and a page is proposed.
    const std::int64_t headings = HeadingOutline::proposable(inspection, tags);
    const std::string pages = TextUnits::decimal(inspection.pageCount);
    // The missing bookmarks are one item, however many headings there are: with 12 proposable
    // headings the sentence names 12 but the count stays 1.
    return finding(Advisories::bookmarks,
                   headings > 0 ? pages + " pages and no bookmarks. " +
                                      Text::counted(headings, "tagged heading", "tagged headings") +
                                      " can be proposed for you to approve."
                                : pages + " pages and no bookmarks, and no tagged headings to "
                                          "build them from. Tag headings first or add bookmarks "
                                          "by hand.",
                   State::toCheck(1));
}

AdvisoryFinding plainFinding(const PDFInspection& inspection, const PDFEdits& edits, bool enabled) {
    // Returning here also skips the search for hints when the user has the check turned off.
    if (!enabled) {
        return finding(Advisories::plain,
                       "Off. Turn on in Settings, under Advice. Advice only, and not an "
                       "accessibility result.",
                       {Outcome::off});
    }
    const auto hints = static_cast<std::int64_t>(PlainLanguage::hints(inspection, edits).size());
    return finding(Advisories::plain,
                   hints > 0 ? std::string(Advisories::plainScope)
                             : "Advice only. No tagged paragraph passed these length and "
                               "readability limits. Untagged text is not read.",
                   counted(hints));
}

AdvisoryFinding linksFinding(const AdvisoryReport& report, const PDFEdits& edits) {
    // A reason wins over the links in the report, so a scan that gives one shows no count at all.
    if (report.linksReason) {
        return finding(Advisories::links, *report.linksReason, {Outcome::unavailable});
    }
    const auto open = static_cast<std::int64_t>(Advisories::openLinks(report, edits).size());
    return finding(Advisories::links,
                   open > 0 ? "Links that read as \"click here\" or a raw web address. Describe "
                              "each purpose in the link tool."
                            : std::string(Advisories::nothingFlagged),
                   counted(open));
}

AdvisoryFinding colorFinding(const AdvisoryReport& report) {
    // Missing facts and facts that carry a reason both make the check unavailable, never "nothing
    // flagged": an absent result must not read as a clean one.
    if (!report.facts) {
        return finding(Advisories::color,
                       "The page layout facts were not available." + std::string(lookByEye),
                       {Outcome::unavailable});
    }
    if (!report.facts->reason.empty()) {
        return finding(Advisories::color, report.facts->reason + std::string(lookByEye),
                       {Outcome::unavailable});
    }
    // Lines and phrases are added up without matching them against each other: 2 lines and 3
    // phrases give 5 to check.
    const auto items = static_cast<std::int64_t>(report.facts->colorLines.size() +
                                                 report.facts->colorPhrases.size());
    return finding(Advisories::color,
                   items > 0 ? std::string(Advisories::colorScope)
                             : "Nothing matched this check. That is not a pass: review the "
                               "document as usual. Color use still needs a look: charts and "
                               "images are not read.",
                   counted(items));
}

AdvisoryFinding languageFinding(const AdvisoryReport& report, const PDFInspection& inspection,
                                const PDFEdits& edits) {
    const auto open =
        static_cast<std::int64_t>(Advisories::openPassages(report, inspection, edits).size());
    const auto& note = report.language.note;
    // A note plays two parts. With something to check it replaces the usual sentence; with nothing
    // to check it makes the finding unavailable further down.
    if (open > 0 || report.language.documentMismatch) {
        const std::string detail =
            note       ? *note
            : open > 0 ? "Passages that may be in another language, from the on-device "
                         "language recognizer. Confirm each one before setting it."
                       : std::string(shortPhrases);
        // A document mismatch is not added to the passages; it only keeps the count from being
        // zero. No open passage and a mismatch give 1, three open passages give 3 with or without
        // it.
        return finding(Advisories::language, detail,
                       State::toCheck(std::max<std::int64_t>(open, 1)));
    }
    if (note) {
        return finding(Advisories::language, *note, {Outcome::unavailable});
    }
    return finding(Advisories::language, std::string(shortPhrases), {Outcome::nothingFlagged});
}

AdvisoryFinding hiddenFinding(const AdvisoryReport& report) {
    if (report.hiddenReason) {
        return finding(Advisories::hidden, *report.hiddenReason, {Outcome::unavailable});
    }
    const auto classified = report.hidden();
    const auto items = static_cast<std::int64_t>(classified.items.size());
    std::string detail = items > 0 ? "Text that is in the file but does not show on the page. "
                                     "Screen readers may read it. Mark it as an artifact or "
                                     "leave it."
                                   : std::string(Advisories::nothingFlagged);
    // Left-out OCR lines are mentioned but not counted: 2 items and 5 such lines give 2 to check,
    // and 5 such lines alone still read "nothing flagged".
    if (classified.ocrLines > 0) {
        detail += " " + Text::counted(classified.ocrLines, "line", "lines") +
                  " of OCR text over a scan left out.";
    }
    return finding(Advisories::hidden, detail, counted(items));
}

} // namespace

std::int64_t AdvisoryFinding::count() const {
    // `items` has a meaning only for `toCheck`, so the other outcomes count as zero.
    return state.outcome == Outcome::toCheck ? state.items : 0;
}

std::string AdvisoryFinding::stateLabel() const {
    switch (state.outcome) {
    case Outcome::toCheck:
        return TextUnits::decimal(state.items) + " to check";
    case Outcome::nothingFlagged:
        return "Nothing flagged";
    case Outcome::off:
        return "Off";
    case Outcome::unavailable:
        // Leaves the switch for the final return, which also covers a value outside the
        // enumerators.
        break;
    }
    return "Not available";
}

// Collapsing the text keeps the key the same when only the spacing differs: "click   here" on page
// 3 gives "advisory-links|3|click here". Items with the same id, page and collapsed text share one
// key, so they are set aside together.
std::string Advisories::setAsideKey(std::string_view id, std::int64_t page, std::string_view text) {
    return std::string(id) + "|" + TextUnits::decimal(page) + "|" + Text::collapse(text);
}

std::vector<VagueLink> Advisories::openLinks(const AdvisoryReport& report, const PDFEdits& edits) {
    std::map<std::string, std::string> labels;
    for (const auto& edit : edits.links) {
        // When a link was edited more than once, the last label wins.
        labels[edit.id] = edit.label;
    }
    std::vector<VagueLink> open;
    for (const auto& link : report.links) {
        const auto label = labels.find(link.id);
        const std::string text = label == labels.end() ? "" : Text::collapse(label->second);
        // A link stays open without an edit, with a blank label, or when the new label is itself a
        // raw address or vague. Relabelling alone therefore does not close it.
        if (text.empty() || LinkText::isRawURL(text) || LinkText::isVague(text)) {
            open.push_back(link);
        }
    }
    return open;
}

std::vector<LanguagePassage> Advisories::openPassages(const AdvisoryReport& report,
                                                      const PDFInspection& inspection,
                                                      const PDFEdits& edits) {
    std::map<std::string, std::string> declared;
    for (const auto& tag : ReadingOrder::tags(inspection, edits)) {
        // Unlike the link labels above, the first tag with an id wins here. The tags come from the
        // inspection with the edits applied, so a language set in the draft counts.
        declared.try_emplace(tag.id, tag.language);
    }
    std::vector<LanguagePassage> open;
    for (const auto& passage : report.language.passages) {
        // A passage without an element has nothing that could declare its language, so it stays
        // open.
        const auto found = passage.elementID ? declared.find(*passage.elementID) : declared.end();
        // Both languages pass through `primary` before the comparison, so only the parts it keeps
        // must agree. An empty declaration never resolves a passage.
        const bool resolved =
            found != declared.end() && !found->second.empty() &&
            LanguageAdvisory::primary(found->second) == LanguageAdvisory::primary(passage.language);
        if (!resolved) {
            open.push_back(passage);
        }
    }
    return open;
}

std::vector<AdvisoryFinding>
Advisories::findings(const std::optional<AdvisoryReport>& report, const PDFInspection& inspection,
                     const PDFEdits& edits, const std::vector<ReadingTag>& tags, bool plainLanguage,
                     const std::optional<std::string>& status) {
    std::vector<AdvisoryFinding> list{bookmarkFinding(inspection, edits, tags)};
    if (report) {
        list.push_back(linksFinding(*report, edits));
        list.push_back(colorFinding(*report));
        list.push_back(languageFinding(*report, inspection, edits));
        list.push_back(hiddenFinding(*report));
    } else {
        // The default sentence is used only when there is no status; an empty status would be
        // shown as it is.
        const std::string detail =
            status.value_or("These checks run on this computer after a document opens.");
        // This order must stay in step with the calls in the other branch and with `ids`, so that
        // a finding keeps its place when the report arrives.
        for (const auto id : {links, color, language, hidden}) {
            list.push_back(finding(id, detail, {Outcome::unavailable}));
        }
    }
    // Added after both branches because this check needs no report, and it comes last in `ids`.
    list.push_back(plainFinding(inspection, edits, plainLanguage));
    return list;
}

} // namespace pelorin
