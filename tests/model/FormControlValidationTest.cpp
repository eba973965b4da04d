/*
 * Checks the rules for new form fields and for state changes of existing buttons, against a small
 * inspection built in memory. The helpers make controls that pass validation; a test then changes
 * one property and compares the sentence of the failure with the expected one, or with "no
 * failure". Further tests cover values right at the limits, the rules on the list as a whole, the
 * choice of containers and the spoken description. Each check builds its own inspection or uses an
 * unchanged one, so the tests do not depend on each other.
 */
#include "core/model/ButtonStateEdit.h"
#include "core/model/NewFieldEdit.h"

#include "core/model/PDFInspection.h"

#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelorin {
namespace {

PDFNode tag(const std::string& id, const std::string& role, std::optional<std::string> parent) {
    PDFNode node;
    node.id = id;
    node.role = role;
    // Only "Chapter" has an effective role that differs from its own. That lets a test show that a
    // tag mapped to a section is still no valid container.
    node.effectiveRole = role == "Chapter" ? "Sect" : role;
    node.parent = std::move(parent);
    return node;
}

PDFField field(const std::string& id, const std::string& name) {
    PDFField result;
    result.id = id;
    result.name = name;
    result.kind = "Btn";
    result.editable = true;
    // These are the states the button tests may choose from; the comparison is sensitive to case,
    // so "yes" is not one of them.
    result.buttonStates = std::vector<std::string>{"Off", "Yes"};
    return result;
}

// A three-page tagged form: a document with a section, a custom "Chapter" role mapped to a
// section, and the field hierarchy address.street beside a checkbox.
PDFInspection form() {
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.pageCount = 3;
    inspection.nodes = {tag("D", "Document", std::nullopt), tag("S", "Sect", "D"),
                        tag("C", "Chapter", "D"), tag("P", "P", "S")};
    inspection.forms = {field("f1", "address.street"), field("f2", "agree")};
    return inspection;
}

// The result passes validation as it stands for text and checkbox kinds: page 1 exists, S is a
// section, and the bounds are 100 by 30 points. Choice kinds need options as well, which the
// helpers below add.
NewFieldEdit control(std::string name, std::string kind) {
    return NewFieldEdit::create(std::move(name), "Total amount", std::move(kind), 1,
                                {10, 10, 110, 40}, "S", false, false);
}

// The height is a parameter because a radio group needs 20 points for each option: 3 options need
// 60 and 20 need 400.
NewFieldEdit radio(std::size_t options, double height) {
    NewFieldEdit edit = control("Size", "radio");
    edit.options = std::vector<std::string>{};
    for (std::size_t index = 0; index < options; ++index)
        edit.options->push_back("Option " + std::to_string(index));
    edit.bounds = {0, 0, 100, height};
    return edit;
}

NewFieldEdit dropdown() {
    NewFieldEdit edit = control("Country", "dropdown");
    edit.options = std::vector<std::string>{"France", "Germany"};
    return edit;
}

NewFieldEdit list() {
    NewFieldEdit edit = control("Colours", "list");
    edit.options = std::vector<std::string>{"Red", "Green", "Blue"};
    // A list must be at least 40 points high, so the 30 points from control() would not pass.
    edit.bounds = {0, 0, 100, 40};
    return edit;
}

// The default inspection is built anew for each call, so no test can affect another through it.
// Without a structure plan, containers come from the PDF's own tags.
std::string failure(const std::vector<NewFieldEdit>& controls,
                    const PDFInspection& inspection = form(),
                    const std::optional<std::vector<StructureItem>>& structure = std::nullopt) {
    return test::sentenceOf([&] { NewFieldEdit::validate(controls, inspection, structure); });
}

// This sentence and the four after it do not name the control, unlike those in the table that
// begin with the quoted field name.
const std::string options = "Use distinct, nonempty choices of at most 200 characters and an "
                            "initial value of at most 4,000 characters.";
const std::string onlyChoices =
    "Only choice controls have options. A checkbox starts checked or unchecked.";
const std::string controlCharacters = "Form text cannot contain control characters. Enable "
                                      "multiple lines for a value containing line breaks.";
const std::string selection = "Multiple selection is for choice lists, with distinct initial "
                              "selections from their options.";
const std::string hints = "Format hints are for text fields, in one line of at most 200 "
                          "characters. Error help is one line of at most 500.";

TEST(NewFieldEditValidation, SoundControlsOfEveryKindPass) {
    NewFieldEdit text = control("Notes", "text");
    text.multiline = true;
    // A line feed is accepted here because multiline is on; the same character in a one-line value
    // is refused.
    text.value = "first line\nsecond line";
    text.formatHint = "DD/MM/YYYY";
    text.errorHelp = "Use digits.";
    NewFieldEdit checkbox = control("Agree_2", "checkbox");
    checkbox.value = "Yes";
    NewFieldEdit chosen = dropdown();
    chosen.value = "Germany";
    NewFieldEdit selections = list();
    selections.multiSelect = true;
    // Initial selections need not follow the order of the options: Blue comes last in the list but
    // first here.
    selections.values = std::vector<std::string>{"Blue", "Red"};
    EXPECT_EQ(failure({}), "no failure");
    EXPECT_EQ(failure({text, checkbox, chosen, radio(3, 60), selections}), "no failure");
}

TEST(NewFieldEditValidation, EachSingleFaultGivesItsSentence) {
    using Mutation = std::function<void(NewFieldEdit&)>;
    // Each row holds a sound control, one change and the sentence that change must produce. Where
    // a change could break two rules, the base leaves room: the radio group with 20 options is 420
    // points high, so adding a 21st breaks the count and not the height.
    const struct {
        const char* name;
        NewFieldEdit base;
        Mutation mutate;
        std::string sentence;
    } cases[] = {
        {"name starts with a digit", control("Total", "text"), [](auto& c) { c.name = "1st"; },
         "\"1st\": a field name starts with a letter and uses only letters, numbers and "
         "underscores, up to 80 characters."},
        {"name of 81 characters", control("Total", "text"),
         [](auto& c) { c.name = std::string(81, 'a'); },
         "\"" + std::string(81, 'a') +
             "\": a field name starts with a letter and uses only letters, numbers and "
             "underscores, up to 80 characters."},
        {"top-level name of an existing hierarchy", control("Total", "text"),
         [](auto& c) { c.name = "address"; },
         "\"address\": this PDF already has a field with that name. Choose another."},
        {"label of spaces", control("Total", "text"), [](auto& c) { c.label = " \n\t "; },
         "\"Total\": enter an accessible label of up to 2,000 characters. Screen readers "
         "announce it."},
        {"label of 2001 characters", control("Total", "text"),
         [](auto& c) { c.label = std::string(2001, 'l'); },
         "\"Total\": enter an accessible label of up to 2,000 characters. Screen readers "
         "announce it."},
        {"unknown kind", control("Total", "text"), [](auto& c) { c.kind = "Text"; },
         "\"Total\": choose a supported control type. Only text fields can have multiple "
         "lines."},
        {"multi-line checkbox", control("Total", "checkbox"), [](auto& c) { c.multiline = true; },
         "\"Total\": choose a supported control type. Only text fields can have multiple "
         "lines."},
        {"page past the end", control("Total", "text"), [](auto& c) { c.page = 4; },
         "\"Total\": choose a page from 1 to 3."},
        {"page 0", control("Total", "text"), [](auto& c) { c.page = 0; },
         "\"Total\": choose a page from 1 to 3."},
        {"paragraph as container", control("Total", "text"), [](auto& c) { c.parent = "P"; },
         "\"Total\": choose a reading-order container. Tag the document first if none is "
         "listed."},
        {"custom role mapped to a section", control("Total", "text"),
         [](auto& c) { c.parent = "C"; },
         "\"Total\": choose a reading-order container. Tag the document first if none is "
         "listed."},
        {"three bounds", control("Total", "text"),
         [](auto& c) {
             // A missing edge is reported with the sentence about size, not with one of its own.
             c.bounds = {0, 0, 20};
         },
         "\"Total\": make the control at least 12 points wide and 12 points high."},
        {"infinite edge", control("Total", "text"),
         [](auto& c) { c.bounds[2] = std::numeric_limits<double>::infinity(); },
         "\"Total\": make the control at least 12 points wide and 12 points high."},
        {"11.9 points wide", control("Total", "text"),
         [](auto& c) {
             // The height is exactly 12, so only the width falls short.
             c.bounds = {0, 0, 11.9, 12};
         },
         "\"Total\": make the control at least 12 points wide and 12 points high."},
        {"corners swapped", control("Total", "text"),
         [](auto& c) {
             // The edges are not reordered: the width comes out as 0 - 40 = -40, which is below
             // 12.
             c.bounds = {40, 40, 0, 0};
         },
         "\"Total\": make the control at least 12 points wide and 12 points high."},
        {"value of 4001 characters", control("Total", "text"),
         [](auto& c) { c.value = std::string(4001, 'v'); }, options},
        {"option with a line feed", list(), [](auto& c) { (*c.options)[0] = "Re\nd"; }, options},
        {"blank option", list(), [](auto& c) { (*c.options)[0] = " "; }, options},
        {"repeated option", list(), [](auto& c) { (*c.options)[0] = "Blue"; }, options},
        {"repeated option in another normalization form", list(),
         [](auto& c) {
             *c.options = {"Caf\xC3\xA9", "Cafe\xCC\x81", "Blue"};
         },
         options},
        {"option of 201 characters", list(),
         [](auto& c) { (*c.options)[0] = std::string(201, 'o'); }, options},
        {"one option", list(), [](auto& c) { c.options->resize(1); },
         "\"Colours\": a choice control needs at least two options, and a radio group at most "
         "20."},
        {"radio with 21 options", radio(20, 420), [](auto& c) { c.options->push_back("Last"); },
         "\"Size\": a choice control needs at least two options, and a radio group at most 20."},
        {"initial choice not offered", list(), [](auto& c) { c.value = "Pink"; },
         "\"Colours\": the initial choice must be one of its options."},
        {"radio one point short", radio(3, 60), [](auto& c) { c.bounds[3] = 59; },
         "\"Size\": make this radio group at least 60 points high, 20 for each option."},
        {"list one point short", list(), [](auto& c) { c.bounds[3] = 39; },
         "\"Colours\": make this list at least 40 points high."},
        {"text with options", control("Total", "text"),
         [](auto& c) {
             // The two options are distinct and not empty, so the kind of control is the only
             // thing wrong.
             c.options = std::vector<std::string>{"a", "b"};
         },
         onlyChoices},
        {"checkbox value On", control("Agree", "checkbox"), [](auto& c) { c.value = "On"; },
         onlyChoices},
        {"line feed in a one-line value", control("Total", "text"),
         [](auto& c) { c.value = "a\nb"; }, controlCharacters},
        {"carriage return in a multi-line value", control("Total", "text"),
         [](auto& c) {
             // Multiple lines are switched on so that the line feed is allowed and the carriage
             // return alone causes the refusal.
             c.multiline = true;
             c.value = "a\r\nb";
         },
         controlCharacters},
        {"zero-width joiner in a value", control("Total", "text"),
         [](auto& c) { c.value = "a\u200Db"; }, controlCharacters},
        {"tab in an option", list(), [](auto& c) { (*c.options)[0] = "Re\td"; }, controlCharacters},
        {"multiple selection on a dropdown", dropdown(), [](auto& c) { c.multiSelect = true; },
         selection},
        {"multiple selection with a value", list(),
         [](auto& c) {
             // With multiple selection the initial choices belong in values, so a single value is
             // refused even though Red is one of the options.
             c.multiSelect = true;
             c.value = "Red";
         },
         selection},
        {"selections without multiple selection", list(),
         [](auto& c) { c.values = std::vector<std::string>{"Red"}; }, selection},
        {"selection not offered", list(),
         [](auto& c) {
             // Multiple selection is on, so the refusal comes from Pink not being among the
             // options.
             c.multiSelect = true;
             c.values = std::vector<std::string>{"Pink"};
         },
         selection},
        {"selection repeated", list(),
         [](auto& c) {
             // Red is offered, so only its repetition is at fault.
             c.multiSelect = true;
             c.values = std::vector<std::string>{"Red", "Red"};
         },
         selection},
        {"selection repeated in another normalization form", list(),
         [](auto& c) {
             *c.options = {"Caf\xC3\xA9", "Tea"};
             // Both spellings match the one accented option, so they count as the same choice made
             // twice. Tea stays in the list to keep the minimum of two options.
             c.multiSelect = true;
             c.values = std::vector<std::string>{"Caf\xC3\xA9", "Cafe\xCC\x81"};
         },
         selection},
        {"format hint on a checkbox", control("Agree", "checkbox"),
         [](auto& c) { c.formatHint = "x"; }, hints},
        {"format hint of 201 characters", control("Total", "text"),
         [](auto& c) { c.formatHint = std::string(201, 'h'); }, hints},
        {"error help of 501 characters", control("Total", "text"),
         [](auto& c) { c.errorHelp = std::string(501, 'h'); }, hints},
        {"error help on two lines", control("Total", "text"), [](auto& c) { c.errorHelp = "a\nb"; },
         hints},
    };
    for (const auto& c : cases) {
        // Works on a copy, as the table is constant and the sound version is needed first.
        NewFieldEdit edit = c.base;
        // Proves that the control passes before the change; otherwise an unrelated fault in the
        // base could produce the expected sentence.
        EXPECT_EQ(failure({edit}), "no failure") << c.name << " (baseline)";
        c.mutate(edit);
        EXPECT_EQ(failure({edit}), c.sentence) << c.name;
    }
}

TEST(NewFieldEditValidation, BoundariesThatPass) {
    // "street" is the lower level of the existing address.street: not a top-level name.
    NewFieldEdit street = control("street", "text");
    street.label = std::string(2000, 'l');
    // One letter and 79 underscores make 80 characters, the longest name allowed.
    NewFieldEdit longest = control("a" + std::string(79, '_'), "text");
    NewFieldEdit checkbox = control("Agree", "checkbox");
    checkbox.value = "Off";
    NewFieldEdit smallest = control("Small", "text");
    // The edges give 17 - 5 = 12 points each way, the smallest size that passes.
    smallest.bounds = {5, 5, 17, 17};
    // The last page of the three-page form is still in range.
    smallest.page = 3;
    // Twenty options at 20 points each need exactly 400 points, so this group sits at both its
    // limits.
    EXPECT_EQ(failure({street, longest, checkbox, smallest, radio(20, 400)}), "no failure");
}

// A value typed with a combining accent names the option written with the precomposed letter.
TEST(NewFieldEditValidation, ValuesNameOptionsByCanonicalEquivalence) {
    // The option is precomposed and the value decomposed here; the list below has them the other
    // way round, so the match must hold in both directions.
    NewFieldEdit chosen = dropdown();
    chosen.options = std::vector<std::string>{"Caf\xC3\xA9", "Tea"};
    chosen.value = "Cafe\xCC\x81";
    NewFieldEdit selections = list();
    selections.options = std::vector<std::string>{"Cafe\xCC\x81", "Tea"};
    selections.multiSelect = true;
    selections.values = std::vector<std::string>{"Tea", "Caf\xC3\xA9"};
    EXPECT_EQ(failure({chosen, selections}), "no failure");
}

TEST(NewFieldEditValidation, ListRulesComeFirst) {
    const std::string sentence =
        "Use unique field names and no more than 100 new controls per draft.";
    std::vector<NewFieldEdit> controls;
    // The numbered names keep the fields distinct, so the list reaches the limit of 100 without
    // breaking the rule on names.
    for (int index = 0; index < 100; ++index)
        controls.push_back(control("Field" + std::to_string(index), "text"));
    EXPECT_EQ(failure(controls), "no failure");
    // The 101st control is unsound in every way, but the count is checked first.
    controls.push_back(control("1", "?"));
    EXPECT_EQ(failure(controls), sentence);

    NewFieldEdit twin = control("Total", "text");
    NewFieldEdit sameId = control("Other", "text");
    // The names differ, so the shared id alone makes the list invalid. The last check turns this
    // around, with equal names on separately created controls.
    sameId.id = twin.id;
    EXPECT_EQ(failure({twin, sameId}), sentence);
    EXPECT_EQ(failure({twin, control("Total", "text")}), sentence);
}

TEST(NewFieldEditValidation, ContainersComeFromThePlanWhenThereIsOne) {
    // With no tags and no plan there is no container at all, so the parent S that control() sets
    // cannot be found.
    PDFInspection untagged = form();
    untagged.nodes.clear();
    EXPECT_EQ(failure({control("Total", "text")}, untagged),
              "\"Total\": choose a reading-order container. Tag the document first if none is "
              "listed.");

    // S appears here as a paragraph, although form() tags it as a section. This makes it visible
    // which of the two sources decides.
    const std::vector<StructureItem> plan = {
        StructureItem::make("NEW", "Div", std::nullopt, {}),
        StructureItem::make("S", "P", "NEW", {}),
        StructureItem::make("PART", "Part", "NEW", {}),
    };
    std::vector<std::string> ids;
    for (const auto& item : NewFieldEdit::parents(untagged, plan))
        ids.push_back(item.id);
    // Containers keep the order of the plan, and S is left out because of its role there.
    EXPECT_EQ(ids, (std::vector<std::string>{"NEW", "PART"}));
    NewFieldEdit inDiv = control("Total", "text");
    inDiv.parent = "NEW";
    EXPECT_EQ(failure({inDiv}, untagged, plan), "no failure");
    // The plan replaces the PDF's tags: the section "S" is a paragraph there.
    EXPECT_NE(failure({control("Total", "text")}, form(), plan), "no failure");

    ids.clear();
    for (const auto& item : NewFieldEdit::parents(form(), std::nullopt)) {
        ids.push_back(item.id);
        // The role reported is the tag's own. C is not listed, since its own role is Chapter, even
        // though its effective role is Sect.
        EXPECT_EQ(item.role, item.id == "D" ? "Document" : "Sect");
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"D", "S"}));
    EXPECT_EQ(NewFieldEdit::parents(form(), std::nullopt)[1].parent, "D");
}

// The description is put together in a fixed order: trimmed label, required, multiple selection,
// format hint, error help. Parts that are absent or empty add nothing, and a false
// multiple-selection flag adds nothing either.
TEST(NewFieldEditValidation, AccessibleDescription) {
    const auto describe = [](std::string label, bool required, std::optional<bool> multiSelect,
                             std::optional<std::string> hint, std::optional<std::string> help) {
        NewFieldEdit edit = control("F", "text");
        edit.label = std::move(label);
        edit.required = required;
        edit.multiSelect = multiSelect;
        edit.formatHint = std::move(hint);
        edit.errorHelp = std::move(help);
        return edit.accessibleDescription();
    };
    EXPECT_EQ(describe("  Name \n", false, std::nullopt, std::nullopt, std::nullopt), "Name");
    EXPECT_EQ(describe("Name", true, std::nullopt, std::nullopt, std::nullopt), "Name. Required.");
    // The label already says it is required, in any case of letters, so the word is not added
    // again.
    EXPECT_EQ(describe("Email (REQUIRED)", true, std::nullopt, std::nullopt, std::nullopt),
              "Email (REQUIRED)");
    // A label ending in a colon or question mark gets no full stop before the next part. The hint
    // is trimmed, and its own full stop is not doubled.
    EXPECT_EQ(describe("Date:", false, std::nullopt, " DD/MM/YYYY. ", std::nullopt),
              "Date: Format: DD/MM/YYYY.");
    // The empty hint leaves no "Format:" behind, and the help is trimmed and ends without an added
    // full stop.
    EXPECT_EQ(describe("Pick colours?", true, true, "", " Choose at least one "),
              "Pick colours? Required. Multiple selections allowed. If this entry is not "
              "accepted: Choose at least one");
    EXPECT_EQ(describe("Amount", false, false, "0.00..", std::nullopt), "Amount. Format: 0.00..");
}

TEST(ButtonStateEditValidation, EditableButtonFieldsOnceEachWithTheirOwnStates) {
    const std::string once = "Choose each existing button field once.";
    const std::string state = "Choose a state supported by the existing checkbox or radio group.";
    // Starts from the two usable fields f1 and f2, then adds one that is not editable and one
    // without any states. Apart from that, both match the usable ones.
    PDFInspection pdf = form();
    pdf.forms.push_back(field("locked", "locked"));
    pdf.forms.back().editable = false;
    pdf.forms.push_back(field("plain", "plain"));
    pdf.forms.back().buttonStates.reset();
    const struct {
        const char* name;
        std::vector<ButtonStateEdit> edits;
        std::string sentence;
    } cases[] = {
        {"empty list", {}, "no failure"},
        {"two fields", {{"f1", "Yes"}, {"f2", "Off"}}, "no failure"},
        {"one field twice", {{"f1", "Yes"}, {"f1", "Yes"}}, once},
        {"unknown field", {{"f9", "Yes"}}, state},
        {"field not editable", {{"locked", "Yes"}}, state},
        {"field without states", {{"plain", "Yes"}}, state},
        {"state in another case", {{"f1", "yes"}}, state},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::sentenceOf([&] { ButtonStateEdit::validate(c.edits, pdf); }), c.sentence)
            << c.name;
    }
    // None of these 1001 ids exists in the form, so each edit would also fail on its field.
    // Getting the other sentence shows that the length of the list is checked first.
    std::vector<ButtonStateEdit> many(1001, ButtonStateEdit{"f1", "Yes"});
    // Distinct ids rule out repetition as the reason for the refusal.
    for (std::size_t index = 0; index < many.size(); ++index)
        many[index].id = "b" + std::to_string(index);
    EXPECT_EQ(test::sentenceOf([&] { ButtonStateEdit::validate(many, pdf); }), once);
}

} // namespace
} // namespace pelorin
