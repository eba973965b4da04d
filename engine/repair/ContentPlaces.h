#pragma once

#include "core/model/PDFContentItem.h"
#include "engine/repair/FormDrawings.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::engine {

class PageNumbers;

// Where the repair of an untagged document marks each of its page-content items (ids as
// ContentIds gives them): operators of a page's own content, or of a form XObject's own content
// when the form may be marked inside (FormDrawings); the content of any other form is marked by
// the Do of the page that draws it. A text block occupies the operators of its runs, so that
// what is drawn between them (an image, a rule, the next block) can be marked apart from it.
class ContentPlaces {
public:
    struct Place {
        std::int64_t page = 0;
        // The form XObject whose content holds the operators; null: the page's own content.
        QPDFObjectHandle form = QPDFObjectHandle::newNull();
        std::size_t first = 0;
        std::size_t last = 0;
        std::size_t drawing = 0; // with a form: the Do of the page's content that draws it
    };

    // The sentence of a plan that names content the document does not have.
    static const std::string& unknownContent();

    // `content` (kept by reference) is the inspection's list; none throws LocalError.
    ContentPlaces(const PageNumbers& pages,
                  const std::optional<std::vector<PDFContentItem>>& content);

    // The page of the item `id`. Throws LocalError for an id of no item.
    std::int64_t pageOf(const std::string& id) const;

    // The operators the item `id` occupies; none for a link or a form field. Throws LocalError
    // for an id of no item or of operators this document does not have.
    std::vector<Place> of(const std::string& id);

    // The annotation that a link or form field item names: its object, or for a direct
    // annotation its page's object and its index in the page's /Annots.
    struct Annotation {
        int object = 0;
        int generation = 0;
        std::optional<int> index;
    };

    // The annotation an item id names; nothing for other items. Throws LocalError for a
    // malformed id.
    static std::optional<Annotation> annotationOf(std::string_view id);

    // The top-level items that cannot be marked apart because they occupy an operator in
    // common: one text-showing operator that draws both, or the Do of a form that is drawn
    // several times or holds another form. Each group lists two or more ids in content order.
    std::vector<std::vector<std::string>> inseparable();

private:
    const PDFContentItem& item(const std::string& id) const;
    void add(const PDFContentItem& item, std::vector<Place>& places);

    const PageNumbers& pages_;
    const std::vector<PDFContentItem>& content_;
    std::vector<const PDFContentItem*> every_; // every item and child
    std::map<std::string, const PDFContentItem*, std::less<>> items_;
    FormDrawings forms_;
};

} // namespace pelorin::engine
