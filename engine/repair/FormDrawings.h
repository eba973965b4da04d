#pragma once

#include "core/model/PDFContentItem.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::engine {

// Content items drawn inside form XObjects, so that a structure plan can give the items of one
// form different tags by marking the form's own content.
//
// MCIDs inside a form XObject are the form's own (its /StructParents), the same for every time
// it is drawn, while a tag may hold each piece of content only once. So only a form that the
// page content draws exactly once, directly with a Do of the page, is marked inside, and only
// when it draws no other form with content of its own. A form drawn several times, or inside
// another form, is tagged whole by marking its Do in the page: its items then share one tag, as
// repeated content (a letterhead, a logo) normally does.
class FormDrawings {
public:
    // The operators of one form's own content that an item spans, and the drawing of the form:
    // the place of the Do in the page content ("<page stream>:<index>").
    struct Part {
        std::string stream; // "<obj>.<gen>" of the form XObject
        std::size_t first = 0;
        std::size_t last = 0;
        std::string drawing;
        std::size_t drawingIndex = 0;
    };

    // The part of an item id ("text …", "run …", "image …") that lies in one drawing of one form,
    // or nothing for page content and for items that span more than one stream.
    static std::optional<Part> partOf(std::string_view id);

    // `items`: every content item, children included.
    explicit FormDrawings(const std::vector<const PDFContentItem*>& items);

    // The form XObject that `part` lies in, when it may be marked inside: drawn once, by the Do
    // of `page` the part names. Null otherwise.
    QPDFObjectHandle markable(QPDFObjectHandle page, const Part& part);

private:
    std::map<std::string, std::set<std::pair<std::int64_t, std::string>>> drawings_;
    std::map<std::string, std::set<std::string>> streamsOfDrawing_; // by the Do's place
    // The form each Do of a page draws, by the Do's operator index; read once per page.
    std::map<QPDFObjGen, std::map<std::size_t, QPDFObjectHandle>> drawnByPage_;
};

} // namespace pelorin::engine
