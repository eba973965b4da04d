// The PDF/A transparency and content stream rules on the PDF/A-2B claim fixture: each row adds
// one transparent object or content operator to the first page and must fail exactly its rule of
// the flavour on top of what the unchanged fixture fails there.

#include "tests/validator/PdfaFixtures.h"
#include "tests/validator/ValidatorTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pelorin::validator {
namespace {

using namespace PdfaFixtures;

Bytes withGroupState(const std::string& state, const std::string& group = {}) {
    return withPageResource(
        "/ExtGState",
        [&](QPDF& pdf) { return pdf.makeIndirectObject(QPDFObjectHandle::parse(state)); }, group);
}

constexpr const char* greyPixel = "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 "
                                  "/ColorSpace /DeviceGray /BitsPerComponent 8 >>";

// An image XObject of one grey pixel with a soft mask of one pixel.
Bytes withMaskedImage() {
    return withPageResource("/XObject", [](QPDF& pdf) {
        QPDFObjectHandle image = newStream(pdf, greyPixel, std::string(1, '\0'));
        image.getDict().replaceKey("/SMask", newStream(pdf, greyPixel, std::string(1, '\0')));
        return image;
    });
}

// A form XObject that is a transparency group, with no content.
Bytes withTransparentForm() {
    return withPageResource("/XObject", [](QPDF& pdf) {
        return newStream(pdf,
                         "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] "
                         "/Group << /S /Transparency >> >>",
                         "");
    });
}

// A shading pattern whose own graphics state is transparent.
Bytes withTransparentShadingPattern() {
    return withPageResource("/Pattern", [](QPDF& pdf) {
        return pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /PatternType 2 /ExtGState << /ca 0.5 >> /Shading << /ShadingType 2 "
            "/ColorSpace /DeviceGray /Coords [0 0 1 0] /Function << /FunctionType 2 "
            "/Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >> >>"));
    });
}

// The claim fixture whose first page takes its resources, a transparent graphics state among
// them, from the root of the page tree.
Bytes withInheritedTransparentState() {
    return test::PdfFixture::edited(test::PdfFixture::pdfaClaim(), [](QPDF& pdf) {
        QPDFObjectHandle page = pdf.getAllPages()[0];
        QPDFObjectHandle resources = page.getKey("/Resources").shallowCopy();
        resources.replaceKey("/ExtGState", QPDFObjectHandle::parse("<< /G0 << /ca 0.5 >> >>"));
        pdf.getRoot().getKey("/Pages").replaceKey("/Resources", resources);
        page.removeKey("/Resources");
    });
}

TEST(PdfaTransparencyRules, EachChangeFailsExactlyItsRule) {
    // A blending colour space independent of devices, which needs no output intent.
    const std::string group =
        "<< /S /Transparency /CS [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] >>";
    const RuleCase cases[] = {
        {"soft mask in a graphics state",
         [] { return withGroupState("<< /SMask << /S /Luminosity >> >>"); }, "1b", "6.4-1"},
        {"image with a soft mask", withMaskedImage, "1b", "6.4-2"},
        {"page that is a transparency group",
         [] { return withGroupState("<< >>", "<< /S /Transparency >>"); }, "1b", "6.4-3"},
        {"blend mode other than Normal", [] { return withGroupState("<< /BM /Multiply >>"); }, "1b",
         "6.4-4"},
        {"stroke alpha below 1", [] { return withGroupState("<< /CA 0.5 >>"); }, "1b", "6.4-5"},
        {"fill alpha below 1", [] { return withGroupState("<< /ca 0.5 >>"); }, "1b", "6.4-6"},
        {"blend mode ISO 32000 does not define",
         [&] { return withGroupState("<< /BM [/Multiply /Dissolve] >>", group); }, "2b",
         "6.2.10-1"},
        {"transparent page without a blending colour space or output intent",
         [] { return withGroupState("<< /ca 0.5 >>"); }, "2b", "6.2.10-2"},
        {"transparent form on a PDF/A-4 page without a blending colour space", withTransparentForm,
         "4", "6.2.9-2"},
        {"annotation of opacity 0.5 on a page without a blending colour space",
         [] {
             return withAnnotation(
                 "<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] /F 4 /CA 0.5 >>");
         },
         "4", "6.2.9-2"},
        {"annotation blending with Multiply on a page without a blending colour space",
         [] {
             return withAnnotation(
                 "<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] /F 4 /BM /Multiply >>");
         },
         "4", "6.2.9-2"},
        {"shading pattern with a transparent graphics state", withTransparentShadingPattern, "4",
         "6.2.9-2"},
        {"operator ISO 32000 does not define, inside BX/EX",
         [] { return withContent("BX 1 2 xx EX"); }, "2b", "6.2.2-1"},
        {"operator the PDF Reference does not define", [] { return withContent("q zz Q"); }, "1b",
         "6.2.10-1"},
    };
    for (const RuleCase& c : cases) {
        EXPECT_EQ(addedFailures(c.bytes(), c.flavour), std::set<std::string>{c.rule}) << c.change;
    }
}

// Transparency within the later parts' limits: a known blend mode on a page that names its
// blending colour space passes both rules; a device blending space is a use of that space, which
// needs an output intent of its kind.
TEST(PdfaTransparencyRules, NamedBlendingSpaceAllowsTransparency) {
    const ValidationReport report = validated(
        withGroupState("<< /BM /Multiply /ca 0.5 >>", "<< /S /Transparency /CS /DeviceRGB >>"),
        "2b");
    EXPECT_EQ(resultOf(report, "6.2.10", 1).outcome.failed(), 0u);
    EXPECT_EQ(resultOf(report, "6.2.10", 2).outcome.failed(), 0u);
    EXPECT_EQ(resultOf(report, "6.2.4.3", 2).outcome.failed(), 1u);
    const Bytes opaqueAnnotation = withAnnotation(
        "<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] /F 4 /CA 1 /BM /Normal >>");
    EXPECT_EQ(resultOf(validated(opaqueAnnotation, "4"), "6.2.9", 2).outcome.failed(), 0u);
    // Resources the page takes from the page tree are the page's own.
    EXPECT_EQ(
        resultOf(validated(withInheritedTransparentState(), "2b"), "6.2.10", 2).outcome.failed(),
        1u);
}

} // namespace
} // namespace pelorin::validator
