#include "tests/support/ContentStream.h"

#include <charconv>

namespace pelorin::test {
namespace {

std::string pdfName(std::string_view name) {
    return "/" + std::string(name);
}

// A PDF literal string: parentheses and backslashes are escaped.
std::string literal(std::string_view text) {
    std::string out = "(";
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + ")";
}

} // namespace

std::string pdfNumber(double value) {
    char buffer[400]; // fixed notation of the largest double fits
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return {buffer, result.ptr};
}

ContentStream& ContentStream::text(double x, double y, double size, std::string_view text,
                                   std::string_view font) {
    op("BT");
    operand(pdfName(font)).operands({size}).op("Tf");
    operands({x, y}).op("Td");
    operand(literal(text)).op("Tj");
    return op("ET");
}

ContentStream& ContentStream::beginMarked(std::string_view tag, int mcid) {
    return beginMarked(tag, "<</MCID " + pdfNumber(mcid) + ">>");
}

ContentStream& ContentStream::beginMarked(std::string_view tag, std::string_view properties) {
    return operand(pdfName(tag)).operand(properties).op("BDC");
}

ContentStream& ContentStream::beginArtifact(std::string_view type) {
    return operand("/Artifact").operand("<</Type " + pdfName(type) + ">>").op("BDC");
}

ContentStream& ContentStream::endMarked() {
    return op("EMC");
}

ContentStream& ContentStream::fillGray(double gray) {
    return operands({gray}).op("g");
}

ContentStream& ContentStream::fillRgb(double r, double g, double b) {
    return operands({r, g, b}).op("rg");
}

ContentStream& ContentStream::fillCmyk(double c, double m, double y, double k) {
    return operands({c, m, y, k}).op("k");
}

ContentStream& ContentStream::fillRectangle(double x, double y, double width, double height) {
    return operands({x, y, width, height}).op("re").op("f");
}

ContentStream& ContentStream::image(std::string_view name, double x, double y, double width,
                                    double height) {
    op("q");
    operands({width, 0, 0, height, x, y}).op("cm");
    operand(pdfName(name)).op("Do");
    return op("Q");
}

ContentStream& ContentStream::operands(std::initializer_list<double> values) {
    for (const double value : values) {
        operand(pdfNumber(value));
    }
    return *this;
}

ContentStream& ContentStream::operand(std::string_view token) {
    content_ += token;
    content_ += ' ';
    return *this;
}

ContentStream& ContentStream::op(std::string_view op) {
    content_ += op;
    content_ += '\n';
    return *this;
}

} // namespace pelorin::test
