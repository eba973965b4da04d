// The form-control builder over the real document model: a save lands in the project's draft as
// one undo step with the model's notice, and a refusal or closed editing changes nothing.

#include "Pelorin/model/tools/DocumentFormBuilderHost.h"
#include "Pelorin/model/tools/FormBuilderModel.h"
#include "tests/form_controls/FakeFormBuilderHost.h"
#include "tests/model_document/ModelFixture.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

class DocumentFormBuilderHostTest : public test::ModelFixture {};

TEST_F(DocumentFormBuilderHostTest, SavesTheWholeListAsOneUndoStep) {
    openStored(test::formProject());
    DocumentFormBuilderHost host{model};
    FormBuilderModel builder{host};
    int redraws = 0;
    QObject::connect(&builder, &FormBuilderModel::changedState, [&redraws] { ++redraws; });
    builder.load();
    builder.add();
    builder.add();
    // Edits go to the selected control, which is the one added last. The first therefore still has
    // no label, and its name is the one in the error below.
    builder.edit([](NewFieldEdit& control) { control.label = "Town"; });
    builder.save();
    EXPECT_EQ(builder.error(), "\"field_1\": enter an accessible label of up to 2,000 characters. "
                               "Screen readers announce it.");
    // One bad control refuses the whole list; the labelled one is not stored by itself.
    EXPECT_FALSE(model.project()->edits.newFields) << "a refused list changes nothing";

    builder.setSelected(builder.fields().front().id);
    builder.edit([](NewFieldEdit& control) { control.label = "Street"; });
    // Both counters are taken after the refused save, so what follows measures the successful save
    // alone.
    const std::size_t undoSteps = model.project()->undo.size();
    redraws = 0;
    builder.save();
    settle();
    EXPECT_FALSE(builder.error());
    ASSERT_TRUE(model.project()->edits.newFields);
    // The comparison covers ids as well as texts, so the stored controls are the same ones the
    // builder holds.
    EXPECT_EQ(*model.project()->edits.newFields, builder.fields());
    EXPECT_EQ(model.project()->undo.size(), undoSteps + 1) << "one undo step";
    EXPECT_EQ(model.notice(), "New form controls saved. Validate, then test labels, typing, "
                              "required states and keyboard order in the exported PDF.");
    EXPECT_GT(redraws, 0) << "the sheet hears the project change";

    FormBuilderModel reopened{host};
    reopened.load();
    EXPECT_EQ(reopened.fields(), builder.fields()) << "reopening shows the saved list";
    // Turning agent control on closes editing for the builder too, through the host. The save then
    // reports this, and the project keeps both controls despite the call to remove.
    model.setAgentControlEnabled(true);
    EXPECT_FALSE(reopened.canEdit());
    reopened.remove();
    reopened.save();
    EXPECT_EQ(reopened.error(), "Editing is not available.");
    EXPECT_EQ(model.project()->edits.newFields->size(), 2u);
}

} // namespace
} // namespace pelorin
