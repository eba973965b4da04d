#include "Pelorin/model/AgentController.h"

#include "tests/model_document/ModelFixture.h"

#include <memory>

namespace pelorin::test {
namespace {

class AgentControllerTest : public ModelFixture {
protected:
    AgentController agents;
};

TEST_F(AgentControllerTest, StartsWithAgentsOffAndNoDocument) {
    EXPECT_FALSE(agents.enabled());
    EXPECT_FALSE(agents.allowContent());
    EXPECT_FALSE(agents.showControls());
    EXPECT_EQ(agents.editor(), nullptr);
}

TEST_F(AgentControllerTest, SwitchingControlChangesItInTheDocumentModelToo) {
    agents.setEditor(&model);
    agents.setEnabled(true);
    agents.setAllowContent(true);
    EXPECT_TRUE(agents.enabled());
    EXPECT_TRUE(model.agentControlEnabled());

    // "Pause and take over" also stops sharing document content.
    agents.setEnabled(false);
    EXPECT_FALSE(agents.enabled());
    EXPECT_FALSE(agents.allowContent());
    EXPECT_FALSE(model.agentControlEnabled());
}

TEST_F(AgentControllerTest, HoldsTheDocumentModelWeakly) {
    auto other = std::make_unique<DocumentModel>(
        DocumentServices{engine, store, panels, preferences, systemLog, clock, executor,
                         diagnostics, FileSystem::real(), recognition});
    agents.setEditor(other.get());
    other.reset();
    EXPECT_EQ(agents.editor(), nullptr);
    agents.setEnabled(true); // no model left to change
    EXPECT_TRUE(agents.enabled());
}

} // namespace
} // namespace pelorin::test
