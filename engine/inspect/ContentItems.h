#pragma once

#include "core/model/PDFContentItem.h"
#include "core/pdf/TextLines.h"
#include "engine/inspect/ContentIds.h"
#include "engine/inspect/PageAnnotations.h"

#include <set>
#include <string>
#include <vector>

namespace pelorin::engine {

// The page-content items of an untagged document, which a structure plan assigns to tags.
//
// Per page, in the order drawn: text blocks (kind "text") and images (kind "image"), then the
// link and widget annotations in /Annots order (kinds "link" and "form", with the link's
// /Contents or the field's name as text and the annotation's /Rect as bounds). Content inside
// /Artifact sequences is left out. A text block is a series of lines drawn one after the other,
// each a line height or so below the one before, overlapping it across and of a similar size;
// its text is its lines joined by spaces. Its children are its runs: the text-showing operators
// of one line drawn one after another in one text object, so that a plan can assign part of a
// block (a heading drawn in one block with its paragraph, say) to another tag. Ids: ContentIds.
//
// Beside the items it keeps the ids of the text items (blocks and runs) set wholly in a bold
// face (ContentFont::bold), the weight a structure proposal reads to find headings.
class ContentItems {
public:
    void add(const CollectedPage& page);

    std::vector<PDFContentItem> take() { return std::move(items_); }
    std::set<std::string> takeBold() { return std::move(bold_); }

private:
    void addBlock(const CollectedPage& page, const std::vector<TextLine>& lines);
    void addImage(const CollectedPage& page, const ImagePainting& image);
    void addAnnotation(const CollectedPage& page, const PageAnnotation& annotation);

    ContentIds::UniqueIds ids_;
    std::vector<PDFContentItem> items_;
    std::set<std::string> bold_;
};

} // namespace pelorin::engine
