#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace pelorin::test {

// Writes a page content stream by hand, one PDF operator group per call. Text uses the page's
// font resources by name (/F1 is Helvetica on every fixture page); strings are written as PDF
// literal strings, so pass WinAnsi (ASCII) text. Numbers are written locale-independently.
class ContentStream {
public:
    // BT /<font> <size> Tf <x> <y> Td (<text>) Tj ET
    ContentStream& text(double x, double y, double size, std::string_view text,
                        std::string_view font = "F1");
    // /<tag> <</MCID <mcid>>> BDC: opens marked content that a structure element owns.
    ContentStream& beginMarked(std::string_view tag, int mcid);
    // /<tag> <properties> BDC, with the property list written in PDF syntax.
    ContentStream& beginMarked(std::string_view tag, std::string_view properties);
    // /Artifact <</Type /<type>>> BDC (type: Pagination, Layout, Page or Background).
    ContentStream& beginArtifact(std::string_view type);
    // EMC: closes the innermost marked content.
    ContentStream& endMarked();
    ContentStream& fillGray(double gray);                            // g
    ContentStream& fillRgb(double r, double g, double b);            // rg
    ContentStream& fillCmyk(double c, double m, double y, double k); // k
    // <x> <y> <w> <h> re f
    ContentStream& fillRectangle(double x, double y, double width, double height);
    // q <w> 0 0 <h> <x> <y> cm /<name> Do Q: paints an image XObject into the rectangle.
    ContentStream& image(std::string_view name, double x, double y, double width, double height);

    const std::string& str() const { return content_; }

private:
    ContentStream& operands(std::initializer_list<double> values);
    ContentStream& operand(std::string_view token);
    ContentStream& op(std::string_view op);

    std::string content_;
};

// A number as PDF writes it, locale-independently: 12, 0.8, -3.25 (never an exponent).
std::string pdfNumber(double value);

} // namespace pelorin::test
