#include "tests/engine/OperationJob.h"

#include "core/checks/AdvisoryFacts.h"
#include "core/json/JsonText.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::FixtureDocument;

const std::string request = R"({"operation":"advisory_facts"})";

std::string line(double x, double y, const std::string& text,
                 const std::string& look = "0 Tr 0 g") {
    return "BT /F1 12 Tf " + look + " " + std::to_string(x) + " " + std::to_string(y) + " Td (" +
           text + ") Tj ET\n";
}

QPDFObjectHandle pageWith(FixtureDocument& document, const std::string& content) {
    auto page = document.addPage();
    page.replaceKey("/Contents", document.addStream(content));
    return page;
}

// Page 1: colour that carries meaning. Page 2: text that does not show, and one line that does.
Bytes layoutFacts() {
    FixtureDocument document;
    pageWith(document, line(72, 760, "The total is shown in red below.") +
                           line(72, 700, "Items marked") +
                           line(150, 700, "overdue", "0 Tr 1 0 0 rg") +
                           line(200, 700, "need action") + line(72, 600, "First black line") +
                           line(72, 585, "A green line", "0 Tr 0 0.5 0 rg") +
                           line(72, 570, "Second black line"));
    auto hidden = pageWith(
        document, line(72, 700, "Render mode three", "3 Tr 0 g") +
                      line(72, 660, "White on white", "0 Tr 1 g") +
                      line(72, 620, "Covered by a picture") + "q 200 0 0 30 60 610 cm /Im1 Do Q\n" +
                      "q 200 0 0 40 60 500 cm /Im1 Do Q\n" +
                      line(72, 515, "Scanned words", "3 Tr 0 g") + "q 60 300 200 20 re W n\n" +
                      line(72, 250, "Clipped away") + "Q\n" + "q 60 390 300 30 re W n\n" +
                      line(72, 400, "Plainly visible") + "Q\n" + line(72, 820, "Beyond the crop"));
    hidden.replaceKey("/CropBox",
                      QPDFObjectHandle::newArray(FixtureDocument::Rectangle{0, 0, 595, 800}));
    hidden.getKey("/Resources")
        .replaceKey("/XObject",
                    QPDFObjectHandle::newDictionary(
                        {{"/Im1", document.addStream(std::string(4, '\x80'),
                                                     "<< /Type /XObject /Subtype /Image /Width 2 "
                                                     "/Height 2 /ColorSpace /DeviceGray "
                                                     "/BitsPerComponent 8 >>")}}));
    return document.bytes();
}

// The records as JSON text, so that a difference reads plainly.
template <class Record> std::string encoded(const std::vector<Record>& records) {
    std::string text;
    for (const auto& record : records) {
        text += json::encode(record.toJson()) + "\n";
    }
    return text;
}

using AdvisoryFactsOperation = test::OperationJob;

TEST_F(AdvisoryFactsOperation, FindsHiddenTextAndMeaningInColour) {
    write(layoutFacts());
    const auto facts = result<AdvisoryFacts>(request);
    EXPECT_EQ(facts.reason, "");
    using Invisible = AdvisoryFacts::Invisible;
    EXPECT_EQ(facts.invisible, (std::vector<Invisible>{
                                   {2, false, "Render mode three"},
                                   {2, false, "White on white"},
                                   {2, false, "Covered by a picture"},
                                   {2, true, "Scanned words"},
                                   {2, false, "Clipped away"},
                                   {2, false, "Beyond the crop"},
                               }));
    using ColorLine = AdvisoryFacts::ColorLine;
    EXPECT_EQ(encoded(facts.colorLines),
              encoded(std::vector<ColorLine>{
                  {1, "words", "overdue", "#FF0000", "#000000", "Items marked overdue need action"},
                  {1, "line", "A green line", "#008000", "#000000", "First black line"},
              }));
    EXPECT_EQ(encoded(facts.colorPhrases),
              encoded(std::vector<AdvisoryFacts::ColorPhrase>{
                  {1, "red", "The total is shown in red below."}, {1, "green", "A green line"}}));
}

// Plain black text shows everything and differs in nothing but size; only its colour word is
// reported.
TEST_F(AdvisoryFactsOperation, ReportsOnlyTheColourWordsOfPlainText) {
    write(test::PdfFixture::untaggedText(2));
    const auto facts = result<AdvisoryFacts>(request);
    const std::string fox = "The quick brown fox jumps over the lazy dog.";
    EXPECT_EQ(
        json::encode(facts.toJson()),
        json::encode(AdvisoryFacts{{}, {{1, "brown", fox}, {2, "brown", fox}}, {}, ""}.toJson()));
}

} // namespace
} // namespace pelorin
