#pragma once

#include "core/pdf/PageContent.h"

#include <vector>

namespace pelorin::engine {

// The content of one page that the content collector could interpret only without operator ids:
// a content stream qpdf cannot decode or tokenize. Such content cannot be named for repair, and
// a repair must leave its stream exactly as it is, so it is barred where it lies: left out of
// every section of the inspection, stated by the tags check, and left unmarked by a repair,
// while the rest of the document is inspected and repaired as usual.
struct BarredContent {
    bool pageContent = false; // the page's own content (its /Contents) is barred
    // The Do operators, each in a stream with operator ids, that draw a barred form XObject.
    std::vector<OperatorRef> draws;

    // What `content` bars; nothing when every stream of the page has operator ids.
    static BarredContent of(const PageContent& content);
    bool empty() const { return !pageContent && draws.empty(); }

    // `content` without what its streams without operator ids drew (text runs with their
    // glyphs, paths and images); the lists of those streams stay.
    static PageContent listable(PageContent content);
};

} // namespace pelorin::engine
