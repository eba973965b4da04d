#pragma once

#include "core/pdf/internal/TrackedOperator.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <string>
#include <vector>

namespace pelorin {

// A copy of one content stream for the interpreter, with a marker operator
// `/<stem><k> MP` put before the operands of the k-th followed operator. When the interpreter
// reports the marker point, the collector knows which operator produces what follows.
struct MarkedStream {
    QPDFObjGen id;        // the page object, or the form XObject's stream object
    bool indexed = false; // the content was tokenized; otherwise `content` is empty
    std::string content;  // the decoded content with the markers
    std::vector<TrackedOperator> operators; // marker k names operators[k]
    std::size_t operatorCount = 0;          // all operators of the stream
    bool damaged = false;       // tokenized only by recovering from syntax errors (ContentParse)
    bool overLimit = false;     // past the page's content limits: not to be interpreted at all
    QPDFObjectHandle resources; // resolves names used in the stream

    // Tokenizes decoded `content` and builds the marked copy. A stream that cannot be
    // tokenized gives an unindexed MarkedStream; one with more than `maxOperators` followed
    // operators throws ContentTooLarge.
    static MarkedStream build(QPDFObjGen id, const std::string& content, QPDFObjectHandle resources,
                              const std::string& markerStem, std::size_t maxOperators);

    // A stream whose content could not be decoded: the interpreter reads it unmarked.
    static MarkedStream unindexed(QPDFObjGen id, QPDFObjectHandle resources);
};

} // namespace pelorin
