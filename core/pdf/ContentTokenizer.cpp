#include "core/pdf/ContentTokenizer.h"

#include "core/pdf/BoundedSink.h"
#include "core/pdf/internal/QuietQpdf.h"

#include <qpdf/QPDF.hh>

#include <stdexcept>

namespace pelorin {

namespace {

const std::string tooMuchContent =
    "A page of this PDF holds more content than can be read. Your document is intact.";

// The streams that make up content, in order; anything else in an array is skipped, as qpdf
// skips it.
std::vector<QPDFObjectHandle> streamsOf(QPDFObjectHandle streamOrArray) {
    if (streamOrArray.isStream()) {
        return {streamOrArray};
    }
    std::vector<QPDFObjectHandle> streams;
    for (auto item : streamOrArray.isArray() ? streamOrArray.getArrayAsVector()
                                             : std::vector<QPDFObjectHandle>()) {
        if (item.isStream()) {
            streams.push_back(item);
        }
    }
    return streams;
}

// The streams decoded one after another into one bounded sink, so that decoding stops at the
// limit (qpdf's own joining decodes everything first). A stream that cannot be decoded throws
// instead of leaving a warning on its document: the caller decides what that content bars.
std::string decoded(QPDFObjectHandle streamOrArray, std::size_t limit) {
    BoundedSink sink(limit);
    bool needsNewline = false;
    for (auto stream : streamsOf(streamOrArray)) {
        const auto before = sink.size();
        bool piped = false;
        try {
            if (needsNewline) {
                sink.write(reinterpret_cast<const unsigned char*>("\n"), 1);
            }
            bool decoding = false; // the filters are known, or there are none
            piped =
                stream.pipeStreamData(&sink, &decoding, 0, qpdf_dl_specialized, true) && decoding;
        } catch (const std::exception&) {
            piped = false; // qpdf passes some failures of the sink on, and reports others
        }
        if (sink.overflowed()) {
            throw ContentTooLarge();
        }
        if (!piped) {
            throw std::runtime_error("content stream could not be decoded");
        }
        needsNewline = sink.size() == before || sink.data().back() != '\n';
    }
    return sink.take();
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

ContentTooLarge::ContentTooLarge() : PDFError(Reason::damaged, tooMuchContent) {}

std::string ContentTokenizer::pageContent(QPDFObjectHandle page, std::size_t limit) {
    return page.isDictionary() ? decoded(page.getKey("/Contents"), limit) : std::string();
}

std::string ContentTokenizer::formContent(QPDFObjectHandle form, std::size_t limit) {
    return form.isStream() ? decoded(form, limit) : std::string();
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
