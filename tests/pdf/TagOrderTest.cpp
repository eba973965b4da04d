#include "core/pdf/TagOrder.h"

#include "core/pdf/ContentCollector.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageText.h"

#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::ref;

// One page that draws, in this order: a page number artifact, "Second paragraph" (MCID 0),
// "Title" (MCID 1), "Loose note" outside any marked content, and a form XObject holding
// "Caption in form" (the form's MCID 0). With `tagged`, the tag tree reads Document > [H1
// (MCID 1), P (MCID 0), Caption (a marked-content reference to the form's MCID 0)], and names
// Document inside itself and H1 twice, as damaged trees do.
SharedBytes drawnOutOfOrder(bool tagged) {
    test::FixtureDocument pdf;
    auto form = pdf.addForm("/P <</MCID 0>> BDC BT /F1 12 Tf 72 400 Td (Caption in form) Tj ET EMC",
                            pdf.resources());
    auto resources = pdf.resources();
    resources.replaceKey("/XObject", pdf.parse("<< /Fm1 " + ref(form) + " >>"));
    auto page =
        pdf.addPage({"/Artifact <</Type /Pagination>> BDC BT /F1 10 Tf 290 30 Td (1) Tj ET EMC",
                     "/P <</MCID 0>> BDC BT /F1 12 Tf 72 600 Td (Second paragraph) Tj ET EMC",
                     "/H1 <</MCID 1>> BDC BT /F1 18 Tf 72 700 Td (Title) Tj ET EMC",
                     "BT /F1 12 Tf 72 500 Td (Loose note) Tj ET", "/Fm1 Do"},
                    resources);
    if (tagged) {
        auto root = pdf.add("<< /Type /StructTreeRoot >>");
        auto document = pdf.add("<< /Type /StructElem /S /Document /P " + ref(root) + " >>");
        const auto element = [&](const std::string& type, const std::string& kids) {
            return pdf.add("<< /Type /StructElem /S /" + type + " /P " + ref(document) + " /Pg " +
                           ref(page) + " /K " + kids + " >>");
        };
        auto heading = element("H1", "1");
        auto paragraph = element("P", "0");
        auto caption = element("Caption", "<< /Type /MCR /Pg " + ref(page) + " /Stm " + ref(form) +
                                              " /MCID 0 >>");
        document.replaceKey("/K", pdf.parse("[" + ref(heading) + " " + ref(paragraph) + " " +
                                            ref(caption) + " " + ref(document) + " " +
                                            ref(heading) + "]"));
        root.replaceKey("/K", document);
        pdf.catalog().replaceKey("/StructTreeRoot", root);
    }
    return SharedBytes(pdf.bytes());
}

std::string readingText(PDFDocument& document) {
    const auto content = ContentCollector::collect(document, 0);
    std::string text;
    for (const auto& line :
         PageText::join(content, PageText::readingOrder(content, TagOrder::read(document)))) {
        text += (text.empty() ? "" : "\n") + line.text;
    }
    return text;
}

TEST(TagOrder, readsATaggedPageInTheTagsOrderAndAnUntaggedOneAsDrawnWithoutArtifacts) {
    struct Case {
        const char* name;
        bool tagged;
        const char* text;
    };
    const Case cases[] = {
        {"tagged: the tags' order, then content no tag claims", true,
         "Title\nSecond paragraph\nCaption in form\nLoose note"},
        {"untagged: drawing order", false, "Second paragraph\nTitle\nLoose note\nCaption in form"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        PDFDocument document(drawnOutOfOrder(row.tagged));
        EXPECT_EQ(TagOrder::read(document).tagged(), row.tagged);
        EXPECT_EQ(readingText(document), row.text);
    }
}

TEST(TagOrder, aTreeWithoutUsableKidsClaimsNothing) {
    for (const std::string kids :
         {"[]", "(not a kid)", "<< /S /P /K 7 >>", "[<< /Type /OBJR >>]"}) {
        SCOPED_TRACE(kids);
        test::FixtureDocument pdf;
        pdf.addPage({"/P <</MCID 0>> BDC BT /F1 12 Tf 72 600 Td (Text) Tj ET EMC"},
                    pdf.resources());
        // A /K of the root itself never claims content; an element without /Pg has no page.
        pdf.catalog().replaceKey("/StructTreeRoot",
                                 pdf.add("<< /Type /StructTreeRoot /K " + kids + " >>"));
        PDFDocument document(SharedBytes(pdf.bytes()));
        const auto order = TagOrder::read(document);
        const auto content = ContentCollector::collect(document, 0);
        EXPECT_TRUE(order.tagged());
        EXPECT_EQ(order.rank(content, 0), std::nullopt);
        EXPECT_EQ(order.rank(content, -1), std::nullopt);
        EXPECT_EQ(readingText(document), "Text");
    }
}

} // namespace
} // namespace pelorin
