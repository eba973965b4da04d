#pragma once

#include "validator/ContentFacts.h"
#include "validator/PageList.h"

#include <exception>
#include <string>
#include <vector>

namespace pelorin::validator {

class StructureLookup;

// Reads the content streams of one page with qpdf's content parser and records the facts of
// ContentFacts: marked-content nesting, tagged and untagged marks, languages, fonts, form
// XObjects and device colours. Annotation appearances are read for fonts and colours only,
// since they are not page content of the structure tree. Nesting of form XObjects is capped and
// cycles are cut. A form is read each time it is drawn, so forms that draw other forms several
// times could make a small file take ages to read: past maximumNestedStreams forms, patterns
// and glyphs read for one page (its appearances included), the page cannot be checked
// (ValidatorFailure). A page's facts depend on nothing read from other pages, so pages can be
// read in any order, each with its own copy of the document, and joined in page order
// (ContentFacts::append).
class ContentScanner {
public:
    static constexpr int maximumFormDepth = 16;
    static constexpr std::size_t maximumMarkedContentDepth = 256;
    static constexpr std::size_t maximumNestedStreams = 100'000;

    // One page read: the facts of its content and appearances, those met before a failure
    // included, and what kept it from being read in full.
    struct PageContent {
        ContentFacts facts;
        // The operands of facts.renderingIntents in the order first met.
        std::vector<std::string> renderingIntentOrder;
        // Its content names a filter no reader knows: it is not scanned, the filter rules
        // report the filter.
        bool unreadable = false;
        // Why the page cannot be checked (a ValidatorFailure, or an error reading its objects).
        std::exception_ptr failure;
    };

    // Reads page `index` of the document, whose objects `page` belongs to. Never throws: a
    // failure is part of the outcome.
    static PageContent scanPage(const PageEntry& page, int index, const StructureLookup& structure);
};

} // namespace pelorin::validator
