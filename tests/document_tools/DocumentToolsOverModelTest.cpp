// The document tools over the real document model: the opening request is consumed, kept labels
// land in the draft with the model's notice, an over-long page text becomes the model's error
// and changes nothing, and only a new transcript replaces a typed page text.

#include "Pelorin/model/tools/DocumentToolsHost.h"
#include "Pelorin/model/tools/DocumentToolsModel.h"
#include "tests/document_tools/ToolsProject.h"
#include "tests/model_document/ModelFixture.h"

namespace pelorin {
namespace {

class ToolsOverModel : public test::ModelFixture {
protected:
    DocumentToolsHost host{model};
    DocumentToolsModel tools{host};

    void SetUp() override { openStored(test::toolsProject()); }
    const PDFEdits& draft() const { return model.project()->edits; }
};

TEST_F(ToolsOverModel, OpeningAtALinkConsumesTheRequest) {
    model.setToolsTab("Links");
    model.toolsLink = "l2";
    tools.appear();
    EXPECT_EQ(tools.tab(), DocumentToolsModel::Tab::links);
    EXPECT_EQ(tools.selectedLink(), "l2");
    EXPECT_EQ(model.toolsTab(), "Text");
    EXPECT_EQ(model.toolsLink, std::nullopt);
}

TEST_F(ToolsOverModel, KeptLabelsReachTheDraft) {
    tools.appear();
    tools.setLabel("Given name");
    tools.selectField("b");
    EXPECT_EQ(draft().forms, (std::vector<LabelEdit>{{"a", "Given name"}}));
    EXPECT_EQ(model.notice(), "Field label saved to the draft.");
    EXPECT_EQ(tools.label(), "Last name");

    // Back on A the draft's label is loaded; typing the PDF's own label back removes the edit.
    tools.selectField("a");
    EXPECT_EQ(tools.label(), "Given name");
    tools.setLabel("First name");
    tools.setLinkLabel("Write to us");
    tools.done();
    EXPECT_TRUE(draft().forms.empty());
    EXPECT_EQ(draft().links, (std::vector<LabelEdit>{{"l1", "Write to us"}}));
    EXPECT_EQ(model.notice(), "Link description saved to the draft.");
}

// The fixture's links, four of them without a description: l2 shows "Sowing guide" in its Link
// tag, l4 "Harvest table" in a span inside its Link tag, and no Link tag holds l3, which leads to
// page 4, or l5, which leads nowhere the engine could tell.
LocalProject linkedProject() {
    LocalProject project = test::toolsProject();
    PDFInspection inspection = *project.inspection;
    inspection.links = {PDFLink{"l1", 1, "Contact us"}, PDFLink{"l2", 2, ""},
                        PDFLink{"l3", 2, "", 4}, PDFLink{"l4", 2, ""}, PDFLink{"l5", 2, ""}};
    const auto node = [](const char* id, const char* role, std::optional<std::string> parent) {
        PDFNode made;
        made.id = id;
        made.role = made.effectiveRole = role;
        made.parent = std::move(parent);
        return made;
    };
    inspection.nodes = {node("1 0", "Document", std::nullopt), node("2 0", "Link", "1 0"),
                        node("3 0", "Link", "1 0"), node("4 0", "Span", "3 0")};
    const auto text = [](const char* shown) {
        return PDFMark{2, "text", shown, std::nullopt, std::nullopt};
    };
    const auto link = [](const char* id) {
        return PDFMark{2, "link", "", std::nullopt, std::string(id)};
    };
    inspection.nodeMarks = std::map<std::string, std::vector<PDFMark>>{
        {"2 0", {text("Sowing"), text("guide"), link("l2")}},
        {"3 0", {link("l4")}},
        {"4 0", {text("Harvest  table")}}};
    project.inspection = inspection;
    return project;
}

// Hundreds of links read alike as "Link with no description": each entry says what its link shows
// on the page, else where it leads, and once described, its description.
TEST_F(ToolsOverModel, EachLinkEntrySaysWhatTheLinkShowsOrWhereItLeads) {
    openStored(linkedProject());
    tools.appear();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Page 1 · Contact us", "l1"},
        {"Page 2 · Link with no description · \u201CSowing guide\u201D", "l2"},
        {"Page 2 · Link with no description · to page 4", "l3"},
        {"Page 2 · Link with no description · \u201CHarvest table\u201D", "l4"},
        {"Page 2 · Link with no description", "l5"},
    };
    EXPECT_EQ(tools.linkEntries(), expected);

    tools.selectLink("l4");
    tools.applyLinkDescription();
    tools.setLinkLabel("Planting calendar");
    tools.applyLinkDescription();
    EXPECT_EQ(tools.linkEntries()[3].first, "Page 2 · Harvest table");
    EXPECT_EQ(tools.linkEntries()[4].first, "Page 2 · Planting calendar");
}

// A link without a description offers its visible text, else where it leads, which reaches the
// draft only when the person applies it; applying moves the picker to the next link without a
// description, around the list, and says so; the last one says that every link has one.
TEST_F(ToolsOverModel, ApplyingADescriptionMovesToTheNextLinkWithoutOne) {
    openStored(linkedProject());
    model.setToolsTab("Links");
    model.toolsLink = "l2";
    tools.appear();
    EXPECT_EQ(tools.linkLabel(), "Sowing guide");
    tools.selectLink("l4");
    EXPECT_TRUE(draft().links.empty()) << "an untouched suggestion is not kept";
    EXPECT_EQ(tools.linkLabel(), "Harvest table");

    EXPECT_EQ(tools.applyLinkDescription(),
              "Link description saved to the draft. Next link without a description: Page 2 · "
              "Link with no description.");
    EXPECT_EQ(draft().links, (std::vector<LabelEdit>{{"l4", "Harvest table"}}));
    EXPECT_EQ(tools.selectedLink(), "l5");
    EXPECT_EQ(tools.linkLabel(), "") << "nothing tells what the link is";
    EXPECT_FALSE(tools.canApplyLinkDescription());

    tools.setLinkLabel("Join the garden club");
    EXPECT_EQ(tools.applyLinkDescription(),
              "Link description saved to the draft. Next link without a description: Page 2 · "
              "Link with no description · \u201CSowing guide\u201D.");
    EXPECT_EQ(tools.selectedLink(), "l2") << "past the end, around to the first";
    tools.applyLinkDescription();
    EXPECT_EQ(tools.selectedLink(), "l3");
    EXPECT_EQ(tools.linkLabel(), "to page 4");
    EXPECT_EQ(tools.applyLinkDescription(),
              "Link description saved to the draft. Every link now has a description.");
    EXPECT_EQ(draft().links.size(), 4u);
    EXPECT_EQ(draft().links.back(), (LabelEdit{"l3", "to page 4"}));

    // A description the model refuses moves nothing.
    model.setAgentControlEnabled(true);
    tools.selectLink("l1");
    tools.setLinkLabel("Write to us");
    EXPECT_EQ(tools.applyLinkDescription(), std::nullopt);
    EXPECT_EQ(tools.selectedLink(), "l1");
}

TEST_F(ToolsOverModel, AnOverLongPageTextIsTheModelsErrorAndChangesNothing) {
    tools.appear();
    tools.setTranscript(std::string(100'001, 'e'));
    tools.done();
    EXPECT_EQ(model.error(),
              "This page's text is over the 100,000 character limit, so it wasn't saved.");
    EXPECT_EQ(model.project()->transcript->pages[0].text, "Page one");
}

TEST_F(ToolsOverModel, OnlyASuccessfulRunReplacesTheTypedText) {
    tools.appear();
    tools.setTranscript("Typed");
    recognition.failure = "The page could not be read.";
    tools.readText();
    settle();
    tools.hostChanged();
    EXPECT_EQ(tools.transcript(), "Typed");

    recognition.failure.reset();
    recognition.pages = {TranscriptPage::make(1, "Fresh", TranscriptPage::extractedMethod,
                                              std::nullopt, std::nullopt)};
    tools.readText();
    settle();
    tools.hostChanged();
    EXPECT_EQ(tools.transcript(), "Fresh");
    EXPECT_EQ(model.project()->transcript->pages[0].text, "Fresh");
}

} // namespace
} // namespace pelorin
