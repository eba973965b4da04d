#pragma once

#include <qpdf/QPDFExc.hh>

#include <vector>

namespace pelorin::engine {

// What qpdf's warnings while reading a document say about its content.
struct ReadingWarnings {
    // Whether content may have been lost: qpdf rebuilt the cross-reference table, read past a
    // wrong stream length, or could not read or decode an object or a stream. Every warning
    // counts, except the two about the file's bookkeeping that qpdf reads past without reading
    // any object differently: a trailer /Size that is not one more than the highest object
    // number, and white space before the cross-reference table.
    static bool loseContent(const std::vector<QPDFExc>& warnings);
};

} // namespace pelorin::engine
