// The document tools state over a recording host: where the sheet opens, what is loaded, which
// typed values are kept (and in what order) and which are dropped, and the drafts the
// navigation and standard tools write.

#include "Pelorin/model/tools/DocumentToolsModel.h"
#include "core/model/PDFInspection.h"
#include "tests/document_tools/FakeToolsHost.h"
#include "tests/document_tools/ToolsProject.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelorin {
namespace {

using Tab = DocumentToolsModel::Tab;
using Calls = std::vector<std::string>;

class DocumentToolsState : public ::testing::Test {
protected:
    test::FakeToolsHost host;
    DocumentToolsModel tools{host};

    void SetUp() override { host.open = test::toolsProject(); }
};

TEST_F(DocumentToolsState, OpensAtTheRequestedTabAndLinkThenResetsTheRequest) {
    host.toolsTab = "Links";
    host.toolsLink = "l2";
    tools.appear();
    EXPECT_EQ(tools.tab(), Tab::links);
    EXPECT_EQ(tools.selectedLink(), "l2");
    EXPECT_EQ(tools.linkLabel(), "");
    EXPECT_EQ(host.toolsTab, "Text");
    EXPECT_EQ(host.toolsLink, std::nullopt);

    // Without a request: the Text tab, the first field and link, their current values loaded.
    tools.appear();
    EXPECT_EQ(tools.tab(), Tab::text);
    EXPECT_EQ(tools.selectedField(), "a");
    EXPECT_EQ(tools.label(), "First name");
    EXPECT_EQ(tools.selectedLink(), "l1");
    EXPECT_EQ(tools.linkLabel(), "Contact us");
    EXPECT_EQ(tools.transcript(), "Page one");
}

TEST_F(DocumentToolsState, TabKeys) {
    const std::pair<const char*, Tab> keys[] = {
        {"Text", Tab::text},         {"Forms", Tab::forms},
        {"Links", Tab::links},       {"Navigation", Tab::navigation},
        {"Standard", Tab::standard}, {"Contrast", Tab::contrast},
        {"Unknown", Tab::contrast},  {"text", Tab::contrast},
        {"", Tab::contrast}};
    for (const auto& [key, tab] : keys)
        EXPECT_EQ(DocumentToolsModel::tabForKey(key), tab) << key;
}

TEST_F(DocumentToolsState, LoadsDraftValuesBeforeInspectionValues) {
    host.open->edits.forms = {LabelEdit{"b", "Family name"}, LabelEdit{"b", "Later"}};
    host.open->edits.links = {LabelEdit{"l2", "Opening hours"}};
    host.open->edits.buttonStates = std::vector<ButtonStateEdit>{{"c", "Yes"}};
    host.toolsLink = "l2";
    tools.appear();
    EXPECT_EQ(tools.linkLabel(), "Opening hours");
    tools.selectField("b");
    EXPECT_EQ(tools.label(), "Family name");
    EXPECT_EQ(tools.buttonState(), "");
    tools.selectField("c");
    EXPECT_EQ(tools.buttonState(), "Yes");
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(DocumentToolsState, KeepsATypedFieldLabelOnlyWhenItIsANewNonBlankLabel) {
    struct Row {
        const char* name;
        std::function<void()> arrange;
        std::string typed;
        Calls expected;
    };
    const Row rows[] = {
        {"new label", {}, "Given name", {"labels forms a Given name"}},
        {"untrimmed", {}, " Given name ", {"labels forms a  Given name "}},
        {"equal to the inspection label", {}, "First name", {}},
        {"equal to the draft label",
         [&] {
             host.open->edits.forms = {LabelEdit{"a", "Own"}};
         },
         "Own",
         {}},
        {"blank", {}, " \n\t", {}},
        {"empty", {}, "", {}},
        {"not editable",
         [&] {
             host.open->inspection = [&] {
                 PDFInspection changed = *host.open->inspection;
                 changed.forms[0].editable = false;
                 return changed;
             }();
         },
         "Given name",
         {}},
        {"model busy", [&] { host.working = true; }, "Given name", {}},
        {"agent control", [&] { host.agent = true; }, "Given name", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host = test::FakeToolsHost{};
        host.open = test::toolsProject();
        if (row.arrange)
            row.arrange();
        tools.appear();
        tools.setLabel(row.typed);
        tools.selectField("b");
        EXPECT_EQ(host.calls, row.expected);
        EXPECT_EQ(tools.label(), "Last name");
    }
}

TEST_F(DocumentToolsState, DoneKeepsFieldLinkAndTextInThatOrder) {
    tools.appear();
    tools.setLabel("Given name");
    tools.setLinkLabel("Write to us");
    tools.setTranscript("Page one, corrected");
    tools.done();
    EXPECT_EQ(host.calls, (Calls{"labels forms a Given name", "labels links l1 Write to us",
                                 "text 1 Page one, corrected"}));

    // One keep that does nothing does not stop the others; a page text goes to the model even
    // while it is busy, and the model refuses it there.
    host.calls.clear();
    host.working = true;
    tools.appear();
    tools.setLabel("Given name");
    tools.setTranscript("");
    tools.done();
    EXPECT_EQ(host.calls, (Calls{"text 1 "}));
}

TEST_F(DocumentToolsState, LinksAreKeptWhenAnotherIsChosen) {
    tools.appear();
    tools.setLinkLabel("Write to us");
    tools.selectLink("l2");
    EXPECT_EQ(host.calls, (Calls{"labels links l1 Write to us"}));
    EXPECT_EQ(tools.linkLabel(), "");
    tools.setLinkLabel("Contact us");
    tools.selectLink("l1");
    EXPECT_EQ(host.calls.size(), 2u); // l2's empty label differs from "Contact us"
}

TEST_F(DocumentToolsState, PositionedPagesAreNeverKeptEvenWithoutLines) {
    tools.appear();
    tools.selectPage(2);
    EXPECT_TRUE(tools.positioned());
    tools.setTranscript("Typed over recognised lines");
    tools.selectPage(1);
    EXPECT_FALSE(tools.positioned());
    tools.selectPage(3); // a page the transcript lacks is loaded as empty and never kept
    EXPECT_FALSE(tools.positioned());
    tools.setTranscript("Nowhere");
    tools.done();
    EXPECT_TRUE(host.calls.empty());

    tools.selectPage(1);
    tools.setTranscript("Changed");
    tools.selectPage(2);
    EXPECT_EQ(host.calls, (Calls{"text 1 Changed"}));
    EXPECT_EQ(tools.transcript(), "");
}

TEST_F(DocumentToolsState, ANewTranscriptReloadsWithoutKeepingAFailedRunKeepsTheTypedText) {
    tools.appear();
    tools.setTranscript("Typed");
    // A failed or cancelled run leaves the transcript as it was.
    host.notify();
    tools.hostChanged();
    EXPECT_EQ(tools.transcript(), "Typed");
    // A correction saved elsewhere changes the text but not the transcript's creation.
    host.open->transcript->pages[0].text = "Saved elsewhere";
    tools.hostChanged();
    EXPECT_EQ(tools.transcript(), "Typed");

    host.open->transcript->createdAt = Date(2000);
    host.open->transcript->pages[0].text = "Read again";
    tools.hostChanged();
    EXPECT_EQ(tools.transcript(), "Read again");
    EXPECT_TRUE(host.calls.empty());

    // From no transcript to one counts as new.
    std::optional<LocalTranscript> later = host.open->transcript;
    host.open->transcript.reset();
    tools.appear();
    tools.setTranscript("Typed");
    host.open->transcript = later;
    tools.hostChanged();
    EXPECT_EQ(tools.transcript(), "Read again");
}

TEST_F(DocumentToolsState, ReadingTextDoesNothingUnderAgentControl) {
    tools.appear();
    tools.setForceOCR(true);
    tools.readText();
    host.agent = true;
    tools.readText();
    EXPECT_EQ(host.calls, (Calls{"recognise all"}));
}

TEST_F(DocumentToolsState, ApplyButtonsFollowEditingAndTheTypedText) {
    tools.appear();
    EXPECT_TRUE(tools.canApplyFieldLabel());
    tools.setLabel("  ");
    EXPECT_FALSE(tools.canApplyFieldLabel());
    tools.selectField("s");
    tools.setLabel("Signature");
    EXPECT_FALSE(tools.canApplyFieldLabel());
    tools.selectField("c");
    EXPECT_FALSE(tools.canRepairButtonState());
    tools.setButtonState("Yes");
    EXPECT_TRUE(tools.canRepairButtonState());
    tools.repairButtonState();
    EXPECT_EQ(host.calls.back(), "state c Yes");
    host.working = true;
    EXPECT_FALSE(tools.canRepairButtonState());
    EXPECT_FALSE(tools.canApplyLinkDescription());
}

TEST_F(DocumentToolsState, TabOrderStoresTrueOrRemovesTheKey) {
    tools.appear();
    EXPECT_TRUE(tools.canSetTabOrder());
    tools.setTabOrder(true);
    EXPECT_EQ(host.open->edits.structureTabOrder, true);
    EXPECT_TRUE(tools.tabOrder());
    EXPECT_EQ(host.open->undo.size(), 1u);
    tools.setTabOrder(false);
    EXPECT_EQ(host.open->edits.structureTabOrder, std::nullopt);

    // An untagged PDF without a structure plan can't take the tag order, but shows what is stored.
    PDFInspection untagged = *host.open->inspection;
    untagged.nodes.clear();
    host.open->inspection = untagged;
    host.open->edits.structureTabOrder = true;
    EXPECT_FALSE(tools.canSetTabOrder());
    EXPECT_TRUE(tools.tabOrder());
    host.open->edits.structure = std::vector<StructureItem>{};
    EXPECT_TRUE(tools.canSetTabOrder());

    host.working = true;
    host.calls.clear();
    tools.setTabOrder(false);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(DocumentToolsState, PdfuaPartFollowsTheVersionAndPreserveRemovesIt) {
    tools.appear();
    EXPECT_EQ(tools.offeredPdfuaPart(), 1);
    EXPECT_EQ(tools.pdfuaSelection(), 0);
    tools.choosePdfuaPart(1);
    EXPECT_EQ(host.open->edits.pdfuaPart, 1);
    EXPECT_EQ(tools.pdfuaSelection(), 1);
    tools.choosePdfuaPart(0);
    EXPECT_EQ(host.open->edits.pdfuaPart, std::nullopt);

    // A stored part that doesn't match the file stays until an entry is chosen.
    PDFInspection two = *host.open->inspection;
    two.pdfVersion = "2.0";
    host.open->inspection = two;
    host.open->edits.pdfuaPart = 1;
    EXPECT_EQ(tools.offeredPdfuaPart(), 2);
    EXPECT_EQ(tools.pdfuaSelection(), 1);
    EXPECT_EQ(host.open->edits.pdfuaPart, 1);
}

TEST_F(DocumentToolsState, WithoutAProjectNothingLoadsAndDoneAppliesNothing) {
    host.open.reset();
    tools.appear();
    EXPECT_EQ(tools.selectedField(), "");
    EXPECT_EQ(tools.selectedLink(), "");
    tools.setLabel("Typed");
    tools.done();
    tools.setTabOrder(true);
    tools.choosePdfuaPart(1);
    EXPECT_TRUE(host.calls.empty());
}

} // namespace
} // namespace pelorin
