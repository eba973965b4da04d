// The guided first document's sample is a real PDF with exactly the faults the walkthrough asks
// the user to repair, as qpdf reads it and as our engine inspects it.

#include "tests/engine/EngineProcess.h"

#include "core/base/Bytes.h"
#include "core/bridge/EngineResponse.h"
#include "core/guidance/FirstRunWalkthrough.h"
#include "core/model/PDFInspection.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
#include <sstream>

namespace pelorin {
namespace {

const Bytes& sample() {
    static const Bytes bytes = FirstRunWalkthrough::sample().value();
    return bytes;
}

TEST(WalkthroughSample, HasThePropertiesTheWalkthroughRepairs) {
    QPDF pdf;
    pdf.processMemoryFile("sample", reinterpret_cast<const char*>(sample().data()),
                          sample().size());
    EXPECT_EQ(pdf.getPDFVersion(), "1.3");
    EXPECT_TRUE(pdf.getWarnings().empty());

    auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].getAttribute("/MediaBox", false).unparse(), "[ 0 0 612 792 ]");

    QPDFObjectHandle root = pdf.getRoot();
    EXPECT_TRUE(root.getKey("/MarkInfo").getKey("/Marked").isBool());
    EXPECT_TRUE(root.getKey("/MarkInfo").getKey("/Marked").getBoolValue());
    EXPECT_FALSE(root.hasKey("/Lang")) << "no document language";
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    ASSERT_TRUE(info.getKey("/Title").isString());
    EXPECT_EQ(info.getKey("/Title").getUTF8Value(), "") << "an empty title";

    QPDFObjectHandle document = root.getKey("/StructTreeRoot").getKey("/K");
    EXPECT_EQ(document.getKey("/S").getName(), "/Document");
    EXPECT_TRUE(document.getKey("/T").isString());
    QPDFObjectHandle kids = document.getKey("/K");
    ASSERT_EQ(kids.getArrayNItems(), 3);
    const char* roles[] = {"/H2", "/P", "/Figure"};
    for (int i = 0; i < 3; ++i) {
        QPDFObjectHandle element = kids.getArrayItem(i);
        EXPECT_EQ(element.getKey("/S").getName(), roles[i]);
        EXPECT_FALSE(element.getKey("/T").getUTF8Value().empty()) << roles[i];
        EXPECT_FALSE(element.hasKey("/Alt")) << roles[i];
    }
    EXPECT_EQ(kids.getArrayItem(2).getKey("/K").getArrayNItems(), 2) << "the bar and its caption";

    QPDFObjectHandle font =
        pages[0].getAttribute("/Resources", false).getKey("/Font").getKey("/F1");
    const std::string name = font.getKey("/BaseFont").getName();
    EXPECT_EQ(name.substr(7), "+DejaVuSans") << "a subset";
    EXPECT_TRUE(font.getKey("/FontDescriptor").getKey("/FontFile2").isStream()) << "embedded";
    EXPECT_TRUE(font.getKey("/ToUnicode").isStream());
}

TEST(WalkthroughSample, OurEngineFindsTheFaultsAndEveryWord) {
    const test::TemporaryFolder folder;
    test::PdfFixture::write(sample(), folder / "source.pdf");
    const auto result = test::runEngine(R"({"operation":"inspect"})", folder.path());
    ASSERT_EQ(result.exitStatus, 0);
    auto envelope = EngineResponse<PDFInspection>::decode(byteView(result.output));
    ASSERT_TRUE(envelope.ok) << envelope.error.value_or("");
    const PDFInspection inspection = std::move(envelope).take();

    EXPECT_EQ(inspection.pageCount, 1);
    EXPECT_EQ(inspection.title, "");
    EXPECT_EQ(inspection.language, "");
    const auto status = [&](const std::string& id) {
        const auto found = std::ranges::find(inspection.checks, id, &Finding::id);
        return found == inspection.checks.end() ? std::string("missing") : found->status;
    };
    EXPECT_EQ(status("title"), "fail");
    EXPECT_EQ(status("language"), "fail");
    EXPECT_EQ(status("headings"), "fail") << "the main heading is an H2";
    EXPECT_EQ(status("alternatives"), "fail") << "the figure has no alternative text";
    EXPECT_EQ(status("tags"), "pass");

    std::vector<std::string> roles;
    for (const PDFNode& node : inspection.nodes)
        roles.push_back(node.role);
    EXPECT_EQ(roles, (std::vector<std::string>{"Document", "H2", "P", "Figure"}));
    const auto figure = std::ranges::find(inspection.nodes, "Figure", &PDFNode::role);
    ASSERT_NE(figure, inspection.nodes.end());
    EXPECT_EQ(figure->alt, "");

    std::string text;
    ASSERT_TRUE(inspection.nodeMarks);
    for (const auto& [id, marks] : *inspection.nodeMarks)
        for (const PDFMark& mark : marks)
            text += mark.text + " ";
    std::istringstream words(
        "Welcome to Pelorin This short document is made up to practise an accessibility repair. "
        "No customer information is used anywhere in it. Made-up reference amount: EUR "
        "1,250.00 for a sample order. Figure 1. A filled bar that stands in for a chart.");
    for (std::string word; words >> word;)
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
}

} // namespace
} // namespace pelorin
