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
