#pragma once

#include "core/model/GraphicFact.h"
#include "core/model/PDFColorInstruction.h"
#include "core/model/PDFContentItem.h"
#include "core/model/PDFFont.h"
#include "core/model/PDFMark.h"
#include "engine/inspect/BarredContent.h"
#include "engine/inspect/MarkOwners.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelorin {
class PDFDocument;
}

namespace pelorin::engine {

// The sections of an inspection that come from page content, read in one pass of the content
// collector over every page. Each section is present when it was produced; otherwise its reason
// is a sentence saying why not (and the reason is the empty text when the section is present).
struct ContentSections {
    std::optional<std::map<std::string, std::vector<PDFMark>>> nodeMarks;
    std::optional<std::vector<PDFMark>> unmarked;
    // Pieces of content that lie both in a sequence a tag claims and in an artifact (MarkSection),
    // with `unmarked`.
    std::size_t crossedMarks = 0;
    std::string marksReason;
    // The text of each marked-content sequence that a tag owns (with nodeMarks), for labels.
    MarkTexts markTexts;
    std::optional<std::vector<PDFContentItem>> content;
    std::string authoringReason;
    // The ids of the text items of `content` set wholly in a bold face (ContentItems).
    std::set<std::string> boldText;
    // The ids of the text items of `content` set wholly in a fixed-pitch face (ContentItems).
    std::set<std::string> fixedPitchText;
    // Where each link item of `content` leads, by id (ContentItems::takeLinkTargets).
    std::map<std::string, std::string> linkTargets;
    std::optional<std::vector<PDFColorInstruction>> colors;
    std::string colorReason;
    std::optional<std::vector<GraphicFact>> graphics;
    std::string graphicsReason;
    std::optional<std::vector<PDFFont>> fonts;
    std::string fontReason;
    // The content each page bars, by page number (from 1): left out of every section above.
    std::map<std::int64_t, BarredContent> barred;
    // A page could not be read, one of its content streams could be parsed only by recovering
    // from syntax errors, or reading its objects needed qpdf to recover from damage.
    bool damaged = false;
};

class PageCollection;

// The threads that collect the pages of `document` (InspectionWorkers).
std::size_t collectingWorkers(PDFDocument& document);

// Reads the content sections of the whole document. `owners` maps marked content to the tags of
// the structure tree (empty for an untagged document); `tagged` tells whether the document has a
// structure tree. Never throws for damaged content: a section that cannot be produced gets its
// reason instead. The pages are collected on as many threads as InspectionWorkers chooses and
// added in page order, so the sections are the same for any number of them.
ContentSections readContentSections(PDFDocument& document, const MarkOwners& owners, bool tagged);
// The same over the pages of `collection`, a collection of `document` started earlier.
ContentSections readContentSections(PDFDocument& document, PageCollection& collection,
                                    const MarkOwners& owners, bool tagged);

} // namespace pelorin::engine
