// A whole structure plan for content drawn inside a form XObject.
#include "core/base/LocalError.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "engine/inspect/InspectOperation.h"
#include "tests/engine/RepairDrafts.h"
#include "tests/engine/TagTreeLinks.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin {
namespace {

using engine::InspectOperation;
using test::FixtureDocument;

// One untagged page: a heading in the page's own content, then a form XObject whose content
// shows two paragraphs far apart, drawn `drawings` times (each time 20 points lower).
Bytes formWithTwoParagraphs(int drawings) {
    FixtureDocument document;
    auto form = document.addForm("BT /F1 12 Tf 72 700 Td (Apples grew well.) Tj ET\n"
                                 "0 0 1 rg 72 600 100 2 re f\n"
                                 "BT /F1 12 Tf 72 400 Td (Pears did not.) Tj ET\n",
                                 document.resources());
    auto resources = document.resources();
    resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary({{"/Fm1", form}}));
    std::string content = "BT /F1 18 Tf 72 780 Td (Garden report) Tj ET\n";
    for (int i = 0; i < drawings; ++i) {
        content += "q 1 0 0 1 0 " + std::to_string(-20 * i) + " cm /Fm1 Do Q\n";
    }
    document.addPage({content}, resources);
    return document.bytes();
}

class StructurePlanForm : public ::testing::Test {
protected:
    const test::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.path();
};

// The form is drawn once, so its own content is marked with the form's MCIDs: each paragraph
// gets its own tag and the rule between them becomes an artifact.
TEST_F(StructurePlanForm, GivesTheItemsOfAFormDrawnOnceTheirOwnTags) {
    const auto source = formWithTwoParagraphs(1);
    const auto before = InspectOperation::inspect(SharedBytes(source));
    ASSERT_EQ(before.content->size(), 3U);
    PDFEdits edits;
    edits.structure = test::planFor(before);
    const auto after = test::repairIn(folder, source, edits);

    ASSERT_EQ(after.nodes.size(), 4U);
    const std::vector<std::string> texts{"Garden report", "Apples grew well.", "Pears did not."};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto& marks = after.nodeMarks->at(after.nodes[i + 1].id);
        ASSERT_EQ(marks.size(), 1U) << texts[i];
        EXPECT_EQ(marks.front().text, texts[i]);
    }
    ASSERT_TRUE(after.unmarked);
    EXPECT_TRUE(after.unmarked->empty());
    const auto written = test::TagTreeLinks::open(folder / "candidate.pdf");
    const test::TagTreeLinks links(*written);
    EXPECT_EQ(links.problems, std::vector<std::string>{});
    EXPECT_EQ(links.marks, 3U);
}

// A form drawn twice has one set of MCIDs for both drawings, so its drawings are tagged whole:
// its items may share one tag (which then holds each drawing), but not be split between tags.
TEST_F(StructurePlanForm, TagsAFormDrawnTwiceWhole) {
    const auto source = formWithTwoParagraphs(2);
    const auto before = InspectOperation::inspect(SharedBytes(source));
    PDFEdits edits;
    edits.structure = test::planFor(before);
    test::PdfFixture::write(source, folder / "source.pdf");
    EXPECT_THROW(engine::RepairOperation::run(test::repairRequest(source, edits), folder),
                 LocalError);

    std::vector<StructureItem> plan{StructureItem::make("root", "Document", std::nullopt, {})};
    for (const auto& item : *before.content) {
        const bool inForm = item.id.find('/') != std::string::npos;
        if (!inForm) {
            plan.push_back(StructureItem::make(item.id, "H1", "root", {item.id}));
        } else if (plan.size() == 2) {
            plan.push_back(StructureItem::make("drawings", "P", "root", {item.id}));
        } else {
            plan.back().content.push_back(item.id);
        }
    }
    edits.structure = plan;
    const auto after = test::repairIn(folder, source, edits);
    ASSERT_EQ(after.nodes.size(), 3U);
    std::string held;
    for (const auto& mark : after.nodeMarks->at(after.nodes[2].id)) {
        held += mark.text + " ";
    }
    EXPECT_EQ(held, "Apples grew well. Pears did not. Apples grew well. Pears did not. ");
    ASSERT_TRUE(after.unmarked);
    EXPECT_TRUE(after.unmarked->empty());
}

} // namespace
} // namespace pelorin
