#pragma once

#include "core/model/PDFLink.h"
#include "engine/inspect/FormFields.h"

#include <qpdf/QPDF.hh>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::engine {

class PageNumbers;

// An annotation of a page, as the tags that hold it and the checks need it.
struct PageAnnotationFacts {
    enum class Kind { link, widget, other };
    Kind kind = Kind::other;
    std::string id;    // the link's or the widget's field id; "<obj> <gen>" for other kinds
    std::string label; // the link's /Contents, the field's label, else the annotation's /Contents
    std::optional<std::array<double, 4>> rect;
    std::int64_t page = 0;
};

// The form fields and link annotations of a document, and what the checks need to know of its
// annotations.
//
// Link ids: a link annotation is named "<obj> <gen>"; a direct one (no object of its own) by its
// page object, "@" and its 0-based position in the page's /Annots, e.g. "12 0@3". A link listed
// on several pages is reported once, on the first. `label` is its /Contents. Field ids: see
// FormFields.
struct InteractiveReader {
    static constexpr std::size_t maximumAnnotationsPerPage = 10'000;

    struct Result {
        FormFields fields;
        std::vector<PDFLink> links;
        // Every annotation that is an indirect object, for the tags that hold one (OBJR).
        std::map<QPDFObjGen, PageAnnotationFacts> annotations;
        std::size_t directLinks = 0;          // link annotations that are no objects of their own
        std::size_t directWidgets = 0;        // widget annotations likewise
        std::size_t pagesWithoutTabOrder = 0; // pages with annotations but no /Tabs /S
    };

    // Throws qpdf's exceptions when objects cannot be read at all.
    static Result read(QPDF& document, const PageNumbers& pages);
};

} // namespace pelorin::engine
