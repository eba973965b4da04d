#pragma once

#include "core/model/PDFContentItem.h"
#include "core/pdf/PageContent.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelorin::engine {

// Where the links of a proposed tag structure stand: each link's tag holds the text under its
// rectangle (LinkAreas) together with the link annotation, inside the element that holds that
// text, in reading position (ISO 32000-1 14.8.4.4.2, PDF/UA-1 7.18.5).
//
// The inspection lists a text block's runs split where the link under them changes, so the text
// of a link is a series of whole runs of one block. A link is given to the first element, in
// reading order, whose content has text under it; text of that link elsewhere (a link rectangle
// that reaches into another block) stays where it is. Blocks that must stay whole (held together
// with other content that cannot be marked apart) are never cut.
//
// A link whose text changes style within a line may have an annotation for each stretch, all
// leading to the same place: the text of such annotations of one line, one right after the
// other, is one link, and its tag holds all of them. Annotations on different lines stay links
// of their own, as most producers that tag links write them.
class LinkPlacement {
public:
    // `items`: the content items of the inspection; `whole`: ids of blocks not to be cut;
    // `targets`: where each link item leads (links without one are never joined).
    LinkPlacement(const std::vector<PDFContentItem>& items, const std::set<std::string>& whole,
                  const std::map<std::string, std::string>& targets);

    // A stretch of an element's content: text under one link (`links` names its link items, in
    // the order their text is read), or the text around links (`links` empty).
    struct Piece {
        std::vector<std::string> content;
        std::vector<std::string> links;
    };

    // The content of one element cut where links stand, in reading order: a block with text
    // under a link is replaced by its runs. Without any link to give, one piece: the content as
    // it was. The links given are placed from then on.
    std::vector<Piece> cut(const std::vector<std::string>& content);

    // The link item `id` was given to an element's text.
    bool placed(const std::string& id) const { return placed_.contains(id); }

private:
    std::map<std::string, const PDFContentItem*> blocks_; // blocks with text under a link
    std::map<std::string, std::string> linkOf_;           // run id: the link item it lies under
    const std::map<std::string, std::string>& targets_;   // link item id: where it leads
    std::map<std::string, PageRect> areas_;               // link item id: its rectangle
    std::set<std::string> placed_;
};

} // namespace pelorin::engine
