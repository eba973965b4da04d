#pragma once

#include "core/model/PDFContentItem.h"
#include "core/pdf/TextLines.h"
#include "engine/inspect/ContentIds.h"
#include "engine/inspect/DrawingOrder.h"
#include "engine/inspect/PageAnnotations.h"
#include "engine/inspect/TextFaces.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::engine {

// The page-content items of an untagged document, which a structure plan assigns to tags.
//
// Per page, in the order drawn: text blocks (kind "text"), images (kind "image"), pictures
// drawn with paths (kind "drawing", DrawingClusters) and bullets drawn with a path before a line
// of text (kind "mark", ListMarks), then the
// link and widget annotations in /Annots order (kinds "link" and "form", with the link's
// /Contents or the field's name as text and the annotation's /Rect as bounds). Content inside
// /Artifact sequences is left out. A text block is a series of lines drawn one after the other,
// each a line height or so below the one before, overlapping it across and of a similar size;
// its text is its lines joined by spaces. Its children are its runs: the text-showing operators
// of one line drawn one after another in one text object, under the same link, if any
// (LinkAreas), and no more than an em apart, so that a plan can assign part of a block (a
// heading drawn in one block with its paragraph, a link's text, or the cells of a table row drawn
// in one text object) to another tag. Ids: ContentIds.
//
// A drawing's children are its paths in series drawn one right after the other in one stream
// with no text or image between them (kind "drawing" too, with ids "path " span), so that
// marking them leaves the rest of the page apart; its id is "drawing " and the span from its
// first path to its last. The rules, underlines and boxes around text outside pictures are no
// items: a repair marks them as artifacts.
//
// Beside the items it keeps the faces each text item (block or run) is drawn in, so that it can
// tell, once every page is added, which items are set wholly in a face that reads as bold beside
// the body text's (TextFaces), the weight a structure proposal reads to find headings. White
// space counts in no face.
class ContentItems {
public:
    // `pdf`: the document whose font descriptors tell the faces' weights (TextFaces).
    explicit ContentItems(QPDF* pdf) : faces_(pdf) {}

    void add(const CollectedPage& page);

    std::vector<PDFContentItem> take() { return std::move(items_); }
    // The ids of the text items set wholly in a bold face, and wholly in a fixed-pitch face set
    // apart from the body text's (TextFaces::fixedPitch). Each once, after every page is added.
    std::set<std::string> takeBold() { return wholly(faces_.bold()); }
    std::set<std::string> takeFixedPitch() { return wholly(faces_.fixedPitch()); }
    // Where each link item leads (PageAnnotation::target), by item id; links without a target
    // are left out.
    std::map<std::string, std::string> takeLinkTargets() { return std::move(linkTargets_); }

private:
    void addBlock(const CollectedPage& page, const std::vector<TextLine>& lines);
    void addImage(const CollectedPage& page, const ImagePainting& image);
    void addDrawing(const CollectedPage& page, const std::vector<std::size_t>& paths);
    bool adjacent(const PageContent& content, std::size_t first, std::size_t second);
    void addAnnotation(const CollectedPage& page, const PageAnnotation& annotation);
    // The ids of the text items all of whose faces are among `faces` (by index).
    std::set<std::string> wholly(const std::vector<bool>& faces) const;

    ContentIds::UniqueIds ids_;
    std::vector<PDFContentItem> items_;
    TextFaces faces_;
    std::vector<std::pair<std::string, std::vector<std::size_t>>> facesOf_; // item id: its faces
    std::map<std::string, std::string> linkTargets_;
    // The drawing order of the text and images of the page whose drawings are being added.
    std::vector<DrawingOrder> drawn_;
};

} // namespace pelorin::engine
