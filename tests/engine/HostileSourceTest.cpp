// Crafted hostile PDFs through every operation of the staged engine, each run bounded in
// wall-clock time and resident memory, so that a hang or a runaway fails instead of passing slowly.

#include "tests/engine/EngineProcess.h"

#include "core/base/Hashing.h"
#include "core/json/JsonText.h"
#include "core/model/PDFEdits.h"
#include "tests/engine/CaseName.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pelorin {
namespace {

using test::PdfFixture;

// A PDF written object by object with its cross-reference table: object n is bodies[n - 1], and
// object 1 the catalog. qpdf's writer is not used, as it would walk the hostile structure itself.
Bytes rawPdf(const std::vector<std::string>& bodies) {
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const auto table = out.size();
    out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (const auto offset : offsets) {
        const auto digits = std::to_string(offset);
        out += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    }
    out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    return Bytes(out.begin(), out.end());
}

std::string reference(std::size_t object) {
    return std::to_string(object) + " 0 R";
}

const std::string pageContent = "BT /F1 12 Tf 72 720 Td (Hostile) Tj ET";

std::string pageObject(std::size_t parent, std::size_t contents) {
    return "<< /Type /Page /Parent " + reference(parent) + " /MediaBox [0 0 595 842] /Contents " +
           reference(contents) +
           " /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> "
           ">> >>";
}

std::string contentStream() {
    return "<< /Length " + std::to_string(pageContent.size()) + " >>\nstream\n" + pageContent +
           "\nendstream";
}

// One page under `levels` nested /Pages nodes.
Bytes deepPageTree(std::size_t levels) {
    std::vector<std::string> bodies{"<< /Type /Catalog /Pages 2 0 R >>"};
    for (std::size_t level = 0; level < levels; ++level) {
        const auto self = level + 2;
        bodies.push_back("<< /Type /Pages " +
                         (level == 0 ? std::string() : "/Parent " + reference(self - 1) + " ") +
                         "/Kids [" + reference(self + 1) + "] /Count 1 >>");
    }
    const auto page = levels + 2;
    bodies.push_back(pageObject(page - 1, page + 1));
    bodies.push_back(contentStream());
    return rawPdf(bodies);
}

// A page, and beside it two /Pages nodes whose /Kids hold each other.
Bytes cyclicKids() {
    return rawPdf({"<< /Type /Catalog /Pages 2 0 R >>",
                   "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>", pageObject(2, 4),
                   contentStream(), "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R] /Count 1 >>",
                   "<< /Type /Pages /Parent 5 0 R /Kids [5 0 R] /Count 1 >>"});
}

// The bookmarks of PdfFixture::outlineAndLabels() with both lists closed into loops: the last
// top-level item and the last child lead back through /Next to the first of their list.
Bytes outlineLoop() {
    return PdfFixture::edited(PdfFixture::outlineAndLabels(), [](QPDF& pdf) {
        auto first = pdf.getRoot().getKey("/Outlines").getKey("/First");
        auto chapter = first.getKey("/Next");
        chapter.replaceKey("/Next", first);
        auto section = chapter.getKey("/First");
        section.getKey("/Next").replaceKey("/Next", section);
    });
}

// One page whose single content stream, a few hundred kilobytes, inflates to 40 MiB of filled
// rectangles.
Bytes flateBomb() {
    std::string content;
    const std::string rectangle = "0 0 1 1 re f\n";
    while (content.size() < (40u << 20)) {
        content += rectangle;
    }
    Pl_Buffer compressed("compressed");
    Pl_Flate deflate("deflate", &compressed, Pl_Flate::a_deflate);
    deflate.write(reinterpret_cast<const unsigned char*>(content.data()), content.size());
    deflate.finish();
    const auto buffer = compressed.getBufferSharedPointer();
    const std::string data(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    return PdfFixture::edited(PdfFixture::untaggedText(1), [&](QPDF& pdf) {
        auto stream = QPDFObjectHandle::newStream(&pdf);
        stream.replaceStreamData(data, QPDFObjectHandle::newName("/FlateDecode"),
                                 QPDFObjectHandle::newNull());
        auto page = pdf.getAllPages().at(0);
        page.replaceKey("/Contents", stream);
    });
}

// 30 pages under a catalog whose /Lang, and an Info /Title, are 8 MiB long.
constexpr std::size_t hugeText = 8u << 20;
Bytes hugeCatalogStrings() {
    return PdfFixture::edited(PdfFixture::untaggedText(30), [](QPDF& pdf) {
        std::string language = "en";
        while (language.size() < hugeText) {
            language += "-abcdefgh";
        }
        pdf.getRoot().replaceKey("/Lang", QPDFObjectHandle::newString(language));
        auto info = QPDFObjectHandle::newDictionary();
        info.replaceKey("/Title", QPDFObjectHandle::newString(std::string(hugeText, 'T')));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
    });
}

// Every operation that reads the source.
const std::vector<std::string> operations{"inspect",      "advisory_facts", "image_regions",
                                          "propose_tags", "page_copy",      "searchable_copy",
                                          "repair"};

// The request of each operation as the application sends it.
std::map<std::string, std::string> requests(const Bytes& source) {
    const auto identity = "\"source_sha256\":\"" + sha256(source) + "\"";
    return {
        {"inspect", R"({"operation":"inspect"})"},
        {"advisory_facts", R"({"operation":"advisory_facts"})"},
        {"image_regions", R"({"operation":"image_regions"})"},
        {"propose_tags", R"({"operation":"propose_tags"})"},
        {"page_copy",
         R"({"operation":"page_copy",)" + identity + R"(,"pages":[{"source":1,"rotate":0}]})"},
        {"searchable_copy", R"({"operation":"searchable_copy",)" + identity + "}"},
        {"repair", R"({"operation":"repair",)" + identity + R"(,"edits":)" +
                       json::encode(PDFEdits::make("Report", std::nullopt, {}).toJson()) + "}"},
    };
}

struct HostileSource {
    std::string name;
    std::function<Bytes()> build;
    // The operations that must refuse, with a part of their sentence; every other one answers
    // within the bounds, whether it succeeds or refuses.
    std::map<std::string, std::string> refusals;
    // Checks the result of "inspect", which must succeed; none when it may refuse.
    std::function<void(const json::Value& result)> inspected;
};

const std::string pageTree = "page tree";

// Every operation refuses; those that pass the document's sentence on say `sentence`.
std::map<std::string, std::string> refusedByAll(const std::string& sentence) {
    std::map<std::string, std::string> all;
    for (const auto& operation : operations) {
        all[operation] = operation == "repair" ? "" : sentence;
    }
    return all;
}

std::vector<HostileSource> hostileSources() {
    return {
        {"page tree 20,000 levels deep", [] { return deepPageTree(20'000); },
         refusedByAll(pageTree), nullptr},
        {"page tree whose kids loop", cyclicKids, refusedByAll(pageTree), nullptr},
        {"bookmarks that loop through their next items",
         outlineLoop,
         {{"page_copy", "bookmarks"}},
         [](const json::Value&) {}},
        {"content stream that inflates to 40 MiB",
         flateBomb,
         {},
         [](const json::Value& result) {
             EXPECT_NE(result.at("color_reason").get<std::string>().find("more content"),
                       std::string::npos);
         }},
        {"catalog language and title of 8 MiB",
         hugeCatalogStrings,
         {},
         [](const json::Value& result) {
             EXPECT_LE(result.at("language").get<std::string>().size(), 103u);
             EXPECT_LE(result.at("title").get<std::string>().size(), 1003u);
         }},
    };
}

// Under AddressSanitizer the engine's own runs of these small files take a few hundred
// megabytes and a second or two; the faults took minutes or gigabytes.
constexpr test::ProcessBounds bounds{std::chrono::seconds(60), std::size_t{1200} << 20};

class HostileSourceTest : public testing::TestWithParam<HostileSource> {
protected:
    const test::TemporaryFolder temporary;
};

TEST_P(HostileSourceTest, EveryOperationAnswersWithinItsBounds) {
    const auto& hostile = GetParam();
    const auto source = hostile.build();
    const auto folder = temporary.path();
    PdfFixture::write(source, folder / "source.pdf");
    PdfFixture::write(source, folder / "ocr-layer.pdf");
    const auto requested = requests(source);
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation);
        const auto& request = requested.at(operation);
        std::filesystem::remove(folder / "candidate.pdf");
        const auto run = test::runEngine(request, folder, bounds);
        ASSERT_FALSE(run.overTime) << "still running after " << run.elapsed.count() << " ms";
        ASSERT_FALSE(run.overMemory) << "resident memory reached " << run.peakResidentBytes;
        ASSERT_EQ(run.exitStatus, 0);
        const auto reply = json::parse(run.output);
        ASSERT_TRUE(reply.at("ok").is_boolean());
        if (const auto refusal = hostile.refusals.find(operation);
            refusal != hostile.refusals.end()) {
            ASSERT_FALSE(reply.at("ok").get<bool>());
            const auto error = reply.at("error").get<std::string>();
            EXPECT_NE(error.find(refusal->second), std::string::npos) << error;
            EXPECT_FALSE(std::filesystem::exists(folder / "candidate.pdf"));
        } else if (!reply.at("ok").get<bool>()) {
            const auto error = reply.at("error").get<std::string>();
            ASSERT_FALSE(error.empty());
            EXPECT_EQ(error.back(), '.') << error;
        }
        if (operation == "inspect" && hostile.inspected) {
            ASSERT_TRUE(reply.at("ok").get<bool>()) << run.output.substr(0, 300);
            hostile.inspected(reply.at("result"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, HostileSourceTest, testing::ValuesIn(hostileSources()),
                         [](const testing::TestParamInfo<HostileSource>& source) {
                             return test::caseName(source.param.name);
                         });

} // namespace
} // namespace pelorin
