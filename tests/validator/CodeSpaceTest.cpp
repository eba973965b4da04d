#include "validator/CodeSpace.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <string>
#include <utility>
#include <vector>

namespace pelorin::validator {
namespace {

using Read = std::vector<std::pair<std::uint32_t, bool>>; // each code and whether it matched

// How strings split into codes: one byte for a simple font; by the codespace ranges of a Type 0
// font's CMap, named or embedded; bytes that match no range are one code as long as the range
// their first byte starts, or the shortest range.
TEST(CodeSpace, SplitsStringsByTheCodespaceRangesOfTheFontsCMap) {
    QPDF pdf;
    pdf.emptyPDF();
    const std::string mixed = "2 begincodespacerange <00> <7F> <8140> <9FFC> endcodespacerange";
    const struct {
        const char* font;
        std::string cmap; // the program of an embedded CMap, else empty
        std::string bytes;
        Read codes;
        bool known;
    } cases[] = {
        {"<< /Subtype /TrueType >>", "", "A\x81", {{0x41, true}, {0x81, true}}, true},
        {"<< /Subtype /Type0 /Encoding /Identity-H >>",
         "",
         std::string("\x00\x28#", 3),
         {{0x0028, true}, {0x23, false}},
         true},
        {"<< /Subtype /Type0 >>",
         mixed,
         "A\x81\x40\x80",
         {{0x41, true}, {0x8140, true}, {0x80, false}},
         true},
        {"<< /Subtype /Type0 >>", mixed, "\x81 A", {{0x8120, false}, {0x41, true}}, true},
        {"<< /Subtype /Type0 >>",
         "/Identity-V usecmap 1 begincidrange <0000> <00FF> 5 endcidrange",
         "\x01\x02\x03",
         {{0x0102, true}, {0x03, false}},
         true},
        {"<< /Subtype /Type0 /Encoding /UniJIS-UCS2-H >>", "", "\x30\x42", {{0x3042, true}}, false},
        {"<< /Subtype /Type0 >>",
         "1 begincidrange <00> <FF> 1 endcidrange",
         "\x30",
         {{0x30, false}},
         false},
    };
    for (const auto& c : cases) {
        QPDFObjectHandle font = QPDFObjectHandle::parse(c.font);
        if (!c.cmap.empty()) {
            font.replaceKey("/Encoding", QPDFObjectHandle::newStream(&pdf, c.cmap));
        }
        const CodeSpace space = CodeSpace::of(font);
        Read read;
        for (const CodeSpace::Code& code : space.codes(c.bytes)) {
            read.emplace_back(code.value, code.matched);
        }
        EXPECT_EQ(read, c.codes) << c.font << " " << c.cmap;
        EXPECT_EQ(space.known(), c.known) << c.font << " " << c.cmap;
    }
}

} // namespace
} // namespace pelorin::validator
