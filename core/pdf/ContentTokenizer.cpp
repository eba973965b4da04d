#include "core/pdf/ContentTokenizer.h"

#include "core/pdf/internal/QuietQpdf.h"

#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>

namespace pelorin {

namespace {

std::string decoded(QPDFObjectHandle streamOrArray) {
    std::string content;
    if (!streamOrArray.isStream() && !streamOrArray.isArray()) {
        return content;
    }
    Pl_String sink("decoded content", nullptr, content);
    std::string description;
    streamOrArray.pipeContentStreams(&sink, "content", description);
    return content;
}

// Collects the operands since the last operator and hands each operator to the visitor.
class OperatorCollector : public QPDFObjectHandle::ParserCallbacks {
public:
    explicit OperatorCollector(const std::function<void(const ParsedOperator&)>& visit)
        : visit_(visit) {}

    void handleObject(QPDFObjectHandle object, size_t offset, size_t length) override {
        if (!object.isOperator()) {
            if (current_.operandCount == 0) {
                current_.start = offset;
            }
            if (current_.operands.size() < ContentTokenizer::maxKeptOperands) {
                current_.operands.push_back(object);
            }
            ++current_.operandCount;
            return;
        }
        current_.name = object.getOperatorValue();
        current_.offset = offset;
        current_.end = offset + length;
        if (current_.operandCount == 0) {
            current_.start = offset;
        }
        visit_(current_);
        ++current_.index;
        current_.operands.clear();
        current_.operandCount = 0;
    }

    void handleEOF() override {}

    std::size_t count() const { return current_.index; }

private:
    const std::function<void(const ParsedOperator&)>& visit_;
    ParsedOperator current_;
};

} // namespace

std::string ContentTokenizer::pageContent(QPDFObjectHandle page) {
    return page.isDictionary() ? decoded(page.getKey("/Contents")) : std::string();
}

std::string ContentTokenizer::formContent(QPDFObjectHandle form) {
    return form.isStream() ? decoded(form) : std::string();
}

ContentParse
ContentTokenizer::forEachOperator(const std::string& content,
                                  const std::function<void(const ParsedOperator&)>& visit) {
    // The content goes through qpdf's own content parser, in a throw-away document of its own so
    // that the caller's document gains no objects.
    QPDF scratch;
    QuietQpdf::silence(scratch);
    scratch.emptyPDF();
    OperatorCollector collector(visit);
    QPDFObjectHandle::parseContentStream(scratch.newStream(content), &collector);
    // qpdf reports each recovery from a syntax error as a warning of the document that owns the
    // stream, and here that document holds nothing else.
    return {collector.count(), scratch.anyWarnings()};
}

} // namespace pelorin
