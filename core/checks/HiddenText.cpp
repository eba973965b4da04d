/*
 * Sorts lines that do not show on the page by cause, finds the content item behind each, and marks
 * such an item as an artifact in a structure plan. Lines and content are matched by a reduced text
 * key within one page, since the two sources may differ in spacing, case and punctuation. Marking
 * checks the document first, then the item, then its place in the plan, and edits a copy that must
 * pass validation before it is returned.
 */
#include "core/checks/HiddenText.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/base/Uuid.h"
#include "core/checks/TextUnits.h"
#include "core/structure/ContentItemQueries.h"
#include "core/structure/StructurePlan.h"

#include <algorithm>
#include <map>

namespace pelorin {

namespace {

constexpr const char* taggedBarrier =
    "This PDF is already tagged, and this version cannot turn existing tagged content into an "
    "artifact. Leave it, or fix the source document.";
constexpr const char* noContentBarrier =
    "This PDF's page content is not available for structure authoring.";
constexpr const char* goneSentence = "That text is no longer in this PDF's content list.";
constexpr const char* notInPlanSentence =
    "That text is not in the current plan. Choose it in Structure workspace.";
constexpr const char* containerSentence =
    "That text sits inside a container or table cell. Rearrange it in Structure workspace first.";

bool holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::ranges::find(ids, id) != ids.end();
}

// The new element shares its target's parent, and the callers insert it directly behind the
// target, so the text keeps its place in the plan.
StructureItem artifactAfter(const StructureItem& target, const std::string& contentID) {
    return StructureItem::make(Uuid::random().text(), "Artifact", target.parent, {contentID});
}

} // namespace

std::string_view HiddenFinding::text(Cause cause) {
    switch (cause) {
    case Cause::invisibleMode:
        return "Drawn invisible, with no scanned image under it";
    case Cause::matchesBackground:
        return "Drawn in a color that matches what is behind it, or covered";
    case Cause::unknown:
        break;
    }
    return "Render facts unavailable, so this could still be an OCR layer";
}

// Compares with the output of the text function instead of a second list of sentences, so
// rewording a cause there keeps both directions in step. A new cause has to be added to this list.
std::optional<HiddenFinding::Cause> HiddenFinding::causeFrom(std::string_view text) {
    for (const auto cause : {Cause::invisibleMode, Cause::matchesBackground, Cause::unknown}) {
        if (text == HiddenFinding::text(cause)) {
            return cause;
        }
    }
    return std::nullopt;
}

std::string HiddenText::key(std::string_view text) {
    return TextUnits::filtered(Text::lowercased(text), TextUnits::isAlphanumeric);
}

HiddenReport HiddenText::classify(const std::vector<HiddenLine>& lines,
                                  const std::optional<AdvisoryFacts>& facts) {
    HiddenReport report;
    if (!facts || !facts->reason.empty()) {
        report.factsAvailable = false;
        for (const auto& line : lines) {
            report.items.push_back({line, HiddenFinding::Cause::unknown});
        }
        return report;
    }
    std::map<std::int64_t, std::string> overImage;
    std::map<std::int64_t, std::string> plain;
    // Keys of a page's runs are joined without a separator, so a line split over several runs is
    // still found: "Total" and "1,250" give "total1250". The order of the runs therefore matters.
    for (const auto& run : facts->invisible) {
        (run.overImage ? overImage : plain)[run.page] += key(run.text);
    }
    const auto within = [](const std::map<std::int64_t, std::string>& runs, std::int64_t page,
                           const std::string& k) {
        const auto found = runs.find(page);
        // An empty key is refused first, because find would report it inside whatever text the
        // page has.
        return !k.empty() && found != runs.end() && found->second.find(k) != std::string::npos;
    };
    for (const auto& line : lines) {
        const std::string k = key(line.text);
        // The image runs are tested first, so a line whose key occurs in both groups counts as
        // recognised text and is not listed.
        if (within(overImage, line.page, k)) {
            ++report.ocrLines;
        } else {
            report.items.push_back({line, within(plain, line.page, k)
                                              ? HiddenFinding::Cause::invisibleMode
                                              : HiddenFinding::Cause::matchesBackground});
        }
    }
    return report;
}

std::optional<PDFContentItem> HiddenText::contentItem(const HiddenLine& line,
                                                      const PDFInspection& inspection) {
    // Taking the front is valid because the batch version returns one entry for each line, even
    // when nothing matched.
    return contentItems({line}, inspection).front();
}

std::vector<std::optional<PDFContentItem>>
HiddenText::contentItems(const std::vector<HiddenLine>& lines, const PDFInspection& inspection) {
    // The items each wanted key of a page matches: the first one, and whether there are more.
    struct Match {
        const PDFContentItem* item = nullptr;
        bool several = false;
    };
    // Keys are registered per page before the content is visited, so one pass serves all lines,
    // and lines with equal page and key share one match.
    std::map<std::int64_t, std::map<std::string, Match>> wanted;
    std::vector<std::string> keys;
    keys.reserve(lines.size());
    for (const auto& line : lines) {
        keys.push_back(key(line.text));
        if (!keys.back().empty()) {
            wanted[line.page].try_emplace(keys.back());
        }
    }
    visitAllContentItems(inspection, [&](const PDFContentItem& item) {
        const auto page = wanted.find(item.page);
        if (page == wanted.end() || item.kind != "text") {
            return;
        }
        const auto match = page->second.find(key(item.text));
        if (match == page->second.end()) {
            return;
        }
        // This must run before the item is stored below. The first hit finds a null pointer and
        // leaves the flag false; a second or later hit finds it set and marks the key as
        // ambiguous.
        match->second.several = match->second.item != nullptr;
        if (!match->second.item) {
            match->second.item = &item;
        }
    });
    std::vector<std::optional<PDFContentItem>> items;
    items.reserve(lines.size());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::optional<PDFContentItem> found;
        if (!keys[index].empty()) {
            // Both lookups succeed, because the first loop registered each non-empty key under its
            // line's page.
            const Match& match = wanted.at(lines[index].page).at(keys[index]);
            if (match.item && !match.several) {
                found = *match.item;
            }
        }
        items.push_back(std::move(found));
    }
    return items;
}

std::optional<std::string> HiddenText::artifactBarrier(const PDFInspection& inspection) {
    // Existing tags are tested before the content, so a tagged PDF is refused even when its
    // content list is available.
    if (!inspection.nodes.empty()) {
        return taggedBarrier;
    }
    if (inspection.content && !inspection.content->empty()) {
        return std::nullopt;
    }
    if (inspection.authoringReason && !inspection.authoringReason->empty()) {
        return *inspection.authoringReason;
    }
    return noContentBarrier;
}

std::pair<std::vector<StructureItem>, std::string>
HiddenText::markingArtifact(const std::string& contentID, const std::vector<StructureItem>& plan,
                            const PDFInspection& inspection) {
    if (const auto barrier = artifactBarrier(inspection)) {
        throw LocalError(*barrier);
    }
    const auto items = allContentItems(inspection);
    const auto item = std::ranges::find(items, contentID, &PDFContentItem::id);
    if (item == items.end()) {
        throw LocalError(goneSentence);
    }
    const PDFContentItem* container = nullptr;
    // The content may be dereferenced here because the barrier check above lets through just an
    // inspection with a non-empty content list.
    for (const auto& top : *inspection.content) {
        if (top.children && std::ranges::find(*top.children, contentID, &PDFContentItem::id) !=
                                top.children->end()) {
            container = &top;
            break;
        }
    }
    // The plan may name the item itself or the container around it; either way the element found
    // is the one to change.
    const auto target = std::ranges::find_if(plan, [&](const StructureItem& element) {
        return holds(element.content, contentID) ||
               (container && holds(element.content, container->id));
    });
    if (target == plan.end()) {
        throw LocalError(notInPlanSentence);
    }
    // Refuses items that are not text, elements that are the parent of others, and table cells,
    // before the copy is made.
    if (item->kind != "text" ||
        std::ranges::any_of(plan, [&](const StructureItem& e) { return e.parent == target->id; }) ||
        target->role == "TH" || target->role == "TD") {
        throw LocalError(containerSentence);
    }
    auto changed = plan;
    // The target points into the caller's plan, so its offset is carried over to reach the same
    // element in the copy.
    const auto at = changed.begin() + (target - plan.begin());
    std::string selected;
    // The plan names the whole container, so its id is replaced by the ids of the other children.
    // With children a, b and c and b chosen, the element gets a and c, and a new artifact gets b.
    if (container && holds(at->content, container->id)) {
        std::erase(at->content, container->id);
        for (const auto& child : *container->children) {
            if (child.id != contentID) {
                at->content.push_back(child.id);
            }
        }
        // The artifact is built before the insertion, which may move the vector's storage and so
        // invalidates the iterator.
        const auto artifact = artifactAfter(*at, contentID);
        selected = artifact.id;
        changed.insert(at + 1, artifact);
    } else if (at->content == std::vector<std::string>{contentID}) {
        // The element holds nothing else, so it becomes the artifact itself and keeps its id. Its
        // alternative text, actual text and language are dropped with the old role.
        at->role = "Artifact";
        at->alt.reset();
        at->actualText.reset();
        at->language.reset();
        selected = at->id;
    } else {
        // Other content shares the element, so the chosen id alone moves to a new artifact and the
        // rest keeps its role.
        std::erase(at->content, contentID);
        const auto artifact = artifactAfter(*at, contentID);
        selected = artifact.id;
        changed.insert(at + 1, artifact);
    }
    StructurePlan::validate(changed, inspection);
    return {std::move(changed), std::move(selected)};
}

} // namespace pelorin
