#pragma once

#include "core/base/Bytes.h"
#include "core/checks/AdvisoryReport.h"
#include "core/checks/ContrastReport.h"
#include "core/model/PDFInspection.h"
#include "core/model/ReviewRegions.h"
#include "core/project/LocalProject.h"
#include "core/structure/TaggingProposal.h"

#include <cstddef>

// Projects at the sizes the engine admits, made up for the sheet benchmark: each fills the part
// of the inspection one sheet shows, over a real PDF that the sheet's canvas can render.
namespace pelorin::bench::GeneratedProjects {

// A project over an untagged PDF of `pages` text pages, with the given inspection sections
// filled in by the functions below.
LocalProject project(PDFInspection inspection, std::size_t pages);

// An inspection of `pages` pages with nothing else in it.
PDFInspection inspection(std::size_t pages);

// A bookmark outline of `count` entries three levels deep: every hundredth a chapter, every tenth
// a section of the last chapter, the rest subsections of the last section.
void addOutline(PDFInspection& inspection, std::size_t count);

// A tag tree of `count` elements under one Document, 100 to a page: sections of nine
// paragraphs, each paragraph one mark; and near the start one table of 10 by 10 cells whose
// first row holds header cells.
void addTags(PDFInspection& inspection, std::size_t count);

// `count` link annotations without descriptions, 100 to a page, after the tags of addTags (which
// must come first): three in four held by a Link element under the Document that shows their
// text, the fourth held by none and leading to a page.
void addLinks(PDFInspection& inspection, std::size_t count);

// One node edit (an alternative text) for every tag.
PDFEdits nodeEdits(const PDFInspection& inspection);

// The project validated: its checked output is its original, with evidence over its own
// inspection in which `rules` validator rules failed, each at 200 places spread over the tags
// (half named by a page step, half by a tag's object reference).
void addFailedValidation(LocalProject& project, std::size_t rules);

// The layout tagger's proposal of `count` elements for an inspection with `count` content items
// (see addContent): one Document, sections of nine paragraphs, each paragraph one item, every
// element with a note and every twentieth flagged.
TaggingProposal proposal(const PDFInspection& inspection, std::size_t count);

// `count` colour instructions: the first `onFirstPage` are text fills in greys on page 1, the
// rest fills and strokes spread over the other pages, each with one graphic fact.
void addColors(PDFInspection& inspection, std::size_t count, std::size_t onFirstPage);

// `count` low-contrast lines on page 1 in the greys of the colour instructions of page 1.
ContrastReport contrastReport(std::size_t count, std::size_t greys);

// `count` text content items spread over the pages (an untagged document).
void addContent(PDFInspection& inspection, std::size_t count);

// The advisory report of the project with `count` hidden lines, each the text of one content
// item, so that each finds its item.
AdvisoryReport hiddenReport(const PDFInspection& inspection, std::size_t count);

// A PDF of `images` small images, ten to a page, and their regions as the engine reports them.
std::pair<SharedBytes, ReviewRegions> imagePages(std::size_t images);

} // namespace pelorin::bench::GeneratedProjects
