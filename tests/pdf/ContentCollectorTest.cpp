#include "core/pdf/ContentCollector.h"

#include "core/pdf/PDFDocument.h"
#include "core/pdf/PDFError.h"

#include "tests/pdf/QpdfOperators.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pelorin {
namespace {

using test::FixtureDocument;

// A collected page with its document, and the checks every collection must pass.
struct Collected {
    std::unique_ptr<PDFDocument> document;
    PageContent page;

    std::string runText(std::size_t run) const {
        std::string text;
        const auto& textRun = page.runs.at(run);
        for (std::size_t i = 0; i < textRun.glyphCount; ++i) {
            text += page.glyphs.at(textRun.firstGlyph + i).text;
        }
        return text;
    }

    std::vector<std::string> runTexts() const {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < page.runs.size(); ++i) {
            texts.push_back(runText(i));
        }
        return texts;
    }

    const MarkedContentEntry& marked(int index) const {
        return page.markedContent.at(static_cast<std::size_t>(index));
    }

    const ContentColor& color(int index) const {
        return page.colors.at(static_cast<std::size_t>(index));
    }

    const ColorSetting& setting(int index) const {
        return page.colorSettings.at(static_cast<std::size_t>(index));
    }

    // Object number of the form or image reached from the page's resources through the
    // /XObject names in `path`.
    int xobject(std::initializer_list<std::string> path) const {
        auto firstPage = document->objects().getAllPages().at(0);
        auto resources = firstPage.getKey("/Resources");
        QPDFObjectHandle object;
        for (const auto& name : path) {
            object = resources.getKey("/XObject").getKey(name);
            resources = object.getDict().getKey("/Resources");
        }
        return object.getObjectID();
    }
};

Collected collect(SharedBytes bytes, const ContentLimits& limits = {}) {
    Collected collected{std::make_unique<PDFDocument>(std::move(bytes)), {}};
    collected.page = ContentCollector::collect(*collected.document, 0, limits);
    test::QpdfOperators operators(collected.document->objects());
    EXPECT_EQ(operators.mismatches(collected.page), std::vector<std::string>{});
    return collected;
}

// An /XObject dictionary naming one XObject.
QPDFObjectHandle xobjects(const std::string& name, QPDFObjectHandle xobject) {
    auto dictionary = QPDFObjectHandle::newDictionary();
    dictionary.replaceKey(name, xobject);
    return dictionary;
}

void expectBox(const PageRect& box, PageRect expected, double tolerance = 0.01) {
    EXPECT_NEAR(box.x0, expected.x0, tolerance);
    EXPECT_NEAR(box.y0, expected.y0, tolerance);
    EXPECT_NEAR(box.x1, expected.x1, tolerance);
    EXPECT_NEAR(box.y1, expected.y1, tolerance);
}

SharedBytes markedText() {
    FixtureDocument pdf;
    auto resources = pdf.resources();
    resources.replaceKey("/Properties", QPDFObjectHandle::parse("<< /MC0 << /MCID 3 >> >>"));
    pdf.addPage({"/P <</MCID 0>> BDC BT /F1 12 Tf 72 700 Td (Hi) Tj ET EMC\n"
                 "/Span /MC0 BDC BT /F1 12 Tf 72 650 Td [(Na) -250 (med)] TJ ET EMC\n"
                 "/Artifact BMC BT /F1 10 Tf 72 50 Td (Footer) Tj ET EMC\n"
                 "/Foo MP /Bar <<>> DP BT /F1 12 Tf 72 600 Td 3 Tr (Hidden) Tj ET"},
                resources);
    return SharedBytes(pdf.bytes());
}

TEST(ContentCollector, recordsTextWithItsMarkedContent) {
    auto collected = collect(markedText());
    const auto& page = collected.page;

    ASSERT_EQ(collected.runTexts(), (std::vector<std::string>{"Hi", "Named", "Footer", "Hidden"}));
    const auto& hi = page.runs[0];
    EXPECT_EQ(hi.op, (OperatorRef{page.pageObject, 0, 4}));
    EXPECT_EQ(hi.pageOperator, hi.op);
    EXPECT_EQ(hi.textObject, (OperatorRef{page.pageObject, 0, 1}));
    EXPECT_EQ(collected.marked(hi.markedContent).tag, "P");
    EXPECT_EQ(collected.marked(hi.markedContent).mcid, 0);
    EXPECT_EQ(collected.marked(hi.markedContent).op, (OperatorRef{page.pageObject, 0, 0}));

    const auto& named = collected.marked(page.runs[1].markedContent);
    EXPECT_EQ(named.tag, "Span");
    EXPECT_EQ(named.mcid, 3); // from the /Properties resource

    const auto& footer = collected.marked(page.runs[2].markedContent);
    EXPECT_TRUE(footer.artifact);
    EXPECT_EQ(footer.mcidOwner, -1);

    EXPECT_EQ(page.runs[3].markedContent, -1);
    EXPECT_EQ(page.runs[3].renderMode, 3);
    EXPECT_EQ(page.runs[0].renderMode, 0);
}

TEST(ContentCollector, placesGlyphsWithFontAndColour) {
    auto collected = collect(markedText());
    const auto& page = collected.page;
    const auto& hi = page.runs[0];

    // Helvetica: "H" advances 0.722 em, ascent 0.718, descent -0.207.
    expectBox(page.glyphs[0].box, {72, 700 - 0.207 * 12, 72 + 0.722 * 12, 700 + 0.718 * 12});
    EXPECT_EQ(page.glyphs[0].code, 'H');
    EXPECT_EQ(page.glyphs[0].codeBytes, 1);
    EXPECT_EQ(page.glyphs[1].run, 0);
    expectBox(hi.box, {72, 700 - 0.207 * 12, 72 + (0.722 + 0.222) * 12, 700 + 0.718 * 12});
    EXPECT_DOUBLE_EQ(hi.fontSize, 12);
    EXPECT_NEAR(hi.pageFontSize, 12, 1e-9);
    const auto& font = page.fonts.at(static_cast<std::size_t>(hi.font));
    EXPECT_EQ(font.name, "Helvetica");
    EXPECT_EQ(font.resourceName, "F1");
    auto pageObject = collected.document->objects().getAllPages().at(0);
    auto fontObject = pageObject.getKey("/Resources").getKey("/Font").getKey("/F1");
    EXPECT_EQ(font.ref, std::to_string(fontObject.getObjectID()) + " 0");
    EXPECT_EQ(collected.color(hi.fill), (ContentColor{"DeviceGray", {0}, "#000000"}));
    EXPECT_EQ(hi.fillSetting, -1); // the initial colour
}

TEST(ContentCollector, followsNestedFormXObjectsWithTheirOwnStreamIds) {
    FixtureDocument pdf;
    auto inner = pdf.addForm("/Span <</MCID 7>> BDC BT /F1 10 Tf 0 0 Td (Deep) Tj ET EMC EMC",
                             pdf.resources());
    auto outerResources = pdf.resources();
    outerResources.replaceKey("/XObject", xobjects("/XB", inner));
    auto outer = pdf.addForm("q 1 0 0 1 10 20 cm /XB Do Q", outerResources);
    outer.getDict().replaceKey("/Matrix", QPDFObjectHandle::parse("[1 0 0 1 100 100]"));
    auto resources = pdf.resources();
    resources.replaceKey("/XObject", xobjects("/XA", outer));
    pdf.addPage({"/P <</MCID 0>> BDC /XA Do EMC BT /F1 12 Tf 72 700 Td (After) Tj ET"}, resources);

    auto collected = collect(SharedBytes(pdf.bytes()));
    const auto& page = collected.page;

    ASSERT_EQ(collected.runTexts(), (std::vector<std::string>{"Deep", "After"}));
    const auto& deep = page.runs[0];
    EXPECT_EQ(deep.op, (OperatorRef{collected.xobject({"/XA", "/XB"}), 0, 4}));
    EXPECT_EQ(deep.pageOperator, (OperatorRef{page.pageObject, 0, 1}));
    EXPECT_NEAR(deep.box.x0, 110, 1e-9); // form matrix and cm
    EXPECT_NEAR(deep.box.y0, 120 - 0.207 * 10, 1e-9);
    const auto& span = collected.marked(deep.markedContent);
    EXPECT_EQ(span.mcid, 7);
    EXPECT_EQ(span.op.stream, deep.op.stream); // an MCID of the form's own content
    EXPECT_EQ(span.mcidOwner, deep.markedContent);
    EXPECT_EQ(collected.marked(span.parent).mcid, 0);
    // The stray EMC inside the form does not close the page's sequence; the page's EMC does.
    EXPECT_EQ(page.runs[1].markedContent, -1);
    EXPECT_EQ(page.runs[1].op.stream, page.pageObject);
    EXPECT_TRUE(page.unindexedStreams.empty());
    EXPECT_TRUE(page.damagedStreams.empty());
    EXPECT_FALSE(page.truncated);
}

// A form whose content qpdf reads only past a syntax error is listed, and still interpreted with
// operator ids.
TEST(ContentCollector, listsStreamsReadOnlyByRecoveringFromSyntaxErrors) {
    FixtureDocument pdf;
    auto form = pdf.addForm("BT /F1 10 Tf (Form) Tj ET ] )", pdf.resources());
    auto resources = pdf.resources();
    resources.replaceKey("/XObject", xobjects("/X", form));
    pdf.addPage({"/X Do"}, resources);

    auto collected = collect(SharedBytes(pdf.bytes()));

    const auto formObject = collected.xobject({"/X"});
    EXPECT_EQ(collected.page.damagedStreams, std::vector<int>{formObject});
    EXPECT_TRUE(collected.page.unindexedStreams.empty());
    ASSERT_EQ(collected.runTexts(), std::vector<std::string>{"Form"});
    EXPECT_EQ(collected.page.runs[0].op, (OperatorRef{formObject, 0, 2}));
}

TEST(ContentCollector, recordsImagesXObjectAndInline) {
    FixtureDocument pdf;
    auto image = pdf.addStream(std::string(12, '\x7f'),
                               "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 "
                               "/ColorSpace /DeviceRGB /BitsPerComponent 8 >>");
    auto resources = pdf.resources();
    resources.replaceKey("/XObject", xobjects("/Im0", image));
    pdf.addPage({"q 100 0 0 50 200 300 cm /Im0 Do Q\n"
                 "q 10 0 0 10 50 60 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q\n"
                 "0 0 1 rg q 8 0 0 8 0 0 cm BI /W 8 /H 1 /IM true ID \x0f EI Q\n"
                 "BT /F1 12 Tf 72 700 Td (Next) Tj ET"},
                resources);

    auto collected = collect(SharedBytes(pdf.bytes()));
    const auto& page = collected.page;

    ASSERT_EQ(page.images.size(), 3u);
    const auto& xobject = page.images[0];
    EXPECT_EQ(xobject.op, (OperatorRef{page.pageObject, 0, 2}));
    EXPECT_EQ(xobject.ref, std::to_string(collected.xobject({"/Im0"})) + " 0");
    EXPECT_FALSE(xobject.inlineImage);
    EXPECT_EQ(xobject.width, 2);
    expectBox(xobject.box, {200, 300, 300, 350});
    const auto& inlined = page.images[1];
    EXPECT_EQ(inlined.op, (OperatorRef{page.pageObject, 0, 6}));
    EXPECT_TRUE(inlined.inlineImage);
    EXPECT_TRUE(inlined.ref.empty());
    expectBox(inlined.box, {50, 60, 60, 70});
    const auto& mask = page.images[2];
    EXPECT_TRUE(mask.stencilMask);
    EXPECT_EQ(collected.color(mask.fill).srgb, "#0000FF");
    EXPECT_EQ(collected.setting(mask.fillSetting).operatorName, "rg");
    // The operators after inline images keep their place.
    ASSERT_EQ(collected.runTexts(), std::vector<std::string>{"Next"});
    EXPECT_EQ(page.runs[0].op.index, 20);
}

SharedBytes pathsAndColours() {
    FixtureDocument pdf;
    auto resources = pdf.resources();
    auto spaces = QPDFObjectHandle::newDictionary();
    spaces.replaceKey("/CS0", QPDFObjectHandle::parse(
                                  "[/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] "
                                  "/C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >>]"));
    auto profile = pdf.addStream("not a real profile", "<< /N 3 /Alternate /DeviceRGB >>");
    auto iccBased = QPDFObjectHandle::newArray();
    iccBased.appendItem(QPDFObjectHandle::newName("/ICCBased"));
    iccBased.appendItem(profile);
    spaces.replaceKey("/CS1", iccBased);
    resources.replaceKey("/ColorSpace", spaces);
    pdf.addPage({"1 0 0 rg 10 20 30 40 re f\n"                  // rg 0, re 1, f 2
                 "0 0 1 RG 2 w 0 0 m 100 0 l S\n"               // RG 3, w 4, m 5, l 6, S 7
                 "0.5 g 0 0 0 1 K 5 5 10 10 re B\n"             // g 8, K 9, re 10, B 11
                 "/CS0 cs 0.5 scn 0 0 50 50 re f\n"             // cs 12, scn 13, re 14, f 15
                 "/CS1 CS 0.2 0.4 0.6 SCN\n"                    // CS 16, SCN 17
                 "0 1 0 0 k BT /F1 12 Tf 72 700 Td (C) Tj ET\n" // k 18 ... Tj 22
                 "0.5 rg"},                                     // refused: too few operands
                resources);
    return SharedBytes(pdf.bytes());
}

TEST(ContentCollector, recordsPathsWithTheirColourSettings) {
    auto collected = collect(pathsAndColours());
    const auto& page = collected.page;

    ASSERT_EQ(page.paths.size(), 4u);
    const auto& square = page.paths[0];
    EXPECT_TRUE(square.filled);
    EXPECT_FALSE(square.stroked);
    expectBox(square.box, {10, 20, 40, 60});
    EXPECT_EQ(collected.color(square.fill), (ContentColor{"DeviceRGB", {1, 0, 0}, "#FF0000"}));
    EXPECT_EQ(collected.setting(square.fillSetting).op, (OperatorRef{page.pageObject, 0, 0}));

    const auto& line = page.paths[1];
    EXPECT_TRUE(line.stroked);
    EXPECT_TRUE(line.straightLine);
    expectBox(line.box, {0, 0, 100, 0});
    EXPECT_EQ(collected.color(line.stroke).srgb, "#0000FF");
    EXPECT_EQ(collected.setting(line.strokeSetting).op.index, 3);

    const auto& both = page.paths[2]; // B: one painting, filled and stroked
    EXPECT_TRUE(both.filled && both.stroked);
    EXPECT_EQ(both.op.index, 11);
    EXPECT_EQ(collected.color(both.fill), (ContentColor{"DeviceGray", {0.5}, "#808080"}));
    EXPECT_EQ(collected.color(both.stroke).space, "DeviceCMYK");
    EXPECT_EQ(collected.color(both.stroke).components, (std::vector<double>{0, 0, 0, 1}));

    const auto& spot = page.paths[3];
    EXPECT_EQ(collected.color(spot.fill).space, "Separation");
    EXPECT_EQ(collected.color(spot.fill).components, std::vector<double>{0.5});
    EXPECT_EQ(collected.setting(spot.fillSetting).operatorName, "scn");
}

TEST(ContentCollector, recordsEveryColourSetting) {
    auto collected = collect(pathsAndColours());
    const auto& page = collected.page;

    std::vector<std::string> operators;
    for (const auto& setting : page.colorSettings) {
        operators.push_back(setting.operatorName + "@" + std::to_string(setting.op.index));
    }
    EXPECT_EQ(operators, (std::vector<std::string>{"rg@0", "RG@3", "g@8", "K@9", "cs@12", "scn@13",
                                                   "CS@16", "SCN@17", "k@18", "rg@24"}));
    const auto& rg = page.colorSettings[0];
    EXPECT_EQ(rg.operands, (std::vector<double>{1, 0, 0}));
    EXPECT_FALSE(rg.stroke);
    const auto& cs = page.colorSettings[4];
    EXPECT_EQ(cs.operandName, "CS0");
    EXPECT_EQ(collected.color(cs.color).space, "Separation");
    const auto& scn = page.colorSettings[7];
    EXPECT_TRUE(scn.stroke);
    EXPECT_TRUE(scn.resolved);
    EXPECT_EQ(collected.color(scn.color), (ContentColor{"ICCBased", {0.2, 0.4, 0.6}, "#336699"}));
    const auto& text = page.runs.at(0);
    EXPECT_EQ(collected.color(text.fill).space, "DeviceCMYK");
    EXPECT_EQ(text.fillSetting, 8);
    EXPECT_FALSE(page.colorSettings[9].resolved); // refused by the interpreter
    EXPECT_EQ(page.colorSettings[9].color, -1);
}

TEST(ContentCollector, recordsPatternAndShadingAreasWithoutTheirInsides) {
    FixtureDocument pdf;
    auto pattern = pdf.addStream("BT /F1 12 Tf 0 0 Td (cell) Tj ET 0 0 5 5 re f",
                                 "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] "
                                 "/XStep 10 /YStep 10 >>");
    pattern.getDict().replaceKey("/Resources", pdf.resources());
    auto resources = pdf.resources();
    resources.replaceKey("/Pattern", QPDFObjectHandle::newDictionary());
    resources.getKey("/Pattern").replaceKey("/P0", pattern);
    resources.replaceKey(
        "/Shading", QPDFObjectHandle::parse("<< /Sh0 << /ShadingType 2 /ColorSpace /DeviceRGB "
                                            "/Coords [0 0 100 0] /Function << /FunctionType 2 "
                                            "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >>"));
    pdf.addPage({"/Pattern cs /P0 scn 20 30 100 100 re f q 0 0 50 50 re W n /Sh0 sh Q"}, resources);

    auto collected = collect(SharedBytes(pdf.bytes()));
    const auto& page = collected.page;

    EXPECT_TRUE(page.runs.empty()); // the pattern cell is not interpreted
    ASSERT_EQ(page.paths.size(), 2u);
    EXPECT_TRUE(page.paths[0].pattern);
    expectBox(page.paths[0].box, {20, 30, 120, 130});
    EXPECT_EQ(collected.color(page.paths[0].fill).space, "Pattern");
    EXPECT_TRUE(page.paths[1].shading);
    expectBox(page.paths[1].box, {0, 0, 50, 50});
    ASSERT_EQ(page.colorSettings.size(), 2u);
    EXPECT_EQ(page.colorSettings[1].operandName, "P0");
    EXPECT_FALSE(page.colorSettings[1].resolved);
}

// Content that shows nothing of its own on the page draws forms too: the group of a soft mask,
// the cell of a tiling pattern, the glyph procedure of a Type 3 font and an annotation's
// appearance. Each draws a form of its own and the form the page draws itself. Nothing of that
// content is recorded, none of it is left without operator ids, and the page's own draw of the
// shared form is recorded once, with its ids, whichever comes first.
TEST(ContentCollector, recordsNothingOfFormsDrawnForContentThatShowsNothingOfItsOwn) {
    const struct {
        const char* name;
        std::string content; // /S draws the shared form, /Show shows text
        std::string resources;
        std::string annotation;
    } cases[] = {
        {"a soft mask's group, before the page draws the form",
         "q /M gs 0 0 100 100 re f Q /S Do /Show",
         "/ExtGState << /M << /SMask << /S /Luminosity "
         "/G GROUP >> >> >>",
         ""},
        {"a soft mask's group, after the page draws the form",
         "/S Do q /M gs 0 0 100 100 re f Q /Show",
         "/ExtGState << /M << /SMask << /S /Luminosity "
         "/G GROUP >> >> >>",
         ""},
        {"a tiling pattern's cell", "/Pattern cs /P scn 0 0 100 100 re f /S Do /Show",
         "/Pattern << /P GROUP >>", ""},
        {"a Type 3 glyph", "BT /T3 12 Tf 72 600 Td (a) Tj ET /S Do /Show",
         "/Font << /T3 << /Type /Font /Subtype /Type3 /FontBBox [0 0 10 10] /FontMatrix "
         "[0.1 0 0 0.1 0 0] /CharProcs << /a GROUP >> /Encoding << /Type /Encoding /Differences "
         "[97 /a] >> /FirstChar 97 /LastChar 97 /Widths [10] >> >>",
         ""},
        {"an annotation's appearance", "/S Do /Show", "",
         "<< /Type /Annot /Subtype /Stamp /Rect [0 0 100 100] /AP << /N GROUP >> >>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureDocument pdf;
        auto hidden =
            pdf.addForm("BT /F1 10 Tf 0 0 Td (Hidden) Tj ET 0 0 5 5 re f", pdf.resources());
        auto shared = pdf.addForm("BT /F1 10 Tf 0 20 Td (Shared) Tj ET", pdf.resources());
        auto groupResources = pdf.resources();
        auto drawn = xobjects("/H", hidden);
        drawn.replaceKey("/S", shared);
        groupResources.replaceKey("/XObject", drawn);
        // One stream that serves as a form, a pattern cell and a glyph procedure.
        auto group = pdf.addStream("10 0 0 0 10 10 d1 /H Do /S Do",
                                   "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Group << "
                                   "/S /Transparency /CS /DeviceGray >> /PatternType 1 "
                                   "/PaintType 1 /TilingType 1 /XStep 10 /YStep 10 >>");
        group.getDict().replaceKey("/Resources", groupResources);
        auto resources = pdf.resources();
        resources.replaceKey("/XObject", xobjects("/S", shared));
        const auto withGroup = [&](std::string syntax) {
            for (std::size_t at; (at = syntax.find("GROUP")) != std::string::npos;) {
                syntax.replace(at, 5, test::ref(group));
            }
            return syntax;
        };
        if (!c.resources.empty()) {
            auto extra = pdf.parse("<< " + withGroup(c.resources) + " >>");
            for (auto [category, named] : extra.ditems()) {
                if (!resources.hasKey(category)) {
                    resources.replaceKey(category, QPDFObjectHandle::newDictionary());
                }
                for (const auto& [key, value] : named.ditems()) {
                    resources.getKey(category).replaceKey(key, value);
                }
            }
        }
        std::string content = c.content;
        content.replace(content.find("/Show"), 5, "BT /F1 12 Tf 72 700 Td (Shown) Tj ET");
        auto page = pdf.addPage({content}, resources);
        if (!c.annotation.empty()) {
            page.replaceKey("/Annots",
                            QPDFObjectHandle::newArray({pdf.add(withGroup(c.annotation))}));
        }

        auto collected = collect(SharedBytes(pdf.bytes()));

        const auto texts = collected.runTexts();
        EXPECT_TRUE(collected.page.unindexedStreams.empty());
        EXPECT_EQ(std::ranges::count(texts, "Hidden"), 0);
        EXPECT_EQ(std::ranges::count(texts, "Shared"), 1);
        EXPECT_EQ(std::ranges::count(texts, "Shown"), 1);
        for (const auto& run : collected.page.runs) {
            EXPECT_GE(run.op.index, 0);
        }
        for (const auto& path : collected.page.paths) {
            EXPECT_GE(path.op.index, 0);
            EXPECT_GT(path.box.x1 - path.box.x0, 50); // only the page's own fill
        }
        EXPECT_FALSE(collected.page.truncated);
    }
}

TEST(ContentCollector, numbersAContentsArrayAsOneStream) {
    FixtureDocument pdf;
    pdf.addPage({"/P <</MCID 0>> BDC BT /F1 12 Tf 72 700 Td (A) Tj", "(B) Tj ET EMC"},
                pdf.resources());

    auto collected = collect(SharedBytes(pdf.bytes()));
    const auto& page = collected.page;

    ASSERT_EQ(collected.runTexts(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(page.runs[0].op, (OperatorRef{page.pageObject, 0, 4}));
    EXPECT_EQ(page.runs[1].op, (OperatorRef{page.pageObject, 0, 5}));
    EXPECT_EQ(page.runs[1].markedContent, page.runs[0].markedContent);
}

TEST(ContentCollector, reportsBoxesInDefaultUserSpaceAndThePageGeometry) {
    FixtureDocument pdf;
    pdf.addPage({"BT /F1 10 Tf 150 880 Td (Offset) Tj ET"}, pdf.resources(),
                "<< /MediaBox [100 100 695 942] /CropBox [120 120 675 922] /Rotate 90 >>");

    auto collected = collect(SharedBytes(pdf.bytes()));
    const auto& page = collected.page;

    EXPECT_EQ(page.mediaBox, (PageRect{100, 100, 695, 942}));
    EXPECT_EQ(page.cropBox, (PageRect{120, 120, 675, 922}));
    EXPECT_EQ(page.rotation, 90);
    EXPECT_NEAR(page.runs.at(0).box.x0, 150, 1e-9);
    EXPECT_NEAR(page.runs.at(0).box.y0, 880 - 0.207 * 10, 1e-9);
}

// A /Contents array with a stream that is no Flate data at all: qpdf cannot decode the page's
// content, the interpreter reads the streams it can.
TEST(ContentCollector, interpretsContentThatCannotBeTokenizedWithoutIds) {
    FixtureDocument pdf;
    auto page = pdf.addPage({"BT /F1 12 Tf 72 700 Td (Line) Tj ET", ""}, pdf.resources());
    page.getKey("/Contents")
        .getArrayItem(1)
        .replaceStreamData(std::string(40, 'x'), QPDFObjectHandle::newName("/FlateDecode"),
                           QPDFObjectHandle::newNull());

    auto collected = collect(SharedBytes(pdf.bytes()));

    EXPECT_EQ(collected.page.unindexedStreams, std::vector<int>{collected.page.pageObject});
    ASSERT_FALSE(collected.page.runs.empty());
    EXPECT_EQ(collected.page.runs[0].op, (OperatorRef{collected.page.pageObject, 0, -1}));
    EXPECT_EQ(collected.runText(0), "Line");
}

struct LimitCase {
    const char* name;
    ContentLimits limits;
    std::vector<std::string> texts;
};

class ContentLimitsTest : public testing::TestWithParam<LimitCase> {};

// A page with text at each depth of three nested forms and ten marked-content sequences.
SharedBytes nestedContent() {
    FixtureDocument pdf;
    QPDFObjectHandle inner;
    for (const char* text : {"three", "two", "one"}) {
        auto resources = pdf.resources();
        std::string content = std::string("BT /F1 10 Tf (") + text + ") Tj ET";
        if (inner.isInitialized()) {
            resources.replaceKey("/XObject", xobjects("/X", inner));
            content += " /X Do";
        }
        inner = pdf.addForm(content, resources);
    }
    auto resources = pdf.resources();
    resources.replaceKey("/XObject", xobjects("/X", inner));
    std::string content;
    for (int i = 0; i < 10; ++i) {
        content += "/Span <</MCID " + std::to_string(i) + ">> BDC ";
    }
    content += "BT /F1 10 Tf (page) Tj ET /X Do";
    for (int i = 0; i < 10; ++i) {
        content += " EMC";
    }
    pdf.addPage({content}, resources);
    return SharedBytes(pdf.bytes());
}

TEST_P(ContentLimitsTest, stopsAtTheLimitAndSaysSo) {
    auto collected = collect(nestedContent(), GetParam().limits);
    EXPECT_EQ(collected.runTexts(), GetParam().texts);
    EXPECT_TRUE(collected.page.truncated);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ContentLimitsTest,
    testing::Values(LimitCase{"records", {.maxRecords = 2}, {"pa"}},
                    LimitCase{"formDepth", {.maxFormDepth = 2}, {"page", "one", "two"}},
                    LimitCase{"operators", {.maxOperators = 30}, {"page", "one"}},
                    // The page's content is 291 bytes and each form's 30; a stream over the
                    // bytes left is not interpreted at all.
                    LimitCase{"contentBytes", {.maxContentBytes = 350}, {"page", "one"}},
                    LimitCase{"pageContentBytes", {.maxContentBytes = 290}, {}},
                    LimitCase{"formDraws", {.maxFormDraws = 2}, {"page", "one", "two"}},
                    LimitCase{
                        "markedDepth", {.maxMarkedDepth = 4}, {"page", "one", "two", "three"}}),
    [](const testing::TestParamInfo<LimitCase>& param) { return std::string(param.param.name); });

TEST(ContentCollector, keepsTheInnermostFollowedSequenceBeyondTheDepthLimit) {
    auto collected = collect(nestedContent(), {.maxMarkedDepth = 4});
    const auto& entry = collected.marked(collected.page.runs.at(0).markedContent);
    EXPECT_EQ(entry.mcid, 3);
    EXPECT_EQ(collected.page.markedContent.size(), 4u);
}

// Each form draws the next one ten times: 10^7 draws of the innermost text without the budget.
TEST(ContentCollector, endsExponentialFormNestingWithinItsBudget) {
    FixtureDocument pdf;
    auto inner = pdf.addForm("BT /F1 10 Tf (x) Tj ET", pdf.resources());
    for (int level = 0; level < 7; ++level) {
        auto resources = pdf.resources();
        resources.replaceKey("/XObject", xobjects("/X", inner));
        std::string content;
        for (int i = 0; i < 10; ++i) {
            content += "/X Do ";
        }
        inner = pdf.addForm(content, resources);
    }
    auto resources = pdf.resources();
    resources.replaceKey("/XObject", xobjects("/X", inner));
    pdf.addPage({"/X Do"}, resources);

    auto collected = collect(SharedBytes(pdf.bytes()), {.maxFormDraws = 1000});

    EXPECT_TRUE(collected.page.truncated);
    EXPECT_LT(collected.page.runs.size(), 1000u);
}

TEST(ContentCollector, drawsASelfReferringFormOnce) {
    FixtureDocument pdf;
    auto form = pdf.addForm("BT /F1 10 Tf (loop) Tj ET /Me Do", pdf.resources());
    form.getDict().getKey("/Resources").replaceKey("/XObject", xobjects("/Me", form));
    auto resources = pdf.resources();
    resources.replaceKey("/XObject", xobjects("/Me", form));
    pdf.addPage({"/Me Do"}, resources);

    auto collected = collect(SharedBytes(pdf.bytes()));

    EXPECT_EQ(collected.runTexts(), std::vector<std::string>{"loop"});
}

TEST(ContentCollector, refusesAPageIndexBeyondTheDocument) {
    PDFDocument document(markedText());
    EXPECT_THROW(ContentCollector::collect(document, 1), std::out_of_range);
}

TEST(ContentCollector, leavesTheDocumentAsItWasForTheNextPage) {
    FixtureDocument pdf;
    auto form = pdf.addForm("BT /F1 10 Tf (shared) Tj ET", pdf.resources());
    auto resources = pdf.resources();
    resources.replaceKey("/XObject", xobjects("/F", form));
    pdf.addPage({"/F Do"}, resources);
    pdf.addPage({"q /F Do Q /F Do"}, resources);
    PDFDocument document(SharedBytes(pdf.bytes()));

    auto first = ContentCollector::collect(document, 0);
    auto second = ContentCollector::collect(document, 1);
    auto again = ContentCollector::collect(document, 0);

    ASSERT_EQ(second.runs.size(), 2u);
    EXPECT_EQ(second.runs[0].op, first.runs.at(0).op);
    EXPECT_EQ(second.runs[1].pageOperator, (OperatorRef{second.pageObject, 0, 3}));
    EXPECT_EQ(again.runs.at(0).op, first.runs.at(0).op);
    EXPECT_EQ(again.glyphs.size(), first.glyphs.size());
}

} // namespace
} // namespace pelorin
