#include "Pelorin/model/panels/ReadingOverlayPresentation.h"

#include "core/base/Text.h"
#include "core/structure/ReadingGeometry.h"
#include "core/structure/StructureRow.h"

#include <algorithm>

namespace pelorin::ReadingOverlayPresentation {

namespace {

bool isHighlighted(const std::set<std::string>& highlighted,
                   const std::optional<std::string>& tag) {
    return tag && highlighted.contains(*tag);
}

// What a mark is, for the label of one without text: "graphic", "image", "link", "form field".
std::string contentName(const std::string& kind) {
    if (kind.empty())
        return "content";
    return kind == "form" ? "form field" : kind;
}

} // namespace

std::optional<std::string> selectionNote(const ReadingOverlayContext& context,
                                         const std::set<std::string>& highlighted,
                                         const std::vector<ReadingRegion>& regions,
                                         std::int64_t page) {
    if (!context.model || !context.linked || !context.selectedTag)
        return std::nullopt;
    const ReadingOverlayModel& model = *context.model;
    if (model.rootsContains(*context.selectedTag) && !model.number(context.selectedTag))
        return std::nullopt;
    if (std::any_of(regions.begin(), regions.end(), [&](const ReadingRegion& region) {
            return isHighlighted(highlighted, region.entry.tagID);
        }))
        return std::nullopt;
    std::vector<const ReadingOverlayEntry*> entries;
    for (const ReadingOverlayEntry& entry : model.entries()) {
        if (isHighlighted(highlighted, entry.tagID))
            entries.push_back(&entry);
    }
    if (entries.empty())
        return "This element has no page content of its own.";
    if (std::any_of(entries.begin(), entries.end(),
                    [&](const ReadingOverlayEntry* entry) { return entry->mark.page == page; }))
        return "This element is on this page, but its exact position could not be confirmed.";
    if (const std::optional<std::int64_t> elsewhere = entries.front()->mark.page)
        return "The selected element is on page " + std::to_string(*elsewhere) + ".";
    return std::nullopt;
}

ReadingOverlaySummary summary(const std::vector<ReadingRegion>& regions, std::int64_t unverified) {
    std::set<std::string> tags;
    int untagged = 0;
    for (const ReadingRegion& region : regions) {
        if (region.entry.tagID)
            tags.insert(*region.entry.tagID);
        else
            ++untagged;
    }
    return {static_cast<int>(tags.size()), untagged, static_cast<int>(unverified)};
}

ReadingOverlayDrawPlan drawPlan(const ReadingOverlayContext& context,
                                const std::set<std::string>& highlighted,
                                const std::optional<std::string>& hovered,
                                const std::vector<ReadingRegion>& regions) {
    ReadingOverlayDrawPlan plan;
    if (context.showAll) {
        for (const ReadingRegion& region : regions) {
            if (!region.entry.tagID)
                plan.untagged.insert(plan.untagged.end(), region.rects.begin(), region.rects.end());
        }
    }
    for (const ReadingRegion& region : regions) {
        const std::optional<std::string>& tag = region.entry.tagID;
        if (!tag || region.rects.empty())
            continue;
        const bool lit = context.linked && highlighted.contains(*tag);
        const bool underPointer = context.linked && tag == hovered;
        if (!context.showAll && !lit && !underPointer)
            continue;
        plan.tagged.push_back({region.rects, lit ? 0.28 : underPointer ? 0.14 : 0.08, lit});
    }
    std::set<std::string> badged;
    for (const ReadingRegion& region : regions) {
        if (region.rects.empty())
            continue;
        const std::optional<std::string>& tag = region.entry.tagID;
        if (!tag) {
            if (context.showAll)
                plan.badges.push_back({"Untagged", region.rects.front(), true});
            continue;
        }
        const std::optional<std::int64_t>& number = region.entry.number;
        if (!number || badged.contains(*tag))
            continue;
        const bool selected = tag == context.selectedTag;
        bool qualifies = context.showAll;
        if (!context.showAll) {
            if (context.linked && highlighted.contains(*tag))
                qualifies = selected;
            else
                qualifies = context.linked && tag == hovered;
        }
        if (!qualifies)
            continue;
        badged.insert(*tag);
        const std::string text = context.showAll
                                     ? std::to_string(*number) + (selected ? " selected" : "")
                                     : StructureRow::name(region.entry.role);
        plan.badges.push_back({text, region.rects.front(), false});
    }
    return plan;
}

std::vector<ReadingRegionElement> elements(const ReadingOverlayContext& context,
                                           const std::set<std::string>& highlighted,
                                           const std::vector<ReadingRegion>& regions) {
    std::vector<ReadingRegionElement> made;
    for (const ReadingRegion& region : regions) {
        const ReadingOverlayEntry& entry = region.entry;
        if ((!context.showAll && !entry.tagID) || region.rects.empty())
            continue;
        const std::string excerpt = Text::graphemePrefix(entry.mark.text, excerptLength);
        const bool blank = excerpt.find_first_not_of(" \t\r\n") == std::string::npos;
        const std::string tail = blank ? std::string() : ": " + excerpt;
        ReadingRegionElement element;
        element.rects = region.rects;
        if (entry.tagID && entry.number) {
            // A position without text is named by what it shows, never left bare.
            element.label = "Reading position " + std::to_string(*entry.number) + ", " +
                            entry.role + (highlighted.contains(*entry.tagID) ? ", selected" : "") +
                            (blank ? ", " + contentName(entry.mark.kind) : tail);
            if (context.linked)
                element.pressTag = entry.tagID;
        } else {
            element.label = "Untagged " + contentName(entry.mark.kind) + tail;
        }
        made.push_back(std::move(element));
    }
    return made;
}

std::optional<ReadingRegion> selectable(const ReadingOverlayContext& context,
                                        const std::vector<ReadingRegion>& regions,
                                        const PagePoint& point) {
    if (!context.linked)
        return std::nullopt;
    std::vector<ReadingRegion> candidates;
    std::copy_if(regions.begin(), regions.end(), std::back_inserter(candidates),
                 [](const ReadingRegion& region) { return region.entry.tagID.has_value(); });
    return ReadingGeometry::hit(point, candidates);
}

std::optional<PageRectangle> revealTarget(const std::set<std::string>& highlighted,
                                          const std::vector<ReadingRegion>& regions) {
    const auto first = std::find_if(regions.begin(), regions.end(), [&](const ReadingRegion& r) {
        return isHighlighted(highlighted, r.entry.tagID);
    });
    if (first == regions.end() || first->rects.empty())
        return std::nullopt;
    return first->rects.front();
}

} // namespace pelorin::ReadingOverlayPresentation
