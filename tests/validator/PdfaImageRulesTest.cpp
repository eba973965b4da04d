// The PDF/A image, XObject and graphics state rules on the PDF/A-2B claim fixture: each row
// paints one image or XObject on the first page, or gives it one graphics state, and must fail
// exactly its rule of the flavour on top of what the unchanged fixture fails there.

#include "tests/validator/Jpeg2000Data.h"
#include "tests/validator/PdfaFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pelorin::validator {
namespace {

using namespace PdfaFixtures;
using namespace test::Jpeg2000Data;

// A colour space that needs no output intent.
constexpr const char* calibratedGrey = "[/CalGray << /WhitePoint [0.9505 1 1.089] >>]";

// The claim fixture whose first page paints, as /R0, the XObject of dictionary `dictionary`
// (PDF syntax) holding `data`.
Bytes withPainted(const std::string& dictionary, const std::string& data = std::string(1, '\0')) {
    return withPageResource(
        "/XObject", [&](QPDF& pdf) { return newStream(pdf, dictionary, data); }, {}, "q /R0 Do Q");
}

// An image of one calibrated grey pixel with the extra entries `entries`.
Bytes withImage(const std::string& entries) {
    return withPainted(std::string("<< /Type /XObject /Subtype /Image /Width 1 /Height 1 "
                                   "/ColorSpace ") +
                       calibratedGrey + " " + entries + " >>");
}

// An image mask of one pixel with the extra entries `entries`.
Bytes withMask(const std::string& entries) {
    return withPainted("<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ImageMask true " +
                       entries + " >>");
}

// An empty form XObject with the extra entries `entries`.
Bytes withForm(const std::string& entries) {
    return withPainted("<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] " + entries + " >>", "");
}

// A JPEG 2000 image of one pixel whose colour only its data specifies.
Bytes withJpeg(const std::string& data) {
    return withPainted("<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /Filter /JPXDecode >>",
                       data);
}

Bytes withState(const std::string& state) {
    return withPageResource("/ExtGState", [&](QPDF& pdf) {
        return pdf.makeIndirectObject(QPDFObjectHandle::parse(state));
    });
}

// A graphics state with the halftone `halftone` (PDF syntax).
Bytes withHalftone(const std::string& halftone) {
    return withState("<< /HT " + halftone + " >>");
}

constexpr const char* screen = "<< /Type /Halftone /HalftoneType 1 /Frequency 120 /Angle 30 "
                               "/SpotFunction /Round";

std::string hexadecimal(const std::string& data) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char byte : data) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

TEST(PdfaImageRules, EachChangeFailsExactlyItsRule) {
    const std::string halftone = std::string(screen) + " >>";
    const RuleCase cases[] = {
        {"image with alternates", [] { return withImage("/Alternates []"); }, "1b", "6.2.4-1"},
        {"form with OPI", [] { return withForm("/OPI << >>"); }, "1b", "6.2.4-2"},
        {"image with interpolation", [] { return withImage("/Interpolate true"); }, "1b",
         "6.2.4-3"},
        {"inline image with interpolation",
         [] { return withContent("q BI /W 1 /H 1 /IM true /I true ID \xFF EI Q"); }, "1b",
         "6.2.4-3"},
        {"16-bit image in PDF/A-1", [] { return withImage("/BitsPerComponent 16"); }, "1b",
         "6.2.4-4"},
        {"image mask of 8 bits", [] { return withMask("/BitsPerComponent 8"); }, "1b", "6.2.4-5"},
        {"PostScript form", [] { return withForm("/Subtype2 /PS"); }, "1b", "6.2.5-1"},
        {"reference XObject", [] { return withForm("/Ref << /F (other.pdf) /Page 0 >>"); }, "1b",
         "6.2.6-1"},
        {"PostScript XObject", [] { return withPainted("<< /Type /XObject /Subtype /PS >>"); },
         "1b", "6.2.7-1"},
        {"transfer function", [] { return withState("<< /TR /Identity >>"); }, "1b", "6.2.8-1"},
        {"transfer function other than Default", [] { return withState("<< /TR2 /Identity >>"); },
         "1b", "6.2.8-2"},
        {"unknown rendering intent operator", [] { return withContent("/Custom ri"); }, "1b",
         "6.2.9-1"},
        {"halftone phase", [] { return withState("<< /HTP [0 0] >>"); }, "2b", "6.2.5-3"},
        {"halftone of type 6", [] { return withHalftone("<< /HalftoneType 6 >>"); }, "2b",
         "6.2.5-4"},
        {"named halftone",
         [] { return withHalftone(std::string(screen) + " /HalftoneName (screen) >>"); }, "2b",
         "6.2.5-5"},
        {"spot colorant's halftone without a transfer function",
         [&] {
             return withHalftone("<< /HalftoneType 5 /Default " + halftone + " /Red " + halftone +
                                 " >>");
         },
         "2b", "6.2.5-6"},
        {"image with an unknown rendering intent", [] { return withImage("/Intent /Custom"); },
         "2b", "6.2.6-1"},
        {"image with OPI", [] { return withImage("/OPI << >>"); }, "2b", "6.2.8-2"},
        {"JPEG 2000 image of five channels",
         [] { return withJpeg(file(imageHeader(5, 7) + colour(1, 0))); }, "2b", "6.2.8.3-1"},
        {"JPEG 2000 colour specifications without a best one",
         [] { return withJpeg(file(imageHeader(3, 7) + colour(1, 0) + colour(1, 0))); }, "2b",
         "6.2.8.3-2"},
        {"JPEG 2000 colour method 4",
         [] { return withJpeg(file(imageHeader(3, 7) + colour(4, 0))); }, "2b", "6.2.8.3-3"},
        {"JPEG 2000 in CIEJab", [] { return withJpeg(file(imageHeader(3, 7) + colour(1, 0, 19))); },
         "2b", "6.2.8.3-4"},
        {"JPEG 2000 of 40 bits per channel",
         [] { return withJpeg(file(imageHeader(3, 39) + colour(1, 0))); }, "2b", "6.2.8.3-5"},
        {"form with OPI", [] { return withForm("/OPI << >>"); }, "2b", "6.2.9-1"},
        {"halftone origin", [] { return withState("<< /HTO [0 0] >>"); }, "4", "6.2.5-3"},
        {"form with OPI", [] { return withForm("/OPI << >>"); }, "4", "6.2.8.1-1"},
    };
    for (const RuleCase& c : cases) {
        EXPECT_EQ(addedFailures(c.bytes(), c.flavour), std::set<std::string>{c.rule})
            << c.change << " (" << c.flavour << ")";
    }
}

// What the rules allow: 16-bit images and transfer functions of spot colorants from PDF/A-2 on,
// the Default transfer function, JPEG 2000 data whose colour the image dictionary overrides.
TEST(PdfaImageRules, AllowedImagesAndStatesPass) {
    const std::string spotScreen = std::string(screen) + " /TransferFunction /Identity >>";
    const std::pair<const char*, std::function<Bytes()>> cases[] = {
        {"16-bit image", [] { return withImage("/BitsPerComponent 16 /Interpolate false"); }},
        {"Default transfer function",
         [] { return withState("<< /TR2 /Default /RI /Perceptual >>"); }},
        {"spot colorant with a transfer function",
         [&] {
             return withHalftone("<< /HalftoneType 5 /Default " + std::string(screen) +
                                 " >> /Cyan " + screen + " >> /Red " + spotScreen + " >>");
         }},
        {"sRGB JPEG 2000", [] { return withJpeg(srgb()); }},
        {"JPEG 2000 in CIEJab with its own colour space",
         [] {
             return withPainted(std::string("<< /Type /XObject /Subtype /Image /Width 1 /Height 1 "
                                            "/Filter /JPXDecode /ColorSpace ") +
                                    calibratedGrey + " >>",
                                file(imageHeader(1, 7) + colour(1, 0, 19)));
         }},
    };
    for (const auto& [change, bytes] : cases) {
        EXPECT_EQ(addedFailures(bytes(), "2b"), std::set<std::string>{}) << change;
    }
}

// JPEG 2000 data that cannot be read fails the rules on its channels, method and depth, and
// an image that is never painted is not judged.
TEST(PdfaImageRules, DamagedJpegDataFailsAndUnpaintedImagesAreNotJudged) {
    EXPECT_EQ(addedFailures(withJpeg("not JPEG 2000 data"), "2b"),
              (std::set<std::string>{"6.2.8.3-1", "6.2.8.3-2", "6.2.8.3-3", "6.2.8.3-5"}));
    const Bytes unpainted = withPageResource("/XObject", [](QPDF& pdf) {
        return newStream(pdf, "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /PS 1 >>", "");
    });
    EXPECT_EQ(addedFailures(unpainted, "1b"), std::set<std::string>{});
}

// Filters before JPXDecode are undone to read the header.
TEST(PdfaImageRules, JpegDataBehindAnotherFilterIsRead) {
    const Bytes bytes = withPageResource(
        "/XObject",
        [](QPDF& pdf) {
            return newStream(pdf,
                             "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 "
                             "/Filter [/ASCIIHexDecode /JPXDecode] >>",
                             hexadecimal(file(imageHeader(5, 7) + colour(1, 0))) + ">");
        },
        {}, "q /R0 Do Q");
    EXPECT_EQ(addedFailures(bytes, "2b"), std::set<std::string>{"6.2.8.3-1"});
}

} // namespace
} // namespace pelorin::validator
