// Colours of a document with an output intent: an sRGB intent is converted with a cheaper sRGB
// profile of the same colorimetry, which must give exactly the colours Poppler gives when it
// converts to the intent itself; other intents keep Poppler's conversion into them.

#include "core/pdf/ContentCollector.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageRenderer.h"
#include "core/pdf/internal/DocumentEngines.h"

#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdio>
#include <string>
#include <vector>

namespace pelorin {
namespace {

using test::FixtureDocument;

constexpr cmsCIExyY d65{0.3127, 0.3290, 1.0};

std::string saved(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::string bytes(size, '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

std::string rgbProfile(const cmsCIExyYTRIPLE& primaries, cmsToneCurve* curve) {
    cmsToneCurve* curves[3] = {curve, curve, curve};
    std::string bytes = saved(cmsCreateRGBProfile(&d65, &primaries, curves));
    cmsFreeToneCurve(curve);
    return bytes;
}

constexpr cmsCIExyYTRIPLE srgbPrimaries{{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};

// sRGB with its tone curve stored as 1,024 samples, as the widespread sRGB IEC61966-2.1
// profiles store it (the costly kind to invert).
std::string sampledSRGB() {
    const cmsFloat64Number parameters[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* exact = cmsBuildParametricToneCurve(nullptr, 4, parameters);
    std::vector<cmsUInt16Number> samples(1024);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = cmsEvalToneCurve16(
            exact, static_cast<cmsUInt16Number>(i * 65535 / (samples.size() - 1)));
    }
    cmsFreeToneCurve(exact);
    return rgbProfile(srgbPrimaries,
                      cmsBuildTabulatedToneCurve16(
                          nullptr, static_cast<cmsUInt32Number>(samples.size()), samples.data()));
}

// A wide-gamut RGB space (Adobe RGB (1998) primaries, gamma 2.2): not sRGB.
std::string wideRGB() {
    return rgbProfile({{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}},
                      cmsBuildGamma(nullptr, 2.19921875));
}

// One page filling four squares, left to right, in a CIE L*a*b* colour, a CalRGB colour, an
// ICC-based colour (in the wide space) and a DeviceRGB colour, under an output intent whose
// destination profile is `intent` (none when empty).
SharedBytes squares(const std::string& intent) {
    FixtureDocument pdf;
    auto resources = pdf.resources();
    auto iccBased = QPDFObjectHandle::newArray();
    iccBased.appendItem(QPDFObjectHandle::newName("/ICCBased"));
    iccBased.appendItem(pdf.addStream(wideRGB(), "<< /N 3 >>"));
    auto spaces = pdf.parse("<< /Lab [/Lab << /WhitePoint [0.9505 1 1.089] >>] "
                            "/Cal [/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [2.2 2.2 2.2] "
                            "/Matrix [0.4124 0.2126 0.0193 0.3576 0.7152 0.1192 0.1805 0.0722 "
                            "0.9505] >>] >>");
    spaces.replaceKey("/ICC", iccBased);
    resources.replaceKey("/ColorSpace", spaces);
    pdf.addPage({"/Lab cs 60 40 -30 sc 0 0 100 100 re f\n"
                 "/Cal cs 0.2 0.6 0.4 sc 100 0 100 100 re f\n"
                 "/ICC cs 0.7 0.3 0.1 sc 200 0 100 100 re f\n"
                 "0.1 0.5 0.9 rg 300 0 100 100 re f"},
                resources);
    if (!intent.empty()) {
        auto outputIntent = pdf.parse("<< /Type /OutputIntent /S /GTS_PDFA1 "
                                      "/OutputConditionIdentifier (Test) >>");
        outputIntent.replaceKey("/DestOutputProfile", pdf.addStream(intent, "<< /N 3 >>"));
        auto intents = QPDFObjectHandle::newArray();
        intents.appendItem(outputIntent);
        pdf.catalog().replaceKey("/OutputIntents", intents);
    }
    return SharedBytes(pdf.bytes());
}

// The colour of each square as collected, then as rendered (the pixel at its centre).
std::vector<std::string> colours(const std::string& intent) {
    PDFDocument document(squares(intent));
    std::vector<std::string> found;
    const auto page = ContentCollector::collect(document, 0, {});
    for (const auto& path : page.paths) {
        found.push_back(page.colors.at(static_cast<std::size_t>(path.fill)).srgb);
    }
    const auto bitmap = PageRenderer::render(document, 0);
    for (int square = 0; square < 4; ++square) {
        const auto pixel =
            static_cast<std::size_t>(((bitmap.height - 50) * bitmap.width + square * 100 + 50) * 4);
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", bitmap.rgba[pixel], bitmap.rgba[pixel + 1],
                      bitmap.rgba[pixel + 2]);
        found.push_back(hex);
    }
    return found;
}

// Lab, CalRGB, ICC-based and DeviceRGB squares, collected and then rendered, as Poppler converts
// them: into the output intent's space when there is one, by its own formulas for CIE-based
// colours when there is none.
TEST(ScreenColour, keepsPopplersConversionForEachKindOfIntent) {
    const std::vector<std::string> intoSRGB{"#BC77C7", "#2E9A68", "#CC4B0B", "#1980E5"};
    const std::vector<std::string> intoWide{"#AB76C3", "#5E996A", "#B24C19", "#1980E5"};
    const std::vector<std::string> noIntent{"#BD77C6", "#309A66", "#CC4B0B", "#1980E5"};
    const auto twice = [](const std::vector<std::string>& four) {
        std::vector<std::string> both = four;
        both.insert(both.end(), four.begin(), four.end());
        return both;
    };
    EXPECT_EQ(colours(sampledSRGB()), twice(intoSRGB));
    EXPECT_EQ(colours(wideRGB()), twice(intoWide));
    EXPECT_EQ(colours(""), twice(noIntent));
}

TEST(ScreenColour, onlyAnSRGBIntentIsReplaced) {
    const auto displayProfile = [](const std::string& intent) {
        PDFDocument document(squares(intent));
        return document.engines().displayProfile != nullptr;
    };
    EXPECT_TRUE(displayProfile(sampledSRGB()));
    EXPECT_FALSE(displayProfile(wideRGB()));
    EXPECT_FALSE(displayProfile(""));
    EXPECT_FALSE(displayProfile("not a profile"));
}

} // namespace
} // namespace pelorin
