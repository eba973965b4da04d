#pragma once

#include "validator/ContentFacts.h"
#include "validator/PageList.h"
#include "validator/StructureTree.h"

namespace pelorin::validator {

// Reads the content streams of every page once with qpdf's content parser and records the
// facts of ContentFacts: marked-content nesting, tagged and untagged marks, languages, fonts,
// form XObjects and device colours. Annotation appearances are read for fonts and colours
// only, since they are not page content of the structure tree. Nesting of form XObjects is
// capped and cycles are cut. A form is read each time it is drawn, so forms that draw other
// forms several times could make a small file take ages to read: past maximumNestedStreams
// forms, patterns and glyphs read for one page (its appearances included), the page cannot be
// checked (ValidatorFailure).
class ContentScanner {
public:
    static constexpr int maximumFormDepth = 16;
    static constexpr std::size_t maximumMarkedContentDepth = 256;
    static constexpr std::size_t maximumNestedStreams = 100'000;

    static ContentFacts scan(const PageList& pages, const StructureTree& structure);
};

} // namespace pelorin::validator
