#include "tests/engine/CaseName.h"
#include "tests/engine/EngineProcess.h"
#include "tests/engine/RepairDrafts.h"

#include "core/base/Hashing.h"
#include "core/json/JsonText.h"
#include "engine/EngineProtocol.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <filesystem>
#include <functional>
#include <string>

namespace pelorin {
namespace {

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

// The untagged fixture as a text layer whose crop box starts at a real beyond the range of a
// double.
Bytes layerBeyondDoubles() {
    return PdfFixture::edited(PdfFixture::untaggedText(), [](QPDF& pdf) {
        const std::string huge = "-1" + std::string(400, '0') + ".0";
        auto page = pdf.getAllPages().front();
        page.replaceKey(
            "/CropBox", QPDFObjectHandle::newArray({QPDFObjectHandle::newReal(huge),
                                                    QPDFObjectHandle::newInteger(0),
                                                    QPDFObjectHandle::newInteger(612),
                                                    QPDFObjectHandle::newInteger(792)}));
    });
}

const Hostile hostile[] = {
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
