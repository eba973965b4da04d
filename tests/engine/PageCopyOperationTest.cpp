#include "tests/engine/OperationJob.h"

#include "core/base/Hashing.h"
#include "core/model/PDFInspection.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageText.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <fstream>
#include <iterator>

namespace pelorin {
namespace {

using test::ContentStream;
using test::FixtureDocument;
using test::PdfFixture;

// Two pages with text fields: "first" on page 1, "second" on page 2, and "both" with one widget
// on each page. Each widget is in its page's /Annots and, with `pageEntries`, names its page in
// /P (which is optional).
Bytes twoPageForm(bool pageEntries) {
    FixtureDocument document;
    const QPDFObjectHandle pages[] = {
        document.addPage(ContentStream().text(72, 780, 12, "Page one")),
        document.addPage(ContentStream().text(72, 780, 12, "Page two"))};
    auto widget = [&](QPDFObjectHandle page, const std::string& entries) {
        auto annotation = document.add(
            "<< /Type /Annot /Subtype /Widget /Rect [72 700 272 720] /F 4 " + entries + " >>");
        if (pageEntries) {
            annotation.replaceKey("/P", page);
        }
        if (!page.hasKey("/Annots")) {
            page.replaceKey("/Annots", QPDFObjectHandle::newArray());
        }
        page.getKey("/Annots").appendItem(annotation);
        return annotation;
    };
    const auto first = widget(pages[0], "/FT /Tx /T (first)");
    const auto second = widget(pages[1], "/FT /Tx /T (second)");
    auto both = document.add("<< /FT /Tx /T (both) /Kids [] >>");
    for (const auto& page : pages) {
        auto kid = widget(page, "");
        kid.replaceKey("/Parent", both);
        both.getKey("/Kids").appendItem(kid);
    }
    document.catalog().replaceKey(
        "/AcroForm", document.parse("<< /Fields [" + test::ref(first) + " " + test::ref(second) +
                                    " " + test::ref(both) + "] /DA (/F1 0 Tf 0 g) >>"));
    return document.bytes();
}

class PageCopyOperation : public test::OperationJob {
protected:
    // Copies `source` with the plan given as the JSON list of its pages.
    EngineResponse<PDFInspection> copy(const Bytes& source, const std::string& pages) {
        write(source);
        return reply<PDFInspection>(R"({"operation":"page_copy","source_sha256":")" +
                                    sha256(source) + R"(","pages":)" + pages + "}");
    }

    PDFInspection copied(const Bytes& source, const std::string& pages) {
        auto answered = copy(source, pages);
        EXPECT_TRUE(answered.ok) << answered.error.value_or("");
        auto inspection = std::move(answered).take();
        EXPECT_EQ(inspection.sha256, sha256(candidate()));
        return inspection;
    }

    Bytes candidate() {
        std::ifstream file(folder / "candidate.pdf", std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), {});
    }

    // The first line of each page of the copy, and its /Rotate.
    std::vector<std::pair<std::string, long long>> pages() {
        const auto bytes = candidate();
        PDFDocument document{SharedBytes(bytes)};
        std::vector<std::pair<std::string, long long>> found;
        for (std::size_t i = 0; i < document.pageCount(); ++i) {
            auto page = document.objects().getAllPages()[i];
            found.emplace_back(PageText::lines(document, i).at(0).text,
                               page.getKey("/Rotate").getIntValue());
        }
        return found;
    }
};

TEST_F(PageCopyOperation, OrdersAndTurnsPagesAndDropsTheBookmarksOfLeftOutOnes) {
    const auto inspection = copied(PdfFixture::outlineAndLabels(),
                                   R"([{"source":4,"rotate":90},{"source":1,"rotate":-90},)"
                                   R"({"source":3,"rotate":450}])");
    EXPECT_EQ(inspection.pageCount, 3);
    using Page = std::pair<std::string, long long>;
    EXPECT_EQ(pages(), (std::vector<Page>{
                           {"Chapter 1, section 2", 90}, {"Title page", 270}, {"Chapter 1", 90}}));
    std::vector<std::pair<std::string, std::int64_t>> outline;
    for (const auto& entry : inspection.outline.value()) {
        outline.emplace_back(entry.title, entry.page.value_or(0));
    }
    EXPECT_EQ(outline, (std::vector<std::pair<std::string, std::int64_t>>{
                           {"Chapter 1", 3}, {"Section 1.1", 3}, {"Section 1.2", 1}}));
    EXPECT_TRUE(inspection.pageLabels.value().empty());
}

TEST_F(PageCopyOperation, AddsTheRotationToTheOneThePageHad) {
    copied(PdfFixture::pageGeometry(), R"([{"source":1,"rotate":270},{"source":2,"rotate":0}])");
    using Page = std::pair<std::string, long long>;
    EXPECT_EQ(pages(), (std::vector<Page>{{"Rotated page", 0}, {"Offset page", 0}}));
}

TEST_F(PageCopyOperation, KeepsTagsAndLinksOnlyOfKeptPages) {
    const auto tagged = copied(PdfFixture::tagged(), R"([{"source":2,"rotate":0}])");
    ASSERT_FALSE(tagged.nodes.empty());
    for (const auto& node : tagged.nodes) {
        EXPECT_NE(node.role, "H1");
        EXPECT_NE(node.role, "Figure");
        EXPECT_EQ(node.page.value_or(1), 1) << node.role;
    }
    // Nothing of the left-out page is written: its content stream, figure image and heading.
    const auto bytes = candidate();
    QPDF written;
    written.processMemoryFile("copy", reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (auto& object : written.getAllObjects()) {
        EXPECT_FALSE(object.isStream() &&
                     object.getDict().getKey("/Subtype").isNameAndEquals("/Image"));
    }

    const auto linked = copied(PdfFixture::links(), R"([{"source":1,"rotate":0}])");
    ASSERT_EQ(linked.links.size(), 1u); // the link to the left-out second page is gone
    EXPECT_EQ(linked.pageCount, 1);
}

TEST_F(PageCopyOperation, KeepsOnlyTheFieldsAndWidgetsOfKeptPages) {
    struct Case {
        const char* plan;
        bool pageEntries;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {R"([{"source":1,"rotate":0}])", true, {"first", "both"}},
        {R"([{"source":2,"rotate":0}])", true, {"second", "both"}},
        {R"([{"source":1,"rotate":0}])", false, {"first", "both"}},
    };
    for (const auto& [plan, pageEntries, expected] : cases) {
        SCOPED_TRACE(std::string(plan) + (pageEntries ? " with /P" : " without /P"));
        std::vector<std::string> listed;
        for (const auto& field : copied(twoPageForm(pageEntries), plan).forms) {
            listed.push_back(field.name);
        }
        EXPECT_EQ(listed, expected);

        const auto bytes = candidate();
        QPDF written;
        written.processMemoryFile("copy", reinterpret_cast<const char*>(bytes.data()),
                                  bytes.size());
        auto fields = written.getRoot().getKey("/AcroForm").getKey("/Fields");
        std::vector<std::string> names;
        for (auto field : fields.aitems()) {
            names.push_back(field.getKey("/T").getUTF8Value());
        }
        EXPECT_EQ(names, expected);
        // The field on both pages keeps the one widget that the kept page shows.
        auto page = written.getAllPages().at(0);
        auto annotations = page.getKey("/Annots");
        auto kids = fields.getArrayItem(1).getKey("/Kids");
        ASSERT_EQ(kids.getArrayNItems(), 1);
        ASSERT_EQ(annotations.getArrayNItems(), 2);
        EXPECT_EQ(kids.getArrayItem(0).getObjGen(), annotations.getArrayItem(1).getObjGen());
    }
}

TEST_F(PageCopyOperation, RefusesAPlanItCannotFollow) {
    const auto source = PdfFixture::untaggedText(2);
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "Keep at least one page."},
        {R"([{"source":3,"rotate":0}])", "names a page"},
        {R"([{"source":0,"rotate":0}])", "names a page"},
        {R"([{"source":1,"rotate":0},{"source":1,"rotate":90}])", "names a page"},
        {R"([{"source":1,"rotate":45}])", "quarter turns"},
        {R"([{"source":1}])", "could not be read"},
        {R"({"source":1,"rotate":0})", "could not be read"},
        {R"([{"source":"1","rotate":0}])", "could not be read"},
    };
    for (const auto& [plan, sentence] : cases) {
        const auto answered = copy(source, plan);
        EXPECT_FALSE(answered.ok) << plan;
        EXPECT_NE(answered.error.value_or("").find(sentence), std::string::npos)
            << plan << ": " << answered.error.value_or("");
        EXPECT_FALSE(std::filesystem::exists(folder / "candidate.pdf")) << plan;
    }
    write(source);
    const auto other = reply<PDFInspection>(
        R"({"operation":"page_copy","source_sha256":"00","pages":[{"source":1,"rotate":0}]})");
    EXPECT_EQ(other.error.value_or(""),
              "The PDF to copy is not the project's document. Your document is intact.");
}

} // namespace
} // namespace pelorin
