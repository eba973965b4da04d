#pragma once

#include "core/model/PDFInspection.h"
#include "core/structure/TaggingProposal.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace pelorin::engine {

// A tag structure for an untagged document, planned over the page-content items of its
// inspection, each item assigned once, in reading order, under one Document element:
//   - links and form controls keep their Link and Form roles; a link's tag holds the text under
//     it, inside the element of that text, where it stands, with the other annotations of the
//     same link that follow it (LinkPlacement), and text after it in
//     that element goes into a Span; each form field follows the text that labels it
//     (FieldLabels); links and fields without either stay after their page's text;
//   - images become Figures, flagged for a description, and so do pictures drawn with paths,
//     each with the text inside it (DrawingFigures);
//   - text that is only white space, and page numbers, running headers and running footers
//     (PageFurniture) become Artifacts;
//   - the text of contents pages (ContentsPages) becomes one TOC: the title before its first
//     entry its Caption, then a TOCI per entry line, a page number or leader dots drawn apart
//     joining the entry before them;
//   - text set in rows and columns becomes a Table (TableLayout), flagged for a person to check:
//     a TR per row, its cells TD, never headings, or TH where the table's style sets them apart
//     (TableHeaders): the first row's with a column scope, the first column's with a row scope;
//   - text that starts with a bullet or a number ("1.", "a)"), or after a bullet drawn as a small
//     shape or image, becomes list items (ListItems): one LI per item, split at each label, with
//     the bullet or number drawn apart from its text as its Lbl and its text as its LBody;
//     consecutive ones in one list, items set further right in a list inside the LBody of the
//     item above them, and blocks under an item indented to its text inside its LBody;
//   - text set as a heading (HeadingStyles) becomes one: up to three lines set clearly larger
//     than the body text, or in bold at body size where most text is not, ending where its
//     style ends, so a block that opens with headings is split into them and the text under
//     them; no number alone, drop capital, caption, label or table cell, nor a line of a title
//     page (the first page of a document of five pages or more, holding little text). A chapter's
//     label set apart ("Chapter 1") joins its title's heading. HeadingLevels turns the styles and
//     section numbers into levels H1 to H6, one per class of heading, starting at H1 and never
//     skipping a level;
//   - everything else is a paragraph; text that stands in rows of several short cells, too few or
//     too loose for a table, is flagged as a possible table for a person to tag.
// Items that a repair cannot mark apart (ContentPlaces::inseparable) share the element of the
// first of them, which is then flagged.
// Every element, the Document root and each list item included, has a note that gives its reason
// and confidence: "high" for what the content says itself (links, fields) and the root, "medium"
// for what the layout suggests, "low" for what a person must decide.
struct TagProposer {
    // `boldText`: the ids of the content items set wholly in a bold face; `fixedPitchText`: in a
    // fixed-pitch face set apart from the body text's (a listing's); `linkTargets`: where
    // each link item leads (InspectOperation::Inspected); `inseparable`: groups of top-level
    // item ids that one element must hold together. Element ids are fresh
    // upper-case UUIDs. Throws LocalError with the inspection's sentence when the document has
    // tags already or its content could not be listed.
    static TaggingProposal propose(const PDFInspection& inspection,
                                   const std::set<std::string>& boldText,
                                   const std::set<std::string>& fixedPitchText,
                                   const std::map<std::string, std::string>& linkTargets,
                                   const std::vector<std::vector<std::string>>& inseparable);
};

} // namespace pelorin::engine
