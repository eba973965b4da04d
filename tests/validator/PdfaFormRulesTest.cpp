// The PDF/A rules on forms, widgets, annotation colours and actions, and embedded files on the
// PDF/A-2B claim fixture: each row adds one annotation or catalog entry and must fail exactly its
// rule of the flavour on top of what the unchanged fixture fails there.

#include "tests/validator/PdfaFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin::validator {
namespace {

using namespace PdfaFixtures;

constexpr const char* widget = "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /F 4 "
                               "/Rect [0 0 9 9] ";

// The claim fixture with an embedded text file, listed as an associated file of the document
// when `associated`.
Bytes withEmbeddedFile(bool associated) {
    return test::PdfFixture::edited(test::PdfFixture::pdfaClaim(), [&](QPDF& pdf) {
        QPDFObjectHandle file =
            newStream(pdf, "<< /Type /EmbeddedFile /Subtype /text#2Fplain >>", "Seeds to order");
        QPDFObjectHandle specification = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Filespec /F (seeds.txt) /UF (seeds.txt) /AFRelationship /Data >>"));
        specification.replaceKey("/EF", QPDFObjectHandle::newDictionary({{"/F", file}}));
        QPDFObjectHandle names =
            QPDFObjectHandle::newArray({QPDFObjectHandle::newString("seeds.txt"), specification});
        pdf.getRoot().replaceKey(
            "/Names",
            QPDFObjectHandle::newDictionary(
                {{"/EmbeddedFiles", QPDFObjectHandle::newDictionary({{"/Names", names}})}}));
        if (associated) {
            pdf.getRoot().replaceKey("/AF", QPDFObjectHandle::newArray({specification}));
        }
    });
}

TEST(PdfaFormRules, EachChangeFailsExactlyItsRule) {
    const RuleCase cases[] = {
        {"form that needs appearances",
         [] { return withCatalogEntry("/AcroForm", "<< /Fields [] /NeedAppearances true >>"); },
         "1b", "6.9-1"},
        {"widget without an appearance",
         [] { return withAnnotation(std::string(widget) + ">>", false); }, "1b", "6.9-2"},
        {"annotation colour without an RGB output intent",
         [] { return withAnnotation("<< /Subtype /Text /Rect [0 0 9 9] /F 4 /C [1 0 0] >>"); },
         "1b", "6.5.3-3"},
        {"widget with an action",
         [] { return withAnnotation(std::string(widget) + "/A << /S /GoTo /D [0] >> >>"); }, "4",
         "6.4.1-1"},
        {"form that needs appearances",
         [] { return withCatalogEntry("/AcroForm", "<< /Fields [] /NeedAppearances true >>"); },
         "4", "6.4.1-2"},
        {"XFA form", [] { return withCatalogEntry("/AcroForm", "<< /Fields [] /XFA [] >>"); }, "4",
         "6.4.2-1"},
        {"catalog that needs rendering", [] { return withCatalogEntry("/NeedsRendering", "true"); },
         "4", "6.4.2-2"},
        {"document action on close",
         [] { return withCatalogEntry("/AA", "<< /WC << /S /GoTo /D [0] >> >>"); }, "4", "6.6.3-1"},
    };
    for (const RuleCase& c : cases) {
        EXPECT_EQ(addedFailures(c.bytes(), c.flavour), std::set<std::string>{c.rule})
            << c.change << " (" << c.flavour << ")";
    }
}

// Annotation triggers that run no script are allowed in PDF/A-4, and widgets may have any.
TEST(PdfaFormRules, AnnotationTriggersArePermitted) {
    const Bytes bytes = withAnnotation(
        "<< /Subtype /Text /Rect [0 0 9 9] /F 4 /AA << /E << /S /GoTo /D [0] >> /Fo << >> >> >>");
    EXPECT_EQ(resultOf(validated(bytes, "4"), "6.6.3", 1).outcome.failed(), 0u);
}

TEST(PdfaFormRules, AssociatedEmbeddedFilePasses) {
    EXPECT_EQ(addedFailures(withEmbeddedFile(true), "3b"), std::set<std::string>{});
}

// `document` with `count` file specifications that all embed the one file `embedded`.
Bytes sharingOneEmbeddedFile(const Bytes& document, const Bytes& embedded, int count) {
    return test::PdfFixture::edited(document, [&](QPDF& pdf) {
        QPDFObjectHandle file =
            newStream(pdf, "<< /Type /EmbeddedFile /Subtype /application#2Fpdf >>",
                      std::string(embedded.begin(), embedded.end()));
        QPDFObjectHandle specifications = QPDFObjectHandle::newArray();
        for (int index = 0; index < count; ++index) {
            QPDFObjectHandle specification = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /Filespec /F (a.pdf) /UF (a.pdf) >>"));
            specification.replaceKey("/EF", QPDFObjectHandle::newDictionary({{"/F", file}}));
            specifications.appendItem(specification);
        }
        pdf.getRoot().replaceKey("/AF", specifications);
    });
}

// A PDF/A document embedded through a thousand specifications, itself embedding another file
// through a thousand: each embedded file is judged once, not a million times, and every
// specification gets its verdict (the embedded document is no conforming PDF/A-2 file).
TEST(PdfaFormRules, AnEmbeddedFileSharedBySpecificationsIsCheckedOnce) {
    const Bytes inner = sharingOneEmbeddedFile(test::PdfFixture::pdfaClaim(),
                                               test::PdfFixture::untaggedText(), 1000);
    const Bytes outer = sharingOneEmbeddedFile(test::PdfFixture::pdfaClaim(), inner, 1000);
    EXPECT_EQ(resultOf(validated(outer, "2b"), "6.8", 5).outcome.failed(), 1000u);
}

} // namespace
} // namespace pelorin::validator
