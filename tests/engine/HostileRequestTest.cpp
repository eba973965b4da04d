#include "tests/engine/CaseName.h"
#include "tests/engine/EngineProcess.h"
#include "tests/engine/RepairDrafts.h"

#include "core/base/Hashing.h"
#include "core/json/JsonText.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "core/structure/StructurePlan.h"
#include "engine/EngineProtocol.h"
#include "engine/inspect/InspectOperation.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pelorin {
namespace {

using engine::InspectOperation;
using test::PdfFixture;

// A request the application would never send, and the one sentence the engine must answer it
// with. Each row is run by the engine program, as the application runs it, in a job folder
// holding `source` as the PDF.
struct Hostile {
    const char* name;
    std::function<Bytes()> source;
    // The request's text; it may also put further files in the job folder.
    std::function<std::string(const Bytes& source, const std::filesystem::path& folder)> request;
    std::string sentence;
};

const std::string intact = " Your document is intact.";
const std::string uniqueIds = "Structure elements must have unique identifiers." + intact;
const std::string wrongPart = "PDF/UA identification must match the existing PDF version. No "
                              "version conversion is performed." +
                              intact;
const std::string badLanguage = "Use a language code such as fr or en-GB." + intact;
const std::string badSpan =
    "Use a header scope of Row, Column or Both, and spans from 1 to 1,000." + intact;
const std::string badRoleMap = "Map every custom role used by this PDF to a standard role. "
                               "Standard roles cannot be overridden." +
                               intact;

PDFInspection inspected(const Bytes& source) {
    return InspectOperation::inspect(SharedBytes(source));
}

// The repair request for `source` with the draft `change` makes from the empty one.
std::function<std::string(const Bytes&, const std::filesystem::path&)>
repairWith(std::function<void(PDFEdits&, const PDFInspection&)> change) {
    return [change](const Bytes& source, const std::filesystem::path&) {
        PDFEdits edits;
        change(edits, inspected(source));
        return test::repairRequest(source, edits).dump();
    };
}

// A plan for the untagged fixture: one Document element `first` holding all its content, then
// the elements `more`.
std::vector<StructureItem> planWith(const PDFInspection& inspection, StructureItem first,
                                    std::vector<StructureItem> more) {
    for (const auto& item : inspection.content.value()) {
        first.content.push_back(item.id);
    }
    more.insert(more.begin(), std::move(first));
    return more;
}

// A chain of `depth` bookmarks on page 1, each the child of the one before.
std::vector<OutlineEntry> chain(int depth) {
    std::vector<OutlineEntry> outline;
    for (int level = 0; level < depth; ++level) {
        outline.push_back({std::to_string(level),
                           level == 0 ? std::nullopt : std::optional(std::to_string(level - 1)),
                           "Level " + std::to_string(level), 1});
    }
    return outline;
}

std::vector<OutlineEntry> flat(int count) {
    std::vector<OutlineEntry> outline;
    for (int index = 0; index < count; ++index) {
        outline.push_back({std::to_string(index), std::nullopt, "Entry", 1});
    }
    return outline;
}

// An edit of the tagged fixture's first data cell.
NodeEdit cellEdit(const PDFInspection& inspection) {
    const auto cell = std::ranges::find(inspection.nodes, "TD", &PDFNode::effectiveRole);
    NodeEdit edit;
    edit.id = cell->id;
    return edit;
}

// The untagged fixture as a text layer whose crop box starts at a real beyond the range of a
// double.
Bytes layerBeyondDoubles() {
    return PdfFixture::edited(PdfFixture::untaggedText(), [](QPDF& pdf) {
        const std::string huge = "-1" + std::string(400, '0') + ".0";
        auto page = pdf.getAllPages().front();
        page.replaceKey("/CropBox",
                        QPDFObjectHandle::newArray({QPDFObjectHandle::newReal(huge),
                                                    QPDFObjectHandle::newInteger(0),
                                                    QPDFObjectHandle::newInteger(612),
                                                    QPDFObjectHandle::newInteger(792)}));
    });
}

const Hostile hostile[] = {
    {"plan whose elements are each other's parent", [] { return PdfFixture::untaggedText(); },
     repairWith([](PDFEdits& edits, const PDFInspection& inspection) {
         edits.structure = planWith(inspection, StructureItem::make("A", "Document", "B", {}),
                                    {StructureItem::make("B", "Sect", "A", {})});
     }),
     "A parent is missing, cyclic, too deeply nested or an artifact." + intact},
    {"plan repeating an element that is its own parent", [] { return PdfFixture::untaggedText(); },
     repairWith([](PDFEdits& edits, const PDFInspection& inspection) {
         edits.structure = planWith(inspection, StructureItem::make("A", "Document", {}, {}),
                                    {StructureItem::make("A", "Sect", "A", {})});
     }),
     uniqueIds},
    {"tagged plan repeating a new element", [] { return PdfFixture::tagged(); },
     repairWith([](PDFEdits& edits, const PDFInspection& inspection) {
         auto plan = StructurePlan::initial(inspection);
         const auto root = plan.front().id;
         plan.push_back(StructureItem::make("new", "Sect", root, {}));
         plan.push_back(StructureItem::make("new", "Sect", root, {}));
         edits.structure = plan;
     }),
     uniqueIds},
    {"outline deeper than allowed", [] { return PdfFixture::untaggedText(); },
     repairWith([](PDFEdits& edits, const PDFInspection&) { edits.outline = chain(34); }),
     "Bookmark parents must exist, without cycles or more than 32 levels." + intact},
    {"outline longer than allowed", [] { return PdfFixture::untaggedText(); },
     repairWith([](PDFEdits& edits, const PDFInspection&) { edits.outline = flat(1001); }),
     "Use at most 1,000 bookmarks with unique identifiers." + intact},
    {"PDF UA part 99", [] { return PdfFixture::untaggedText(); },
     repairWith([](PDFEdits& edits, const PDFInspection&) { edits.pdfuaPart = 99; }), wrongPart},
    {"PDF UA part -1", [] { return PdfFixture::untaggedText(); },
     repairWith([](PDFEdits& edits, const PDFInspection&) { edits.pdfuaPart = -1; }), wrongPart},
    {"language with a line break and a name", [] { return PdfFixture::untaggedText(); },
     repairWith([](PDFEdits& edits, const PDFInspection&) { edits.language = "en\n/Evil"; }),
     badLanguage},
    {"language tag beyond its limit", [] { return PdfFixture::untaggedText(); },
     repairWith([](PDFEdits& edits, const PDFInspection&) {
         edits.language = "en";
         while (edits.language->size() <= PDFEdits::maximumLanguageLength) {
             *edits.language += "-abcdefgh";
         }
     }),
     badLanguage},
    {"title beyond its limit", [] { return PdfFixture::untaggedText(); },
     repairWith([](PDFEdits& edits, const PDFInspection&) {
         edits.title = std::string(PDFEdits::maximumTitleLength + 1, 't');
     }),
     "Use a document title of at most 1,000 characters." + intact},
    {"page label style X", [] { return PdfFixture::untaggedText(); },
     repairWith([](PDFEdits& edits, const PDFInspection&) {
         edits.pageLabels = std::vector<PageLabelRange>{{1, "X", "", 1}};
     }),
     "Page-label ranges start on physical page 1, increase without duplicates and use a positive "
     "start number." +
         intact},
    {"row span -5", [] { return PdfFixture::tagged(); },
     repairWith([](PDFEdits& edits, const PDFInspection& inspection) {
         auto edit = cellEdit(inspection);
         edit.rowSpan = -5;
         edits.nodes = {edit};
     }),
     badSpan},
    {"column span 0", [] { return PdfFixture::tagged(); },
     repairWith([](PDFEdits& edits, const PDFInspection& inspection) {
         auto edit = cellEdit(inspection);
         edit.colSpan = 0;
         edits.nodes = {edit};
     }),
     badSpan},
    {"role mapped to a role that is not standard", [] { return PdfFixture::tagged(); },
     repairWith([](PDFEdits& edits, const PDFInspection&) {
         edits.roleMap = std::vector<RoleMappingEdit>{{"Custom", "Bogus"}};
     }),
     badRoleMap},
    {"role map with an empty name", [] { return PdfFixture::tagged(); },
     repairWith([](PDFEdits& edits, const PDFInspection&) {
         edits.roleMap = std::vector<RoleMappingEdit>{{"", "P"}};
     }),
     badRoleMap},
    {"text layer box beyond a double", [] { return PdfFixture::untaggedText(); },
     [](const Bytes& source, const std::filesystem::path& folder) {
         PdfFixture::write(layerBeyondDoubles(), folder / "ocr-layer.pdf");
         return R"({"operation":"searchable_copy","source_sha256":")" + sha256(source) + "\"}";
     },
     "The text layer has a page box that is not a finite number." + intact},
    {"JSON followed by a NUL byte and more", [] { return PdfFixture::untaggedText(); },
     [](const Bytes&, const std::filesystem::path&) {
         using namespace std::string_literals;
         return "{\"operation\":\"inspect\"}\0{\"operation\":"s;
     },
     "The request to the PDF engine is not valid JSON."},
    {"request beyond the limit", [] { return PdfFixture::untaggedText(); },
     [](const Bytes&, const std::filesystem::path&) {
         return std::string("{\"operation\":\"inspect\"}") +
                std::string(engine::maximumRequestBytes, ' ');
     },
     "The request to the PDF engine is too large."},
};

class HostileRequest : public ::testing::TestWithParam<Hostile> {
protected:
    const test::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.path();
};

TEST_P(HostileRequest, IsRefusedWithItsSentenceAndWritesNothing) {
    const auto& row = GetParam();
    const auto source = row.source();
    PdfFixture::write(source, folder / "source.pdf");
    const auto result = test::runEngine(row.request(source, folder), folder);
    ASSERT_EQ(result.exitStatus, 0);
    const auto reply = json::parse(result.output);
    EXPECT_EQ(reply.at("ok"), false);
    EXPECT_EQ(reply.value("error", ""), row.sentence);
    EXPECT_FALSE(std::filesystem::exists(folder / "candidate.pdf"));
    EXPECT_EQ(test::readFile(folder / "source.pdf"), source);
}

INSTANTIATE_TEST_SUITE_P(Engine, HostileRequest, ::testing::ValuesIn(hostile),
                         [](const auto& param) { return test::caseName(param.param.name); });

} // namespace
} // namespace pelorin
