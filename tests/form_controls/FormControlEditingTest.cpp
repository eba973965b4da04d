// The control editor's translations of a person's edits: the kind change rules, the choices and
// selections, the checkbox state, the optional texts and the container titles.

#include "Pelorin/model/tools/FormControlEditing.h"

#include "core/base/LocalError.h"
#include "core/model/PDFInspection.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using namespace FormControlEditing;
using Texts = std::vector<std::string>;

// Starts most tests from one valid text control, changes it with the FormControlEditing functions
// and compares the fields that result. control() supplies that starting point, so a test states
// only what differs from it. refusal() sends an edited control through NewFieldEdit::validate and
// returns the outcome as a string, which shows states that editing stores but saving turns down.
// The tests share no state, but within a test the calls build on one another, so their order
// matters.
StructureItem container(std::string id, std::string role) {
    StructureItem item;
    item.id = std::move(id);
    item.role = std::move(role);
    return item;
}

// The rectangle runs left, bottom, right, top, so this one is 210 points wide and 24 high. "D" is
// the id of the container that refusal() supplies, and the first flag makes the control required.
NewFieldEdit control(std::string kind = "text") {
    return NewFieldEdit::create("field_1", "Name", std::move(kind), 1, {60, 140, 270, 164}, "D",
                                true, false);
}

TEST(FormControlEditing, KindChangesKeepAControlConsistent) {
    NewFieldEdit edited = control();
    edited.errorHelp = "Use letters";
    // A text control has no choices, so the change supplies two. The bottom edge stays at 140 and
    // the top moves from 164 to 140 + 80 = 220.
    changeKind(edited, "radio");
    EXPECT_EQ(edited.options, (Texts{"First option", "Second option"}));
    EXPECT_EQ(edited.bounds, (std::vector<double>{60, 140, 270, 220})) << "80 points high";
    // Going back removes the choices altogether, so the optional is absent instead of holding an
    // empty list. The height is not undone.
    changeKind(edited, "text");
    EXPECT_FALSE(edited.options);
    EXPECT_EQ(edited.bounds, (std::vector<double>{60, 140, 270, 220})) << "the height stays";
    EXPECT_EQ(edited.name, "field_1");
    EXPECT_EQ(edited.label, "Name");
    EXPECT_TRUE(edited.required);
    EXPECT_EQ(edited.errorHelp, "Use letters");

    NewFieldEdit list = control("list");
    list.options = Texts{"Red", "Blue"};
    // This rectangle is 120 points high, so a rule that set 80 here would show up as a changed top
    // edge.
    list.bounds = {10, 20, 200, 140};
    list.value = "Red";
    list.multiSelect = true;
    list.values = Texts{"Blue"};
    // Both kinds offer choices, so the options survive. What was selected does not, neither the
    // single value nor the list of values.
    changeKind(list, "dropdown");
    EXPECT_EQ(list.options, (Texts{"Red", "Blue"}));
    EXPECT_EQ(list.bounds, (std::vector<double>{10, 20, 200, 140})) << "a dropdown keeps its size";
    EXPECT_FALSE(list.value);
    EXPECT_FALSE(list.values);
    EXPECT_FALSE(list.multiSelect) << "no multiple-selection toggle for a dropdown";

    NewFieldEdit text = control();
    text.multiline = true;
    text.formatHint = "YYYY-MM-DD";
    text.value = "today";
    changeKind(text, "checkbox");
    EXPECT_FALSE(text.multiline);
    EXPECT_FALSE(text.formatHint);
    EXPECT_FALSE(text.value);
    // The change back must bring nothing with it: the hint and the multiline flag were dropped at
    // the change to a checkbox, not set aside.
    changeKind(text, "text");
    EXPECT_FALSE(text.multiline) << "cleared state is not restored";
    EXPECT_FALSE(text.formatHint);

    NewFieldEdit tall = control("dropdown");
    tall.options = Texts{"A", "B"};
    // The dropdown starts 24 points high, and the list again ends at 140 + 80 = 220.
    changeKind(tall, "list");
    EXPECT_EQ(tall.bounds[3], 220) << "whatever the height was";
    NewFieldEdit odd = control();
    // With two numbers there is no top edge to move, so the radio rule has to check the length
    // before it writes to index 3.
    odd.bounds = {1, 2};
    changeKind(odd, "radio");
    EXPECT_EQ(odd.bounds, (std::vector<double>{1, 2})) << "a broken rectangle is left alone";
}

TEST(FormControlEditing, ChoicesSplitAtEveryLineFeedAndPickersSkipEmptyOnes) {
    struct Case {
        const char* typed;
        Texts choices;
        Texts pickable;
    };
    // Each line feed ends one choice and starts another, so "Red\nBlue\n" has two line feeds and
    // three choices, the last one empty. Spaces around a choice are kept, and a text without line
    // feeds is one choice, even when it is empty.
    const Case cases[] = {
        {"Red\nBlue\n", {"Red", "Blue", ""}, {"Red", "Blue"}},
        {"", {""}, {}},
        {" Red \n\nBlue", {" Red ", "", "Blue"}, {" Red ", "Blue"}},
    };
    for (const Case& each : cases) {
        NewFieldEdit edited = control("dropdown");
        setChoicesText(edited, each.typed);
        EXPECT_EQ(edited.options, each.choices) << each.typed;
        EXPECT_EQ(pickableChoices(edited), each.pickable) << each.typed;
        // Joining the choices must give back the typed text exactly, including a final line feed.
        // Otherwise the text would change while a person is still typing.
        EXPECT_EQ(choicesText(edited), each.typed) << "shown as typed";
    }
    // A control without options also reads as an empty text, the same as one whose only choice is
    // empty.
    NewFieldEdit none = control();
    EXPECT_EQ(choicesText(none), "");
}

// The sentence with which saving refuses `edited` as the only control of a one-page document.
std::string refusal(const NewFieldEdit& edited) {
    // The control sits on page 1, so the inspection has to report one page for it to lie on.
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.pageCount = 1;
    try {
        NewFieldEdit::validate({edited}, inspection,
                               std::vector<StructureItem>{container("D", "Document")});
    } catch (const LocalError& failure) {
        // Only a LocalError counts as a refusal. An exception of another type leaves this function
        // and fails the test.
        return failure.what();
    }
    return "accepted";
}

TEST(FormControlEditing, AFinalEmptyChoiceOrAStaleInitialChoiceIsRefusedOnlyWhenSaved) {
    NewFieldEdit edited = control("dropdown");
    setChoicesText(edited, "Red\nBlue");
    EXPECT_EQ(refusal(edited), "accepted");
    // The final line feed leaves a third, empty choice. Editing stores it as it is, and only
    // validation turns it down.
    setChoicesText(edited, "Red\nBlue\n");
    EXPECT_EQ(refusal(edited), "Use distinct, nonempty choices of at most 200 characters and an "
                               "initial value of at most 4,000 characters.");
    setChoicesText(edited, "Red\nBlue");
    edited.value = "Red";
    // The choices become "Rot" and "Blue" while the initial choice still says "Red". Nothing links
    // the two until saving compares them.
    setChoicesText(edited, "Rot\nBlue");
    EXPECT_EQ(edited.value, "Red") << "renaming a choice leaves the initial choice as it was";
    EXPECT_EQ(refusal(edited), "\"field_1\": the initial choice must be one of its options.");

    NewFieldEdit box = control("checkbox");
    EXPECT_EQ(refusal(box), "accepted") << "no state";
    for (const bool on : {true, false}) {
        // Both states store a value, so the message can dereference it in either round.
        setChecked(box, on);
        EXPECT_EQ(refusal(box), "accepted") << *box.value;
    }
}

TEST(FormControlEditing, MultipleSelectionsAndInitialSelections) {
    NewFieldEdit list = control("list");
    list.options = Texts{"Blue", "Red", "Green"};
    list.value = "Red";
    setMultiSelect(list, true);
    EXPECT_EQ(list.multiSelect, true);
    EXPECT_FALSE(list.value) << "on clears the initial choice";

    // Selections keep the order in which they were made, not that of the options. Blue and Red are
    // added, Blue is removed, then Blue is added again at the end, which gives Red, Blue although
    // the options list Blue first.
    setSelected(list, "Blue", true);
    setSelected(list, "Red", true);
    setSelected(list, "Blue", false);
    setSelected(list, "Blue", true);
    EXPECT_EQ(list.values, (Texts{"Red", "Blue"}));
    EXPECT_TRUE(isSelected(list, "Blue"));
    EXPECT_FALSE(isSelected(list, "Green"));
    setSelected(list, "Red", false);
    // Removing the last selection has to reset the optional. An empty list left behind would make
    // the control differ from one that never had selections.
    setSelected(list, "Blue", false);
    EXPECT_FALSE(list.values) << "no selections is absent, not empty";

    // Selects something first, so that switching off has a selection to clear.
    setSelected(list, "Green", true);
    setMultiSelect(list, false);
    EXPECT_FALSE(list.multiSelect) << "off is absent, not false";
    EXPECT_FALSE(list.values);
    // The reader turns the absent flag into a plain false.
    EXPECT_FALSE(multiSelect(list));
}

TEST(FormControlEditing, CheckboxStateAndOptionalTexts) {
    NewFieldEdit box = control("checkbox");
    EXPECT_FALSE(box.value) << "an untouched checkbox has no state";
    EXPECT_FALSE(checked(box));
    setChecked(box, true);
    EXPECT_EQ(box.value, "Yes");
    EXPECT_TRUE(checked(box));
    // Unticking stores "Off" and does not return to the absent value of an untouched checkbox,
    // although checked() reads that absent value as false too.
    setChecked(box, false);
    EXPECT_EQ(box.value, "Off");

    NewFieldEdit text = control();
    setErrorHelp(text, "Use digits");
    setFormatHint(text, "YYYY-MM-DD");
    EXPECT_EQ(text.errorHelp, "Use digits");
    EXPECT_EQ(text.formatHint, "YYYY-MM-DD");
    setErrorHelp(text, "");
    setFormatHint(text, "");
    EXPECT_FALSE(text.errorHelp);
    EXPECT_FALSE(text.formatHint);
    setFormatHint(text, " ");
    EXPECT_EQ(text.formatHint, " ") << "only an empty text removes it";
}

TEST(FormControlEditing, PreviewReadsTheAnnouncedSentence) {
    NewFieldEdit date = control();
    date.label = "Date of birth";
    setFormatHint(date, "YYYY-MM-DD");
    // The sentence joins the label, the required state that control() sets and the format hint,
    // each closed by a full stop.
    EXPECT_EQ(date.accessibleDescription(), "Date of birth. Required. Format: YYYY-MM-DD.");
    NewFieldEdit named = control();
    // The label already says that the control is required, so the sentence adds no second
    // "Required."
    named.label = "Name (required)";
    EXPECT_EQ(named.accessibleDescription(), "Name (required)");
}

TEST(FormControlEditing, NamesKindsContainersAndEdges) {
    EXPECT_EQ(kindLabel("list"), "Choice list");
    EXPECT_EQ(kindLabel("radio"), "Radio group");
    // A kind without a label of its own comes back unchanged.
    EXPECT_EQ(kindLabel("signature"), "signature");

    // The title shows the last eight characters of the id, here "456-7890". The shorter id "1 0"
    // appears whole.
    EXPECT_EQ(containerTitle(container("ABCDEF12-3456-7890", "Sect")), "Sect \u00b7 456-7890");
    EXPECT_EQ(containerTitle(container("1 0", "Document")), "Document \u00b7 1 0");

    NewFieldEdit edited = control();
    setEdge(edited, 0, 61.3749);
    // A top of -5 lies below the bottom of 140 and is stored all the same.
    setEdge(edited, 3, -5);
    EXPECT_EQ(edited.bounds, (std::vector<double>{61.3749, 140, 270, -5})) << "never clamped";
    setEdge(edited, 4, 1);
    // Index 0 exists here, yet it is not written: a rectangle of one number is left alone.
    edited.bounds = {1};
    setEdge(edited, 0, 9);
    EXPECT_EQ(edited.bounds, std::vector<double>{1});
}

} // namespace
} // namespace pelorin
