#pragma once

#include "tests/support/PdfFixture.h"

#include <qpdf/QPDF.hh>

#include <functional>
#include <string>

// Changes to the embedded TrueType fixture (PdfFixture::embeddedFont), whose page shows its text
// with the font /F2.
namespace pelorin::validator::EmbeddedFontEdits {

// The fixture with its font dictionary changed by `edit`, which may add objects to the file.
inline Bytes withFont(const Bytes& fixture,
                      const std::function<void(QPDF&, QPDFObjectHandle)>& edit) {
    return test::PdfFixture::edited(fixture, [&](QPDF& pdf) {
        QPDFObjectHandle page = pdf.getAllPages()[0];
        edit(pdf, page.getKey("/Resources").getKey("/Font").getKey("/F2"));
    });
}

inline void replaceProgram(QPDFObjectHandle font, const std::string& data) {
    font.getKey("/FontDescriptor")
        .getKey("/FontFile2")
        .replaceStreamData(data, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
}

// The font flagged symbolic, without an /Encoding.
inline void makeSymbolic(QPDF&, QPDFObjectHandle font) {
    font.getKey("/FontDescriptor").replaceKey("/Flags", QPDFObjectHandle::newInteger(4));
    font.removeKey("/Encoding");
}

// Code 69 ("E") names a glyph for an unassigned code point, which the program does not have.
inline void missingGlyph(QPDF&, QPDFObjectHandle font) {
    font.replaceKey("/Encoding", QPDFObjectHandle::parse("<< /BaseEncoding /WinAnsiEncoding "
                                                         "/Differences [69 /uni0378] >>"));
}

inline void damageProgram(QPDF&, QPDFObjectHandle font) {
    replaceProgram(font, "not a font program");
}

} // namespace pelorin::validator::EmbeddedFontEdits
