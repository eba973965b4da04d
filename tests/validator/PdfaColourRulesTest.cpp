// The PDF/A colour rules on the PDF/A-2B claim fixture: each row gives the first page resources
// and content that paint one colour or name one resource, and must fail exactly its rule of the
// flavour on top of what the unchanged fixture fails there (its text in the initial DeviceGray
// without an output intent already fails the DeviceGray rule).

#include "tests/support/PdfFixture.h"
#include "tests/validator/PdfaFixtures.h"
#include "tests/validator/ValidatorTesting.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <functional>
#include <set>
#include <string>

namespace pelorin::validator {
namespace {

using PdfaFixtures::addedFailures;
using test::PdfFixture;

// Makes the resources (PDF syntax, with objects `make` adds) of a page.
using Resources = std::function<QPDFObjectHandle(QPDF&)>;

// The claim fixture whose first page has `resources` added to its own and ends with `content`.
Bytes withPage(const Resources& resources, const std::string& content) {
    return PdfFixture::edited(PdfFixture::pdfaClaim(), [&](QPDF& pdf) {
        QPDFObjectHandle page = pdf.getAllPages()[0];
        QPDFObjectHandle own = page.getKey("/Resources");
        if (!own.isDictionary()) {
            own = QPDFObjectHandle::newDictionary();
            page.replaceKey("/Resources", own);
        }
        for (auto& [category, entries] : resources(pdf).getDictAsMap()) {
            own.replaceKey(category, entries);
        }
        QPDFPageObjectHelper(page).addPageContents(
            pdf.makeIndirectObject(QPDFObjectHandle::newStream(&pdf, content)), false);
    });
}

Resources parsed(const std::string& resources) {
    return [resources](QPDF&) { return QPDFObjectHandle::parse(resources); };
}

// One resource of `category` named R0: a stream of `dictionary` holding `data`.
Resources streamResource(const std::string& category, const std::string& dictionary,
                         const std::string& data) {
    return [=](QPDF& pdf) {
        return QPDFObjectHandle::newDictionary(
            {{category,
              QPDFObjectHandle::newDictionary({{"/R0", newStream(pdf, dictionary, data)}})}});
    };
}

// A Type 3 font R0 whose glyph for "a" paints in DeviceRGB.
QPDFObjectHandle type3Font(QPDF& pdf) {
    QPDFObjectHandle font = QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] "
        "/Encoding << /Differences [97 /a] >> /FirstChar 97 /LastChar 97 /Widths [1] "
        "/Resources << >> >>");
    font.replaceKey("/CharProcs",
                    QPDFObjectHandle::newDictionary(
                        {{"/a", newStream(pdf, "<< >>", "1 0 d0 1 0 0 rg 0 0 1 1 re f")}}));
    return QPDFObjectHandle::newDictionary(
        {{"/Font", QPDFObjectHandle::newDictionary({{"/R0", pdf.makeIndirectObject(font)}})}});
}

// An ICC-based CMYK colour space CS0 and a graphics state GS0 that overprints in mode 1.
QPDFObjectHandle iccCmykOverprint(QPDF& pdf) {
    QPDFObjectHandle space =
        QPDFObjectHandle::newArray({QPDFObjectHandle::newName("/ICCBased"),
                                    newStream(pdf, "<< /N 4 >>", iccHeader(4, "prtr", "CMYK"))});
    QPDFObjectHandle resources =
        QPDFObjectHandle::parse("<< /ExtGState << /GS0 << /OP true /OPM 1 >> >> >>");
    resources.replaceKey("/ColorSpace", QPDFObjectHandle::newDictionary({{"/CS0", space}}));
    return resources;
}

// A form R0 without resources that names the page's graphics state GS0.
QPDFObjectHandle formWithoutResources(QPDF& pdf) {
    QPDFObjectHandle resources = QPDFObjectHandle::parse("<< /ExtGState << /GS0 << >> >> >>");
    resources.replaceKey(
        "/XObject",
        QPDFObjectHandle::newDictionary(
            {{"/R0",
              newStream(pdf, "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] >>", "/GS0 gs")}}));
    return resources;
}

struct ColourCase {
    const char* change;
    Resources resources;
    std::string content;
    std::string flavour;
    std::string rule; // the one rule that fails besides the unchanged fixture's
};

TEST(PdfaColourRules, EachChangeFailsExactlyItsRule) {
    const ColourCase cases[] = {
        {"DeviceRGB in a coloured tiling pattern",
         streamResource("/Pattern",
                        "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 "
                        "/YStep 1 /Resources << >> >>",
                        "1 0 0 rg 0 0 1 1 re f"),
         "/Pattern cs /R0 scn 0 0 9 9 re f", "2b", "6.2.4.3-2"},
        {"DeviceRGB in a shading",
         parsed("<< /Shading << /R0 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1] "
                "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >> "
                ">> >> >>"),
         "/R0 sh", "2b", "6.2.4.3-2"},
        {"DeviceCMYK in an inline image", parsed("<< >>"),
         "BI /W 1 /H 1 /CS /CMYK /BPC 8 ID abcd\nEI", "2b", "6.2.4.3-3"},
        {"DeviceRGB as the base of an Indexed space",
         parsed("<< /ColorSpace << /CS0 [/Indexed /DeviceRGB 0 <000000>] >> >>"),
         "/CS0 cs 0 sc 0 0 9 9 re f", "2b", "6.2.4.3-2"},
        {"DeviceRGB in a Type 3 glyph", type3Font, "BT /R0 9 Tf (a) Tj ET", "2b", "6.2.4.3-2"},
        {"resource a form takes from the page", formWithoutResources, "/R0 Do", "2b", "6.2.2-2"},
        {"resource no dictionary defines", parsed("<< >>"), "/Missing gs", "4", "6.2.2-3"},
        {"ICC-based CMYK with overprint mode 1", iccCmykOverprint,
         "/GS0 gs /CS0 cs 0 0 0 1 sc 0 0 9 9 re f", "2b", "6.2.4.2-2"},
        {"DeviceN spot colourant without a Colorants entry",
         parsed("<< /ColorSpace << /CS0 [/DeviceN [/Spot] /DeviceGray << /FunctionType 2 "
                "/Domain [0 1] /C0 [0] /C1 [1] /N 1 >>] >> >>"),
         "", "2b", "6.2.4.4-1"},
        {"Separations of one name with different alternates",
         parsed("<< /ColorSpace << /CS0 [/Separation /Spot /DeviceGray << /FunctionType 2 "
                "/Domain [0 1] /C0 [0] /C1 [1] /N 1 >>] /CS1 [/Separation /Spot /DeviceRGB "
                "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >>] >> >>"),
         "", "2b", "6.2.4.4-2"},
    };
    for (const ColourCase& c : cases) {
        const std::set<std::string> baseline =
            failedRules(validated(PdfFixture::pdfaClaim(), c.flavour));
        std::set<std::string> added;
        for (const std::string& rule :
             failedRules(validated(withPage(c.resources, c.content), c.flavour))) {
            if (baseline.count(rule) == 0) {
                added.insert(rule);
            }
        }
        EXPECT_EQ(added, std::set<std::string>{c.rule}) << c.change;
    }
}

// A tiling pattern that paints itself, through a colour space whose ICC profile is damaged: the
// cycle is cut and the profile fails its header rule, while the identity check reads nothing.
TEST(PdfaColourRules, SelfPaintingPatternAndDamagedProfileAreJudged) {
    const Resources resources = [](QPDF& pdf) {
        QPDFObjectHandle pattern = newStream(pdf,
                                             "<< /PatternType 1 /PaintType 1 /TilingType 1 "
                                             "/BBox [0 0 1 1] /XStep 1 /YStep 1 >>",
                                             "/CS0 cs 0 0 0 1 sc /Pattern cs /R0 scn 0 0 1 1 re f");
        QPDFObjectHandle space = QPDFObjectHandle::newArray(
            {QPDFObjectHandle::newName("/ICCBased"), newStream(pdf, "<< /N 4 >>", "damaged")});
        QPDFObjectHandle own = QPDFObjectHandle::newDictionary(
            {{"/Pattern", QPDFObjectHandle::newDictionary({{"/R0", pattern}})},
             {"/ColorSpace", QPDFObjectHandle::newDictionary({{"/CS0", space}})}});
        pattern.getDict().replaceKey("/Resources", own);
        return own;
    };
    const ValidationReport report =
        validated(withPage(resources, "/Pattern cs /R0 scn 0 0 9 9 re f"), "4");
    EXPECT_EQ(resultOf(report, "6.2.4.2", 1).outcome.failed(), 1u);
    EXPECT_EQ(resultOf(report, "6.2.4.2", 3).outcome.failed(), 0u);
}

// The first page with a PDF/A output intent of a CMYK profile (its profile identifier zero),
// ICC-based spaces CS0 (CMYK, its profile the output intent's stream with `sameStream`, a copy
// of it with `copy`, holding `copyIdentifier` as its profile identifier when that is given,
// else a CMYK profile of another device class) and CS1 (RGB), CS2 (Indexed over CS0, two
// colours), graphics states GS0 (`overprint`) and
// painted with `content`; with `group`, the page blends in a group of CS0's profile; with
// `defaultCmyk`, CS0 is also the page's DefaultCMYK, which DeviceCMYK paints through.
struct IccPage {
    std::string overprint = "<< >>";
    std::string content;
    bool sameStream = false;
    bool copy = false;
    bool group = false;
    bool defaultCmyk = false;
    std::string copyIdentifier = {};
};

// The MD5 digest of the output intent's profile (ICC.1, 7.2.18): its identifier.
const std::string outputProfileMd5 =
    "\xd6\xad\x6a\x54\x0e\x08\xe0\xbe\x7d\xd3\x30\x7b\xda\x80\x53\x28";

Bytes withIccPage(const IccPage& page) {
    return PdfFixture::edited(withPage(parsed("<< >>"), page.content), [&](QPDF& pdf) {
        const std::string profile = iccHeader(4, "prtr", "CMYK");
        QPDFObjectHandle output = newStream(pdf, "<< /N 4 >>", profile);
        QPDFObjectHandle intent = QPDFObjectHandle::parse(
            "<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (Custom) >>");
        intent.replaceKey("/DestOutputProfile", output);
        pdf.getRoot().replaceKey("/OutputIntents", QPDFObjectHandle::newArray({intent}));
        std::string copy = profile;
        if (!page.copyIdentifier.empty()) {
            copy.replace(84, 16, page.copyIdentifier);
        }
        QPDFObjectHandle cmyk =
            page.sameStream
                ? output
                : newStream(pdf, "<< /N 4 >>", page.copy ? copy : iccHeader(4, "mntr", "CMYK"));
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary(
            {{"/ColorSpace",
              QPDFObjectHandle::newDictionary(
                  {{"/CS0",
                    QPDFObjectHandle::newArray({QPDFObjectHandle::newName("/ICCBased"), cmyk})},
                   {"/CS1",
                    QPDFObjectHandle::newArray({QPDFObjectHandle::newName("/ICCBased"),
                                                newStream(pdf, "<< /N 3 >>", iccHeader(4))})},
                   {"/CS2",
                    QPDFObjectHandle::newArray(
                        {QPDFObjectHandle::newName("/Indexed"),
                         QPDFObjectHandle::newArray({QPDFObjectHandle::newName("/ICCBased"), cmyk}),
                         QPDFObjectHandle::newInteger(1),
                         QPDFObjectHandle::newString(std::string(4, '\0') +
                                                     std::string(4, '\xFF'))})}})},
             {"/ExtGState", QPDFObjectHandle::newDictionary(
                                {{"/GS0", QPDFObjectHandle::parse(page.overprint)}})}});
        if (page.defaultCmyk) {
            resources.getKey("/ColorSpace")
                .replaceKey("/DefaultCMYK", resources.getKey("/ColorSpace").getKey("/CS0"));
        }
        QPDFObjectHandle first = pdf.getAllPages()[0];
        for (auto& [category, entries] : resources.getDictAsMap()) {
            first.getKey("/Resources").replaceKey(category, entries);
        }
        if (page.group) {
            QPDFObjectHandle group = QPDFObjectHandle::parse("<< /S /Transparency >>");
            group.replaceKey(
                "/CS", QPDFObjectHandle::newArray({QPDFObjectHandle::newName("/ICCBased"), cmyk}));
            first.replaceKey("/Group", group);
        }
    });
}

// PDF/A-4: overprinting an ICC-based CMYK colour in overprint mode 1 fails, for fill (/op, or
// /OP when /op is absent) and stroke alike, DeviceCMYK painted through a DefaultCMYK of such a
// space too; and a CMYK profile may not be the output intent's (the same stream or the same
// profile identifier) nor the blending space's.
TEST(PdfaColourRules, IccBasedCmykFollowsTheOutputIntent) {
    const std::string fill = "/GS0 gs /CS0 cs 0 0 0 1 sc 0 0 9 9 re f";
    const std::string deviceFill = "/GS0 gs 0 0 0 1 k 0 0 9 9 re f";
    const std::string stroke = "/GS0 gs /CS0 CS 0 0 0 1 SC 0 0 9 9 re S";
    const struct {
        const char* condition;
        IccPage page;
        std::set<std::string> rules;
    } cases[] = {
        {"fill overprinted through /op", {"<< /op true /OPM 1 >>", fill}, {"6.2.4.2-2"}},
        {"fill overprinted through /OP alone", {"<< /OP true /OPM 1 >>", fill}, {"6.2.4.2-2"}},
        {"stroke overprinted", {"<< /OP true /op false /OPM 1 >>", stroke}, {"6.2.4.2-2"}},
        {"fill painted while only stroke overprints",
         {"<< /OP true /op false /OPM 1 >>", fill},
         {}},
        {"overprint in mode 0", {"<< /OP true /op true /OPM 0 >>", fill}, {}},
        {"RGB overprinted in mode 1",
         {"<< /op true /OPM 1 >>", "/GS0 gs /CS1 cs 0 0 1 sc 0 0 9 9 re f"},
         {}},
        {"the output intent's profile stream", {"<< >>", fill, true}, {"6.2.4.2-3"}},
        {"a copy of the output intent's profile", {"<< >>", fill, false, true}, {"6.2.4.2-3"}},
        {"a copy holding the identifier the output intent's profile has none of",
         {.content = fill, .copy = true, .copyIdentifier = outputProfileMd5},
         {"6.2.4.2-3"}},
        {"a copy holding another identifier",
         {.content = fill, .copy = true, .copyIdentifier = std::string(16, '\x01')},
         {}},
        {"another CMYK profile", {"<< >>", fill}, {}},
        {"Indexed over the CMYK profile, overprinted",
         {"<< /op true /OPM 1 >>", "/GS0 gs /CS2 cs 1 sc 0 0 9 9 re f"},
         {"6.2.4.2-2"}},
        {"Indexed over the CMYK profile, overprint in mode 0",
         {"<< /op true /OPM 0 >>", "/GS0 gs /CS2 cs 1 sc 0 0 9 9 re f"},
         {}},
        {"DeviceCMYK through DefaultCMYK, overprinted",
         {"<< /op true /OPM 1 >>", deviceFill, false, false, false, true},
         {"6.2.4.2-2"}},
        {"DeviceCMYK through DefaultCMYK, overprint in mode 0",
         {"<< /op true /OPM 0 >>", deviceFill, false, false, false, true},
         {}},
        {"DeviceCMYK through a DefaultCMYK of the output intent's profile",
         {"<< >>", deviceFill, true, false, false, true},
         {"6.2.4.2-3"}},
        {"another CMYK profile, blended in the group of its own profile",
         {"<< >>", fill, false, false, true},
         {"6.2.4.2-3"}},
    };
    const Bytes unchanged = withIccPage({"<< >>", ""});
    for (const auto& c : cases) {
        EXPECT_EQ(addedFailures(withIccPage(c.page), "4", unchanged), c.rules) << c.condition;
    }
}

// PDF/A-4 also lets DeviceRGB be blended into a page group of a device-independent RGB space;
// the earlier parts need an RGB output intent regardless.
TEST(PdfaColourRules, DeviceIndependentPageGroupAllowsDeviceRgbInPdfA4Only) {
    const Bytes bytes =
        PdfFixture::edited(withPage(parsed("<< >>"), "1 0 0 rg 0 0 9 9 re f"), [](QPDF& pdf) {
            QPDFObjectHandle(pdf.getAllPages()[0])
                .replaceKey("/Group",
                            QPDFObjectHandle::parse("<< /S /Transparency /CS [/CalRGB << "
                                                    "/WhitePoint [0.9505 1 1.089] >>] >>"));
        });
    EXPECT_EQ(resultOf(validated(bytes, "4"), "6.2.4.3", 2).outcome.failed(), 0u);
    EXPECT_EQ(resultOf(validated(bytes, "2b"), "6.2.4.3", 2).outcome.failed(), 1u);
}

} // namespace
} // namespace pelorin::validator
