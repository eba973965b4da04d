#pragma once

#include "core/pdf/PDFError.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pelorin {

// One operator of a content stream, as qpdf's content parser reads it.
struct ParsedOperator {
    std::size_t index = 0; // 0-based position among the operators of the stream
    std::string name;      // the operator, such as "Tj", "BDC" or "'"
    // Its operands in order, at most ContentTokenizer::maxKeptOperands of them, valid only
    // while the visitor runs. The data of an inline image is the one operand of its EI.
    std::vector<QPDFObjectHandle> operands;
    std::size_t operandCount = 0; // all its operands, also those beyond the kept ones
    std::size_t start = 0;        // offset of its first operand, or of itself when it has none
    std::size_t offset = 0;       // offset of the operator itself
    std::size_t end = 0;          // offset just past the operator
};

// What one pass of qpdf's content parser over a content stream found.
struct ContentParse {
    std::size_t operatorCount = 0; // operators visited
    // The parser had to recover from syntax errors (an unterminated string, array or dictionary,
    // a stray delimiter, a malformed hexadecimal string): every operator it read was visited and
    // numbered as qpdf numbers it, but the content is damaged and may not draw as intended.
    bool damaged = false;
};

// Decoded content past its limit: the page holds more content than is read.
class ContentTooLarge : public PDFError {
public:
    ContentTooLarge();
};

// Operator numbering of content streams. Every id that names an operator counts the operators
// of its stream 0, 1, 2, ... in the order in which qpdf's content parser
// (QPDFObjectHandle::parseContentStream) meets them: each word that is not an operand is an
// operator, including unknown ones, and an inline image counts as its three operators BI, ID
// and EI. Offsets are byte offsets into the decoded content.
struct ContentTokenizer {
    static constexpr std::size_t maxKeptOperands = 64;
    // The most decoded content read for one page, its forms included: far beyond what a page of
    // a real document holds, and a bound on what a small stream that inflates enormously costs.
    static constexpr std::size_t maxContentBytes = 32 * 1024 * 1024;

    // The decoded content of a page: its /Contents stream, or the streams of its /Contents
    // array joined as qpdf joins them (a line feed after each stream that does not end with
    // one). Empty for a page without content. Throws std::runtime_error when a stream cannot be
    // decoded, ContentTooLarge as soon as the content passes `limit` bytes.
    static std::string pageContent(QPDFObjectHandle page, std::size_t limit = maxContentBytes);

    // The decoded content of a form XObject. Throws like pageContent.
    static std::string formContent(QPDFObjectHandle form, std::size_t limit = maxContentBytes);

    // Calls `visit` for each operator of decoded `content` in order and says how many there are
    // and whether the parser had to recover from damage. Throws qpdf's exception when the
    // content cannot be parsed at all.
    static ContentParse forEachOperator(const std::string& content,
                                        const std::function<void(const ParsedOperator&)>& visit);
};

} // namespace pelorin
