/*
 * Builds the advisory sheet's content for the selected check. section() picks a builder, which
 * reads the document model afresh and returns texts, rows and buttons with their callbacks. Edits
 * go to the document model, whose signals come back as changed(), the cue to build again. The
 * links, color, language and hidden sections read the run's result through report(), which
 * withholds a report on another source file and drops items set aside. Buttons leading to another
 * tool leave their request in the document model before the sheet is dismissed. Typed language
 * codes and found content items are kept here between builds.
 */
#include "Pelorin/model/advisories/AdvisorySheetModel.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "core/base/LocalError.h"
#include "core/checks/Advisories.h"
#include "core/checks/HeadingOutline.h"
#include "core/checks/HiddenText.h"
#include "core/checks/LanguageAdvisory.h"
#include "core/checks/PlainLanguage.h"
#include "core/guidance/FixTool.h"

#include <cmath>
#include <set>
#include <string_view>
#include <unordered_map>

namespace pelorin {

namespace {

using Look = AdvisoryText::Look;

AdvisoryText text(std::string value, Look look, bool selectable = false, int maxLines = 0) {
    return {std::move(value), look, selectable, maxLines};
}

// An absent list and an empty one both give an empty set, so callers need not tell them apart.
std::set<std::string> asideKeys(const LocalProject& project) {
    if (!project.setAsideAdvisories)
        return {};
    return {project.setAsideAdvisories->begin(), project.setAsideAdvisories->end()};
}

// A report with nothing in it, for the sections that list nothing before a run has published.
AdvisoryReport emptyReport() {
    return AdvisoryReport(std::string(), std::nullopt);
}

} // namespace

// The ids must match those section() compares: one it does not know ends in the plain-language
// section.
const std::array<AdvisorySheetModel::Segment, 6> AdvisorySheetModel::segments{{
    {"Bookmarks", Advisories::bookmarks},
    {"Links", Advisories::links},
    {"Color", Advisories::color},
    {"Language", Advisories::language},
    {"Hidden", Advisories::hidden},
    {"Plain language", Advisories::plain},
}};

AdvisorySheetModel::AdvisorySheetModel(DocumentModel& editor, std::function<void()> dismiss,
                                       QObject* parent)
    : QObject(parent), editor_(editor), dismiss_(std::move(dismiss)), check_(editor.advisoryCheck) {
    // The requested section is used once. check_ has already taken it in the initializer list, so
    // the next sheet opens at the bookmarks unless another section is requested first.
    editor_.advisoryCheck = std::string(Advisories::bookmarks);
    // The plain-language setting counts also when the Settings window changes it.
    for (auto input : {&DocumentModel::projectChanged, &DocumentModel::advisoryReportChanged,
                       &DocumentModel::busyChanged, &DocumentModel::agentControlEnabledChanged,
                       &DocumentModel::advisorySettingChanged})
        connect(&editor_, input, this, &AdvisorySheetModel::changed);
    // The status of a run reaches the status line alone: no section reads it.
    connect(&editor_, &DocumentModel::advisoryStatusChanged, this,
            &AdvisorySheetModel::statusChanged);
}

void AdvisorySheetModel::setCheck(std::string check) {
    // Choosing the section already shown emits nothing, which spares a needless rebuild.
    if (check == check_)
        return;
    check_ = std::move(check);
    emit changed();
}

std::optional<std::string> AdvisorySheetModel::statusLine() const {
    // Searches the findings for the selected check; without a match there is no status line at
    // all, rather than an empty one.
    for (const AdvisoryFinding& finding : editor_.advisoryFindings()) {
        if (finding.id == check_)
            return finding.stateLabel() + ". " + finding.detail;
    }
    return std::nullopt;
}

std::optional<std::string> AdvisorySheetModel::setAsideSummary() const {
    const auto& project = editor_.project();
    if (!project || !project->setAsideAdvisories || project->setAsideAdvisories->empty())
        return std::nullopt;
    // Counts the stored keys, not the rows they hide, over all sections together.
    const std::size_t count = project->setAsideAdvisories->size();
    if (count == 1)
        return "1 item left as it is. Leaving an item records no review result.";
    return std::to_string(count) +
           " items left as they are. Leaving an item records no review result.";
}

bool AdvisorySheetModel::canEdit() const {
    return editor_.canEdit();
}

void AdvisorySheetModel::showThemAgain() {
    if (!editor_.canEdit() || !editor_.project())
        return;
    // The change is made on a copy and handed over through update(), so the published project is
    // never altered in place.
    LocalProject copy = *editor_.project();
    copy.setAsideAdvisories.reset();
    editor_.update(std::move(copy));
    // The number of set-aside keys is part of the findings' key, but only this writer knows
    // the list changed at all.
    editor_.advisoryCache.reset();
}

std::optional<AdvisoryReport> AdvisorySheetModel::report() const {
    const auto& project = editor_.project();
    const auto& report = editor_.advisoryReport();
    // A report is tied to the source file by its hash. One left from another document is treated
    // as no report, since its pages and lines would not belong to this one.
    if (!project || !report || report->sourceSHA256 != project->inspection->sha256)
        return std::nullopt;
    return report->leavingOut(asideKeys(*project));
}

// Builds the blocks anew on each call and keeps none of them. The plain-language section is the
// fallback, so a new check needs its own branch here as well as a segment.
std::vector<AdvisoryBlock> AdvisorySheetModel::section() {
    if (check_ == Advisories::bookmarks)
        return bookmarks();
    if (check_ == Advisories::links)
        return links();
    if (check_ == Advisories::color)
        return colors();
    if (check_ == Advisories::language)
        return language();
    if (check_ == Advisories::hidden)
        return hidden();
    return plain();
}

// The confidence is a fraction that is rounded to a whole percentage: 0.876 becomes 87.6 and is
// shown as 88%.
std::string AdvisorySheetModel::recognizedText(const std::string& language, double confidence) {
    return "Possibly " + LanguageAdvisory::displayName(language) + ", " +
           std::to_string(std::lround(confidence * 100)) +
           "% from the on-device recognizer. It can be wrong, especially with names and "
           "technical terms.";
}

// The callback holds a plain pointer to this model, as do those of the other buttons, so the
// blocks must not be pressed after the model is gone.
AdvisoryButton AdvisorySheetModel::pageButton(std::int64_t page) const {
    return {"Show page", true, [this, page] { showPage(page); }};
}

// The callback keeps section as a view and itemText as its own string. A section name passed here
// must therefore outlive the button, as the Advisories constants used by the callers do.
AdvisoryButton AdvisorySheetModel::leaveButton(std::string_view section, std::int64_t page,
                                               std::string itemText) const {
    // The key is made when the button is pressed: a section of thousands of lines is drawn
    // again on every change, and only one of its buttons is ever pressed at a time.
    return {"Leave as is", editor_.canEdit(),
            [this, section, page, itemText = std::move(itemText)] {
                // The key is made from section, page and text, not from the row's id, so two items
                // of one section with the same page and text are not told apart.
                editor_.setAdvisoryAside(Advisories::setAsideKey(section, page, itemText));
            }};
}

AdvisoryButton AdvisorySheetModel::handOff(std::string label, bool enabled, FixTool tool,
                                           std::function<void()> prepare) const {
    return {std::move(label), enabled,
            [this, tool = std::move(tool), prepare = std::move(prepare)] {
                // The request is prepared first and the sheet dismissed last, so whatever reacts
                // to the closing finds both the prepared request and the tool to open already in
                // place. An empty prepare is skipped, as calling it would throw.
                if (prepare)
                    prepare();
                editor_.afterAdvisories = tool;
                dismiss_();
            }};
}

void AdvisorySheetModel::showPage(std::int64_t page) const {
    // The advisories' page numbers belong to the source PDF, so the view leaves the candidate
    // before the page is selected. An earlier node selection is cleared as well.
    editor_.setShowCandidate(false);
    editor_.setSelectedNode(std::nullopt);
    editor_.setSelectedPage(page);
    dismiss_();
}

std::vector<AdvisoryBlock> AdvisorySheetModel::bookmarks() {
    const auto& project = editor_.project();
    if (!project)
        return {};
    // Computed from the inspection and the current edits, not from a report, so this section has
    // content before any advisory run.
    const HeadingOutlineProposal proposal =
        HeadingOutline::proposal(*project->inspection, project->edits);
    // The count chooses the wording and enables the button. With 1 proposed, 0 bookmarked and 2
    // skipped the text reads "1 heading can be proposed. 0 already have a bookmark. 2 have no text
    // or page."
    const auto proposed = static_cast<std::int64_t>(proposal.headings.size());
    return {
        text(std::to_string(proposed) +
                 (proposed == 1 ? " heading can be proposed. " : " headings can be proposed. ") +
                 std::to_string(proposal.alreadyBookmarked) +
                 (proposal.alreadyBookmarked == 1 ? " already has a bookmark. "
                                                  : " already have a bookmark. ") +
                 std::to_string(proposal.skipped) +
                 (proposal.skipped == 1 ? " has no text or page." : " have no text or page."),
             Look::callout),
        handOff("Review proposed bookmarks…", editor_.canEdit() && proposed > 0,
                FixTool::of(FixTool::Kind::navigation),
                [this] { editor_.proposeBookmarks = true; }),
        text("You approve each bookmark, then save the navigation draft. Existing bookmarks "
             "keep their exact destinations.",
             Look::secondaryCaption),
    };
}

std::vector<AdvisoryBlock> AdvisorySheetModel::links() {
    const auto& project = editor_.project();
    // The current edits are passed along with the report because the report alone does not know
    // what was edited after its run. Without a report the list is built from an empty one.
    const std::vector<VagueLink> open = Advisories::openLinks(
        report().value_or(emptyReport()), project ? project->edits : PDFEdits{});
    std::vector<AdvisoryBlock> blocks;
    for (const VagueLink& link : open) {
        AdvisoryRow row{link.id, link.page, {}};
        row.parts.emplace_back(text("\"" + link.text + "\"", Look::calloutMedium, true));
        row.parts.emplace_back(
            text(std::string(VagueLink::reasonText(link.reason)), Look::secondaryCaption));
        if (!link.context.empty())
            row.parts.emplace_back(text("In context: " + link.context, Look::caption, true));
        // The link's id is copied into the callback, since the list it comes from ends with this
        // call while the button lives on.
        row.parts.emplace_back(AdvisoryControls{
            handOff("Describe this link…", editor_.canEdit(), FixTool::tools("Links"),
                    [this, id = link.id] { editor_.toolsLink = id; }),
            pageButton(link.page),
            leaveButton(Advisories::links, link.page, link.text),
        });
        blocks.emplace_back(std::move(row));
    }
    return blocks;
}

std::vector<AdvisoryBlock> AdvisorySheetModel::colors() {
    const std::optional<AdvisoryReport> shown = report();
    // A report may carry no facts; then no lines or phrases are listed and only the closing block
    // about the review remains.
    const std::optional<AdvisoryFacts> facts = shown ? shown->facts : std::nullopt;
    std::vector<AdvisoryBlock> blocks;
    if (facts) {
        // Row ids are positions in the current list, such as "line-0" and "line-1", so a row's id
        // can change when an earlier line drops out. They must not be stored as lasting names.
        std::size_t position = 0;
        for (const AdvisoryFacts::ColorLine& line : facts->colorLines) {
            AdvisoryRow row{"line-" + std::to_string(position++), line.page, {}};
            row.parts.emplace_back(text(line.text, Look::callout, true));
            const std::string colours =
                " only by color (" + line.color + " beside " + line.neighborColor + ").";
            row.parts.emplace_back(text(
                line.kind == "words" ? "These words differ from the rest of their line" + colours
                                     : "This line differs from its neighbors" + colours,
                Look::secondaryCaption));
            if (line.context)
                row.parts.emplace_back(text("In context: " + *line.context, Look::caption, true));
            row.parts.emplace_back(AdvisoryControls{
                pageButton(line.page), leaveButton(Advisories::color, line.page, line.text)});
            blocks.emplace_back(std::move(row));
        }
        // Counting starts again for the phrases; the different prefix keeps "phrase-0" apart from
        // "line-0" within the section.
        position = 0;
        for (const AdvisoryFacts::ColorPhrase& phrase : facts->colorPhrases) {
            AdvisoryRow row{"phrase-" + std::to_string(position++), phrase.page, {}};
            row.parts.emplace_back(
                text("Refers to color: \"" + phrase.phrase + "\"", Look::calloutMedium, true));
            row.parts.emplace_back(text(phrase.context, Look::caption, true));
            // The context is joined to the phrase, so the same color word used in two different
            // sentences of a page gives two keys, and leaving one does not leave the other.
            row.parts.emplace_back(AdvisoryControls{
                pageButton(phrase.page),
                leaveButton(Advisories::color, phrase.page, phrase.phrase + " " + phrase.context)});
            blocks.emplace_back(std::move(row));
        }
    }
    const auto& project = editor_.project();
    // A human review is kept in the validation evidence, so without evidence there is nowhere to
    // record a decision and a text takes the button's place.
    if (project && project->evidence)
        blocks.emplace_back(handOff("Record your decision in Accessibility review…", true,
                                    FixTool::of(FixTool::Kind::review)));
    else
        blocks.emplace_back(text("Validate first to record a decision in Accessibility review.",
                                 Look::secondaryCaption));
    return blocks;
}

std::vector<AdvisoryBlock> AdvisorySheetModel::language() {
    const std::optional<AdvisoryReport> shown = report();
    std::vector<AdvisoryBlock> blocks;
    if (shown && shown->language.documentMismatch)
        blocks.emplace_back(handOff("Check the document language…", editor_.canEdit(),
                                    FixTool::of(FixTool::Kind::inspector)));
    const auto& project = editor_.project();
    if (!project)
        return blocks;
    for (const LanguagePassage& passage : Advisories::openPassages(
             shown.value_or(emptyReport()), *project->inspection, project->edits)) {
        const std::string id = passage.id();
        AdvisoryRow row{id, passage.page, {}};
        row.parts.emplace_back(text(passage.text, Look::callout, true, 5));
        row.parts.emplace_back(
            text(recognizedText(passage.language, passage.confidence), Look::secondaryCaption));
        AdvisoryControls controls;
        // A language is set on a structure element. A passage without one gets no field, only the
        // way to the Structure workspace where it can be tagged.
        if (passage.elementID) {
            // A code typed earlier wins over the recognized one, so a rebuild of the sheet does
            // not wipe what the user entered.
            const auto typed = languages_.find(id);
            // Typing stores the code without emitting changed(), so the sheet is not rebuilt at
            // each keystroke.
            controls.emplace_back(
                AdvisoryField{id, typed == languages_.end() ? passage.language : typed->second,
                              [this, id](const std::string& code) { languages_[id] = code; }});
            // The callback takes the passage's id, not the code now shown, so that pressing it
            // uses what has been typed by then.
            controls.emplace_back(AdvisoryButton{
                "Set element language", editor_.canEdit(),
                [this, id, element = *passage.elementID, recognized = passage.language] {
                    setLanguage(id, element, recognized);
                }});
        } else {
            controls.emplace_back(
                text("Tag this text first, then set its language.", Look::secondaryCaption));
            controls.emplace_back(handOff("Open Structure workspace…", editor_.canEdit(),
                                          FixTool::of(FixTool::Kind::structure)));
        }
        controls.emplace_back(pageButton(passage.page));
        controls.emplace_back(leaveButton(Advisories::language, passage.page, passage.text));
        row.parts.emplace_back(std::move(controls));
        blocks.emplace_back(std::move(row));
    }
    return blocks;
}

void AdvisorySheetModel::setLanguage(const std::string& passage, const std::string& element,
                                     const std::string& recognized) {
    const auto typed = languages_.find(passage);
    // A field the user has emptied still counts as typed: the empty code goes to the document
    // model, and the recognized language does not come back in its place.
    const std::string code = typed == languages_.end() ? recognized : typed->second;
    try {
        // The message is cleared only after the model accepted the code; a refusal replaces it
        // with its own sentence. Either way changed() follows, and the typed code stays for
        // correction.
        editor_.setElementLanguage(element, code);
        message_.reset();
    } catch (const LocalError& refused) {
        message_ = refused.what();
    }
    emit changed();
}

std::vector<AdvisoryBlock> AdvisorySheetModel::hidden() {
    const std::optional<AdvisoryReport> shown = report();
    // Without a report this is a default HiddenReport with nothing to list. The warnings below
    // test `shown` too, so they speak only about a run that took place.
    const HiddenReport classified = shown ? shown->hidden() : HiddenReport{};
    std::vector<AdvisoryBlock> blocks;
    if (shown && shown->hiddenTruncated)
        blocks.emplace_back(
            text("Only the first lines are listed. There are more in this document.",
                 Look::secondaryCaption));
    if (shown && !classified.factsAvailable)
        blocks.emplace_back(text("Render facts are unavailable, so OCR layers could not be told "
                                 "apart from other hidden text.",
                                 Look::warning));
    const auto& project = editor_.project();
    const auto barrier =
        project ? HiddenText::artifactBarrier(*project->inspection) : std::optional<std::string>();
    // Where no line can be marked, the reason stands once above the list.
    if (barrier && !classified.items.empty())
        blocks.emplace_back(text(*barrier, Look::secondaryCaption));
    // Lines are looked up only when marking is possible at all; a barrier holds for the whole
    // document and spares the search.
    const bool markable = project && !barrier;
    // Filled in the order of classified.items, because targets[index] below is matched to its
    // finding by position alone.
    std::vector<HiddenLine> lines;
    if (markable)
        for (const HiddenFinding& finding : classified.items)
            lines.push_back(finding.line);
    // Static, so the reference below has a lasting empty list to bind to. The other choice refers
    // to the list kept in artifactTargets_, which stays as it is until the next artifactTargets()
    // call.
    static const std::vector<std::optional<std::string>> noTargets;
    const std::vector<std::optional<std::string>>& targets =
        markable ? artifactTargets(*project, lines) : noTargets;
    for (std::size_t index = 0; index < classified.items.size(); ++index) {
        const HiddenFinding& finding = classified.items[index];
        const HiddenLine& line = finding.line;
        AdvisoryRow row{line.id, line.page, {}};
        row.parts.emplace_back(text(line.text, Look::callout, true));
        row.parts.emplace_back(
            text(std::string(HiddenFinding::text(finding.cause)), Look::secondaryCaption));
        // The test must stay in front of the index: when nothing is markable, targets is empty
        // while classified.items may not be.
        AdvisoryControls controls =
            markable ? artifactControls(targets[index]) : AdvisoryControls{};
        controls.emplace_back(pageButton(line.page));
        controls.emplace_back(leaveButton(Advisories::hidden, line.page, line.text));
        row.parts.emplace_back(std::move(controls));
        row.parts.emplace_back(text("Leaving it changes nothing in the file. Marking it keeps the "
                                    "text in the file and tells readers to skip it.",
                                    Look::footnote));
        blocks.emplace_back(std::move(row));
    }
    return blocks;
}

const std::vector<std::optional<std::string>>&
AdvisorySheetModel::artifactTargets(const LocalProject& project,
                                    const std::vector<HiddenLine>& lines) {
    ArtifactTargets& kept = artifactTargets_;
    // Items found in another inspection are worthless here, so a change of inspection drops the
    // whole cache, lines and items together.
    if (!kept.inspection || !kept.inspection->sharesWith(project.inspection))
        kept = ArtifactTargets{project.inspection, {}, {}};
    // Rebuilds with unchanged lines, for instance after a busy change, end here without any
    // search.
    if (kept.lines == lines)
        return kept.items;
    // A line's item depends on the line and the inspection alone: the lines found before keep
    // theirs, and only lines not yet asked about are looked up, so leaving one line as it is
    // does not go through every content item of the document again.
    std::unordered_map<std::string_view, std::size_t> before;
    // The map's keys are views into the ids of kept.lines, so that list must not change while the
    // map is in use.
    before.reserve(kept.lines.size());
    // For a repeated id the first position is kept; a later line with that id is reused only if it
    // equals the first in full.
    for (std::size_t index = 0; index < kept.lines.size(); ++index)
        before.try_emplace(kept.lines[index].id, index);
    // The id alone is not enough: a line whose other contents differ under the same id is looked
    // up again.
    const auto earlier = [&](const HiddenLine& line) -> std::optional<std::size_t> {
        const auto found = before.find(line.id);
        if (found == before.end() || kept.lines[found->second] != line)
            return std::nullopt;
        return found->second;
    };
    // With A, B and C kept and B now left as it is, the new list is A and C. Both are found
    // before, so `unknown` stays empty and no search runs.
    std::vector<HiddenLine> unknown;
    for (const HiddenLine& line : lines)
        if (!earlier(line))
            unknown.push_back(line);
    std::vector<std::optional<PDFContentItem>> found;
    if (!unknown.empty())
        found = HiddenText::contentItems(unknown, *project.inspection);
    std::vector<std::optional<std::string>> items;
    items.reserve(lines.size());
    // Walks `found` in step with the unknown lines, which relies on one result per line in the
    // order asked. If only B of A, B and C was known, found[0] goes to A and found[1] to C. Both
    // loops must use the same earlier() test, or results would shift to the wrong lines.
    std::size_t next = 0;
    for (const HiddenLine& line : lines) {
        if (const std::optional<std::size_t> at = earlier(line)) {
            items.push_back(kept.items[*at]);
        } else {
            // A line without a matching item is stored as an empty entry, so it is remembered as
            // searched and not looked up at every rebuild.
            const std::optional<PDFContentItem>& item = found[next++];
            items.push_back(item ? std::optional(item->id) : std::nullopt);
        }
    }
    // Replaced only now, since earlier() reads the old lines and the map's keys point into them.
    kept.lines = lines;
    kept.items = std::move(items);
    return kept.items;
}

AdvisoryControls AdvisorySheetModel::artifactControls(const std::optional<std::string>& contentID) {
    const FixTool structure = FixTool::of(FixTool::Kind::structure);
    // The content id is copied into the callback, because the reference leads into the cache,
    // which a later build may replace. Without an id the user is sent to choose the content by
    // hand.
    if (contentID)
        return {handOff("Mark as artifact in Structure workspace…", editor_.canEdit(), structure,
                        [this, id = *contentID] { editor_.pendingArtifact = id; })};
    return {text("This line does not match one content item exactly. Choose it in Structure "
                 "workspace.",
                 Look::secondaryCaption),
            handOff("Open Structure workspace…", editor_.canEdit(), structure)};
}

bool AdvisorySheetModel::plainLanguageHints() const {
    return editor_.plainLanguageHints();
}

void AdvisorySheetModel::setPlainLanguageHints(bool on) {
    // The document model clears the findings' cache on the change, and the sheet redraws.
    editor_.setPlainLanguageHints(on);
}

std::vector<AdvisoryBlock> AdvisorySheetModel::plain() {
    // The toggle stands first whether hints are on or off, with or without a project; otherwise
    // hints switched off could not be switched on again from this sheet.
    const bool on = plainLanguageHints();
    std::vector<AdvisoryBlock> blocks{
        AdvisoryToggle{"Show plain-language hints", on,
                       [this](bool value) { setPlainLanguageHints(value); }},
        text(std::string(PlainLanguage::settingCopy), Look::secondaryCaption),
    };
    const auto& project = editor_.project();
    if (!on || !project)
        return blocks;
    // Hints are worked out from the inspection and the current edits on each build, so they need
    // no report and follow edits at once.
    for (const PlainLanguageHint& hint :
         PlainLanguage::hints(*project->inspection, project->edits)) {
        AdvisoryRow row{hint.element, hint.page, {}};
        row.parts.emplace_back(text(hint.excerpt, Look::callout, true, 4));
        for (const std::string& advice : hint.advice)
            row.parts.emplace_back(text(advice, Look::caption));
        // With 34 words in 1 sentence this reads "Advice only. 34 words in 1 sentence."
        row.parts.emplace_back(text("Advice only. " + std::to_string(hint.words) + " words in " +
                                        std::to_string(hint.sentences) +
                                        (hint.sentences == 1 ? " sentence." : " sentences."),
                                    Look::footnote));
        // A hint without a page gets no row of controls, as there is nothing to show. These rows
        // offer no leave button either.
        if (hint.page)
            row.parts.emplace_back(AdvisoryControls{pageButton(*hint.page)});
        blocks.emplace_back(std::move(row));
    }
    return blocks;
}

} // namespace pelorin
