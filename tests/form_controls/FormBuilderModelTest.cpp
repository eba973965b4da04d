// The form-control builder over a fake host: loading, naming and placing new controls, removing
// and reordering them, drags, and leaving by saving or cancelling.

#include "Pelorin/model/tools/FormBuilderModel.h"

#include "Pelorin/model/tools/FormControlEditing.h"
#include "tests/form_controls/FakeFormBuilderHost.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

using Names = std::vector<std::string>;

// Gives each test its own host and a builder on top of it. The host has to be declared before the
// model, because members are built in order and the model is constructed from the host. The
// counter tells how often the builder asked for its sheet to be closed.
class FormBuilderModelTest : public ::testing::Test {
protected:
    FakeFormBuilderHost host;
    FormBuilderModel model{host};
    int closes = 0;

    void SetUp() override {
        // The project is in place before any test loads, but loading is left to the tests, since
        // several swap the project first.
        host.open = formProject();
        QObject::connect(&model, &FormBuilderModel::closeRequested, [this] { ++closes; });
    }
    // Stores `fields` as the project's draft list and loads the builder from it.
    void loadWith(std::vector<NewFieldEdit> fields) {
        // Works on a copy of the current edits, so the project's other edits stay as they were.
        PDFEdits edits = host.open->edits;
        edits.newFields = std::move(fields);
        host.open->change(edits);
        model.load();
    }
    Names names() const {
        Names result;
        for (const NewFieldEdit& control : model.fields())
            result.push_back(control.name);
        return result;
    }
    // Makes a control that passes validation in formProject: it has a label, lies on page 1 and
    // hangs under the document container. Its bounds are those that add gives a new control.
    static NewFieldEdit named(const std::string& name) {
        NewFieldEdit control = NewFieldEdit::create(name, "Label " + name, "text", 1,
                                                    {60, 140, 270, 164}, "1 0", false, false);
        return control;
    }
};

TEST_F(FormBuilderModelTest, AddPlacesATextFieldUnderTheFirstFreeName) {
    model.load();
    EXPECT_TRUE(model.fields().empty());
    EXPECT_FALSE(model.selected());
    // The paragraph is not offered as a parent; only the document and its section can hold a
    // control.
    ASSERT_EQ(model.parents().size(), 2u) << "the document and its section";
    model.add();
    ASSERT_EQ(model.fields().size(), 1u);
    const NewFieldEdit& added = model.fields().front();
    EXPECT_EQ(added.name, "field_1");
    EXPECT_EQ(added.kind, "text");
    EXPECT_EQ(added.page, 1);
    EXPECT_EQ(added.bounds, (std::vector<double>{60, 140, 270, 164}));
    EXPECT_EQ(added.parent, "1 0") << "the first container";
    EXPECT_EQ(added.label, "");
    // The optional members must be absent, which is different from being set to an empty text.
    EXPECT_FALSE(added.options || added.value || added.formatHint || added.errorHelp);
    EXPECT_EQ(model.selected(), added.id);

    struct Case {
        const char* name;
        Names list;
        Names existing;
        std::string proposed;
    };
    // The first number tried is the list's size plus one, and it rises until the name is free.
    // With field_1 and field_3 in the list the search starts at 3, finds it taken and gives
    // field_4, although field_2 is free. With field_2 in the list and field_3 in the PDF it starts
    // at 2 and also ends at 4.
    const Case cases[] = {
        {"the search starts after the list's size", {"field_1", "field_3"}, {}, "field_4"},
        {"an existing field blocks its exact name", {}, {"field_1"}, "field_2"},
        {"only whole names block", {}, {"field_1.child"}, "field_1"},
        {"names in the list and the PDF", {"field_2"}, {"field_3"}, "field_4"},
    };
    for (const Case& each : cases) {
        // The project has to be replaced before loadWith, which writes the list into whichever
        // project is open.
        host.open = withExistingFields(formProject(), each.existing);
        std::vector<NewFieldEdit> list;
        for (const std::string& name : each.list)
            list.push_back(named(name));
        loadWith(list);
        model.add();
        EXPECT_EQ(model.fields().back().name, each.proposed) << each.name;
    }
}

// Proposing a name and saving it follow different rules. The proposal avoids exact names only, so
// field_1 is offered beside field_1.child; the save treats that name as held by the hierarchy and
// refuses it. The user then has to choose another.
TEST_F(FormBuilderModelTest, AProposedNameThatAnExistingHierarchyHoldsIsRefusedOnSave) {
    host.open = withExistingFields(formProject(), {"field_1.child"});
    model.load();
    model.add();
    model.edit([](NewFieldEdit& control) { control.label = "Surname"; });
    model.save();
    EXPECT_EQ(model.error(),
              "\"field_1\": this PDF already has a field with that name. Choose another.");
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(model.fields().size(), 1u) << "the list keeps every edit";
    EXPECT_EQ(model.fields().front().label, "Surname");
    EXPECT_FALSE(host.open->edits.newFields) << "the draft is unchanged";

    // The refused control is still selected, so the name can be corrected in place and saved
    // without loading again.
    model.edit([](NewFieldEdit& control) { control.name = "surname"; });
    model.save();
    EXPECT_EQ(closes, 1) << "corrected, the save closes the sheet";
    ASSERT_TRUE(host.open->edits.newFields);
    EXPECT_EQ(host.open->edits.newFields->front().name, "surname");
}

TEST_F(FormBuilderModelTest, AddingStopsAtOneHundredAndWithoutContainers) {
    std::vector<NewFieldEdit> list;
    // Ninety-nine is the last size that still allows adding; one more reaches the limit of 100.
    for (int index = 1; index <= 99; ++index)
        list.push_back(named("f" + std::to_string(index)));
    loadWith(list);
    EXPECT_TRUE(model.canAdd());
    model.add();
    EXPECT_FALSE(model.canAdd()) << "100 controls";

    // A lone paragraph offers no container, so add has nowhere to put a control and must leave the
    // list empty.
    host.open = currentProject({node("1", "P")});
    model.load();
    EXPECT_TRUE(model.parents().empty());
    model.add();
    EXPECT_TRUE(model.fields().empty()) << "no container to append to";
    host.open.reset();
    model.load();
    EXPECT_TRUE(model.parents().empty());
    // Without a project the page count falls back to 1, not 0.
    EXPECT_EQ(model.pageCount(), 1);
    model.add();
    EXPECT_TRUE(model.fields().empty());
}

TEST_F(FormBuilderModelTest, EarlierLaterAndRemoveKeepTheSelectionOnItsControl) {
    loadWith({named("a"), named("b"), named("c")});
    ASSERT_EQ(model.selected(), model.fields()[0].id) << "the first is selected on loading";
    const std::string a = model.fields()[0].id;
    // Moving past either end does nothing and does not wrap round.
    model.move(-1);
    EXPECT_EQ(names(), (Names{"a", "b", "c"})) << "earlier at the start";
    model.move(1);
    EXPECT_EQ(names(), (Names{"b", "a", "c"}));
    EXPECT_EQ(model.selected(), a);
    // The first call takes the control from the middle to the end; the second finds it there and
    // changes nothing.
    model.move(1);
    model.move(1);
    EXPECT_EQ(names(), (Names{"b", "c", "a"})) << "later at the end";
    EXPECT_EQ(model.selected(), a);

    model.remove();
    EXPECT_EQ(names(), (Names{"b", "c"}));
    EXPECT_EQ(model.selected(), model.fields()[0].id) << "the first one left";
    // An unknown id is accepted as the selection but matches no control, so the move that follows
    // has nothing to act on.
    model.setSelected("gone");
    EXPECT_FALSE(model.selectedControl());
    model.move(1);
    EXPECT_EQ(names(), (Names{"b", "c"}));
}

TEST_F(FormBuilderModelTest, RemovingTheLastControlAndSavingRemovesTheDraftList) {
    loadWith({named("a")});
    model.remove();
    EXPECT_TRUE(model.fields().empty());
    EXPECT_FALSE(model.selected());
    EXPECT_FALSE(model.hasSelection());
    // The builder hands over an empty list, and the host turns it into no list, so the draft looks
    // as it did before any control was made.
    model.save();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(host.open->edits.newFields) << "absent, not empty";
}

TEST_F(FormBuilderModelTest, DragsKeepEveryDigitAndSelectingAnotherControlChangesNothing) {
    NewFieldEdit radio = named("r");
    FormControlEditing::changeKind(radio, "radio");
    // Bounds and value are set after the change of kind, so the control holds exactly these when
    // it is compared at the end.
    radio.bounds = {60, 100, 270, 220};
    radio.value = "First option";
    loadWith({named("a"), radio});
    // The drag runs from the lower right corner to the upper left. The bounds must still come out
    // with the smaller coordinates first, and 61.3749 must not be rounded.
    model.choose(QRectF(QPointF(270.5, 180), QPointF(61.3749, 140.25)));
    EXPECT_EQ(model.fields()[0].bounds, (std::vector<double>{61.3749, 140.25, 270.5, 180}));
    EXPECT_EQ(model.rectangle(), QRectF(61.3749, 140.25, 270.5 - 61.3749, 180 - 140.25));
    model.setSelected(model.fields()[1].id);
    EXPECT_EQ(model.fields()[1], radio) << "selection moves without kind change rules";
}

TEST_F(FormBuilderModelTest, SaveAndCancelCompareWithTheListAsLoaded) {
    loadWith({named("a")});
    model.cancel();
    EXPECT_EQ(closes, 1) << "nothing changed: Cancel closes at once";
    model.save();
    EXPECT_EQ(closes, 2) << "nothing changed: Save only closes";
    // The host records a list even when it goes on to refuse it, so an empty record proves that it
    // was not called.
    EXPECT_TRUE(host.applied.empty());

    model.add();
    // With unsaved changes the first Cancel only asks; it takes discard to close, while
    // keepEditing withdraws the question and leaves the list alone.
    model.cancel();
    EXPECT_TRUE(model.confirmCancel());
    EXPECT_EQ(closes, 2);
    model.keepEditing();
    EXPECT_FALSE(model.confirmCancel());
    EXPECT_EQ(model.fields().size(), 2u);
    // Swaps the added control for another, so the list still differs from the loaded one and
    // Cancel has to ask again.
    model.remove();
    model.add();
    model.cancel();
    model.discard();
    EXPECT_EQ(closes, 3);
    EXPECT_EQ(host.open->edits.newFields->size(), 1u) << "the draft is untouched";

    // Loading again drops the discarded control and makes the stored list the new point of
    // comparison.
    model.load();
    model.move(1);
    model.add();
    model.edit([](NewFieldEdit& control) { control.label = "Town"; });
    host.editable = false;
    host.changed();
    EXPECT_FALSE(model.canEdit());
    model.save();
    EXPECT_EQ(model.error(), "Editing is not available.");
    // The host sends no notice this time, so the save has to go by the host's present state and
    // not by what it last heard. The edits made before the refusal are still there and are stored
    // now.
    host.editable = true;
    model.save();
    EXPECT_EQ(closes, 4);
    EXPECT_EQ(host.open->edits.newFields->size(), 2u);
    EXPECT_FALSE(model.error());
}

} // namespace
} // namespace pelorin::test
