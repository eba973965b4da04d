/*
 * Builds the inspection of a PDF from its bytes and hands it back as reply text or as a value.
 * Control runs from the job folder through reply, inspect and read, which opens the document and
 * reads it once; of then works only on that reading and never on the open document. There the
 * sections are filled first, annotation marks and node labels are added from them, and the checks
 * run last over the result. Large objects are handed to LateRelease once nothing refers to them.
 */
#include "engine/inspect/InspectOperation.h"

#include "core/base/Hashing.h"
#include "core/base/LateRelease.h"
#include "core/base/LocalError.h"
#include "core/model/EngineVersion.h"
#include "core/pdf/PDFDocument.h"
#include "engine/SourcePdf.h"
#include "engine/checks/InspectionChecks.h"
#include "engine/inspect/AnnotationMarks.h"
#include "engine/inspect/DocumentReading.h"
#include "engine/inspect/InspectionReply.h"
#include "engine/inspect/InspectionWorkers.h"
#include "engine/inspect/NodeLabels.h"
#include "engine/inspect/PageNumbers.h"

#include <iterator>
#include <memory>
#include <optional>
#include <set>

namespace pelorin::engine {

namespace {

const std::string unreadableNavigation =
    "The bookmarks and page labels of this PDF could not be read.";

// What inspecting says when the document is missing or cannot be read.
constexpr SourcePdf::Sentences inspecting{"The PDF to inspect is missing.",
                                          "The PDF to inspect could not be read."};

void placeContent(PDFInspection& inspection, ContentSections content) {
    inspection.nodeMarks = std::move(content.nodeMarks);
    inspection.unmarked = std::move(content.unmarked);
    inspection.marksReason = std::move(content.marksReason);
    inspection.content = std::move(content.content);
    inspection.authoringReason = std::move(content.authoringReason);
    inspection.colors = std::move(content.colors);
    inspection.colorReason = std::move(content.colorReason);
    inspection.graphics = std::move(content.graphics);
    inspection.graphicsReason = std::move(content.graphicsReason);
    inspection.fonts = std::move(content.fonts);
    inspection.fontReason = std::move(content.fontReason);
}

// Without a result the outline and page labels keep their defaults and only the reason is set.
void placeNavigation(PDFInspection& inspection, std::optional<NavigationReader::Result> read) {
    if (read) {
        inspection.outline = std::move(read->outline);
        inspection.pageLabels = std::move(read->pageLabels);
        inspection.navigationReason = "";
    } else {
        inspection.navigationReason = unreadableNavigation;
    }
}

// The annotations (links and widgets) that no tag holds.
void countUntagged(const InteractiveReader::Result& interactive,
                   const std::vector<HeldAnnotation>& held, InspectionFacts& facts) {
    // The object ids of annotations that some tag holds; an annotation held by two tags appears
    // here once.
    std::set<QPDFObjGen> tagged;
    for (const auto& reference : held) {
        tagged.insert(reference.annotation);
    }
    // These counts are taken over without a look at the tags, as only annotations keyed by an
    // object id can be matched with the set. With one direct link and two keyed links, one of them
    // tagged, the result is 2 untagged links.
    facts.untaggedLinks = interactive.directLinks;
    facts.untaggedWidgets = interactive.directWidgets;
    for (const auto& [object, annotation] : interactive.annotations) {
        if (tagged.contains(object)) {
            continue;
        }
        // Annotations of other kinds add to neither count.
        facts.untaggedLinks += annotation.kind == PageAnnotationFacts::Kind::link ? 1 : 0;
        facts.untaggedWidgets += annotation.kind == PageAnnotationFacts::Kind::widget ? 1 : 0;
    }
}

} // namespace

OperationResult InspectOperation::run(const json::Value&, const std::filesystem::path& folder) {
    return reply(SourcePdf::read(folder, inspecting));
}

OperationResult InspectOperation::reply(const SharedBytes& bytes) {
    return WrittenResult{inspectionReplyText(inspect(bytes), InspectionWorkers::forReply())};
}

PDFInspection InspectOperation::inspect(const SharedBytes& bytes) {
    return read(bytes).inspection;
}

InspectOperation::Inspected InspectOperation::read(const SharedBytes& bytes) {
    // Held by pointer so that ownership can pass to LateRelease below instead of the document
    // being destroyed on return.
    auto document = std::make_unique<PDFDocument>(bytes);
    const PageNumbers pages(document->objects());
    auto inspected = of(bytes, pages, DocumentReading::read(*document, pages));
    // Taking the document's hundreds of thousands of objects apart one by one would hold up the
    // reply; they go as the process ends.
    LateRelease::release(std::move(document));
    return inspected;
}

InspectOperation::Inspected InspectOperation::of(const SharedBytes& bytes, const PageNumbers& pages,
                                                 DocumentReading reading) {
    // References into reading, used down to the checks, so reading must stay alive until then;
    // only its navigation and content are moved out on the way.
    const auto& facts = reading.facts;
    const auto& structure = reading.structure;
    const auto& interactive = reading.interactive;

    Inspected inspected;
    auto& inspection = inspected.inspection;
    inspection.engineVersion = currentEngineVersion;
    inspection.sha256 = sha256(bytes.view());
    inspection.sizeBytes = static_cast<std::int64_t>(bytes.size());
    inspection.pageCount = pages.count();
    if (facts) {
        inspection.title = facts->title;
        inspection.language = facts->language;
        inspection.pdfVersion = facts->pdfVersion;
        inspection.pdfaClaim = facts->pdfaClaim;
    }
    if (structure) {
        // Copied, not moved: structure is read again below for its parts, annotations and check
        // facts.
        inspection.nodes = structure->nodes;
        inspection.roleMap = structure->roleMap;
    }
    if (interactive) {
        inspection.forms = interactive->fields.fields;
        inspection.links = interactive->links;
    }
    placeNavigation(inspection, std::move(reading.navigation));
    // Set apart from the navigation result, so a document can be reported as having bookmarks even
    // when reading them failed.
    inspection.hasBookmarks = reading.hasOutline;

    // Everything still wanted from the content is taken out here, because placeContent consumes
    // it; reading these values afterwards would find moved-from members.
    const auto crossedMarks = reading.content.crossedMarks;
    const auto barredPages = reading.content.barred.size();
    auto markTexts = std::move(reading.content.markTexts);
    inspected.boldText = std::move(reading.content.boldText);
    inspected.fixedPitchText = std::move(reading.content.fixedPitchText);
    inspected.linkTargets = std::move(reading.content.linkTargets);
    placeContent(inspection, std::move(reading.content));
    // Adding annotation marks takes all three: the marks to add to, the annotations each tag holds
    // and what was read of those annotations. It comes before the labels are filled, which are
    // given the same marks.
    if (inspection.nodeMarks && structure && interactive) {
        AnnotationMarks::add(*inspection.nodeMarks, structure->annotations,
                             interactive->annotations);
    }
    // A named empty list, since a temporary in the conditional below would force a copy of the
    // parts when there is a structure.
    static const std::vector<std::vector<ContentPart>> noParts;
    NodeLabels::fill(inspection.nodes, structure ? structure->parts : noParts, markTexts,
                     inspection.nodeMarks ? &*inspection.nodeMarks : nullptr);

    // Gathers what the checks need beyond the inspection itself; a part that could not be read
    // leaves its fields at their defaults.
    InspectionFacts checked;
    if (facts) {
        checked.marked = facts->marked;
        checked.displaysTitle = facts->displaysTitle;
    }
    checked.tagTreeUnreadable = !structure;
    checked.crossedMarks = crossedMarks;
    checked.barredPages = barredPages;
    if (structure) {
        checked.tagTreeTruncated = structure->truncated;
        checked.repeatedTags = structure->repeated;
        checked.unresolvedHeaders = structure->unresolvedHeaders;
    }
    if (interactive) {
        checked.pagesWithoutTabOrder = interactive->pagesWithoutTabOrder;
        // With no structure the held list is empty, so every link and widget counts as untagged;
        // tagTreeUnreadable, set above, tells the checks of that case.
        countUntagged(*interactive,
                      structure ? structure->annotations : std::vector<HeldAnnotation>{}, checked);
    }
    // The checks are given the inspection, so they run after its sections, marks and labels are in
    // place.
    inspection.checks = InspectionChecks::run(inspection, checked);
    inspection.repairBarriers = reading.barriers.sentences();
    LateRelease::release(std::move(markTexts));
    // Last, because facts, structure and interactive refer into it.
    LateRelease::release(std::move(reading));
    return inspected;
}

} // namespace pelorin::engine
