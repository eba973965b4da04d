#include "core/model/NewFieldEdit.h"

#include "core/base/Distinct.h"
#include "core/base/Finite.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/model/PDFInspection.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace pelorin {
namespace {

using Names = std::set<std::string, std::less<>>;

const Names controlKinds{"text", "checkbox", "dropdown", "list", "radio"};
const Names choiceKinds{"dropdown", "list", "radio"};
const Names checkboxValues{"", "Off", "Yes"};
const Names containerRoles{"Document", "Part", "Sect", "Div"};

// What a control is checked against: the PDF's page count, the containers it may join and the
// top-level names of the PDF's existing field hierarchies.
struct Surroundings {
    std::int64_t pageCount = 0;
    Names containers;
    Names takenNames;
};

// The first piece of a fully qualified field name ("address" for "address.street"), skipping empty
// pieces; the empty text when there is none.
std::string topLevelName(std::string_view name) {
    const auto start = name.find_first_not_of('.');
    if (start == std::string_view::npos)
        return {};
    const std::string_view rest = name.substr(start);
    return std::string(rest.substr(0, rest.find('.')));
}

// A failure sentence that names the control: "Total": choose a page ...
[[noreturn]] void failNamed(const NewFieldEdit& control, std::string_view rest) {
    throw LocalError("\"" + control.name + "\"" + std::string(rest));
}

// Option texts compare by canonical equivalence, as the viewer's choice and the typed value may
// be stored in different normalization forms.
bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::ranges::any_of(
        list, [&text](const std::string& each) { return Text::canonicallyEqual(each, text); });
}

bool hasLineFeed(std::string_view text) {
    return text.find('\n') != std::string_view::npos;
}

// A control or format character other than the line feed, which multi-line text may hold.
bool hasControlCharacter(std::string text) {
    std::erase(text, '\n'); // a line feed byte is never part of a longer UTF-8 sequence
    return Text::containsControlOrFormat(text);
}

double width(const NewFieldEdit& control) {
    return control.bounds[2] - control.bounds[0];
}

double height(const NewFieldEdit& control) {
    return control.bounds[3] - control.bounds[1];
}

bool hasUsableBounds(const NewFieldEdit& control) {
    return control.bounds.size() == 4 && allFinite(control.bounds) && width(control) >= 12 &&
           height(control) >= 12;
}

void checkNameAndKind(const NewFieldEdit& control, const Surroundings& around) {
    if (!Text::isFieldName(control.name)) {
        failNamed(control, ": a field name starts with a letter and uses only letters, numbers and "
                           "underscores, up to 80 characters.");
    }
    if (around.takenNames.contains(control.name))
        failNamed(control, ": this PDF already has a field with that name. Choose another.");
    if (Text::trim(control.label).empty() || Text::graphemeCount(control.label) > 2000) {
        failNamed(control,
                  ": enter an accessible label of up to 2,000 characters. Screen readers announce "
                  "it.");
    }
    if (!controlKinds.contains(control.kind) || (control.multiline && control.kind != "text")) {
        failNamed(control, ": choose a supported control type. Only text fields can have multiple "
                           "lines.");
    }
}

void checkPlacement(const NewFieldEdit& control, const Surroundings& around) {
    if (control.page < 1 || control.page > around.pageCount) {
        failNamed(control, ": choose a page from 1 to " + std::to_string(around.pageCount) + ".");
    }
    if (!around.containers.contains(control.parent)) {
        failNamed(control, ": choose a reading-order container. Tag the document first if none is "
                           "listed.");
    }
    if (!hasUsableBounds(control))
        failNamed(control, ": make the control at least 12 points wide and 12 points high.");
}

bool isUsableOption(const std::string& option) {
    return !Text::trim(option).empty() && Text::graphemeCount(option) <= 200 &&
           !hasLineFeed(option);
}

void checkOptionTexts(const std::vector<std::string>& options, const std::string& value) {
    if (Text::graphemeCount(value) > 4000 || options.size() > 100 ||
        !allCanonicallyDistinct(options) || !std::ranges::all_of(options, isUsableOption)) {
        throw LocalError("Use distinct, nonempty choices of at most 200 characters and an initial "
                         "value of at most 4,000 characters.");
    }
}

void checkChoiceControl(const NewFieldEdit& control, const std::vector<std::string>& options,
                        const std::string& value) {
    const bool radio = control.kind == "radio";
    if (options.size() < 2 || (radio && options.size() > 20)) {
        failNamed(control, ": a choice control needs at least two options, and a radio group at "
                           "most 20.");
    }
    if (!value.empty() && !contains(options, value))
        failNamed(control, ": the initial choice must be one of its options.");
    const std::size_t needed = 20 * options.size(); // points of height per radio button
    if (radio && height(control) < static_cast<double>(needed)) {
        failNamed(control, ": make this radio group at least " + std::to_string(needed) +
                               " points high, 20 for each option.");
    }
    if (control.kind == "list" && height(control) < 40)
        failNamed(control, ": make this list at least 40 points high.");
}

void checkOptions(const NewFieldEdit& control) {
    const std::vector<std::string> options = control.options.value_or(std::vector<std::string>{});
    const std::string value = control.value.value_or("");
    checkOptionTexts(options, value);
    if (choiceKinds.contains(control.kind)) {
        checkChoiceControl(control, options, value);
    } else if (!options.empty() ||
               (control.kind == "checkbox" && !checkboxValues.contains(value))) {
        throw LocalError(
            "Only choice controls have options. A checkbox starts checked or unchecked.");
    }
}

void checkControlCharacters(const NewFieldEdit& control) {
    const std::string value = control.value.value_or("");
    const bool text = control.kind == "text";
    if (std::ranges::any_of(control.options.value_or(std::vector<std::string>{}),
                            hasControlCharacter) ||
        (text && hasControlCharacter(value)) ||
        (text && !control.multiline && hasLineFeed(value))) {
        throw LocalError("Form text cannot contain control characters. Enable multiple lines for a "
                         "value containing line breaks.");
    }
}

void checkSelections(const NewFieldEdit& control) {
    const std::vector<std::string> values = control.values.value_or(std::vector<std::string>{});
    const std::vector<std::string> options = control.options.value_or(std::vector<std::string>{});
    const bool sound =
        (control.multiSelect == true ? control.kind == "list" && control.value.value_or("").empty()
                                     : values.empty()) &&
        allCanonicallyDistinct(values) &&
        std::ranges::all_of(values, [&](const std::string& v) { return contains(options, v); });
    if (!sound) {
        throw LocalError("Multiple selection is for choice lists, with distinct initial selections "
                         "from their options.");
    }
}

void checkHints(const NewFieldEdit& control) {
    const std::string hint = control.formatHint.value_or("");
    const std::string help = control.errorHelp.value_or("");
    if ((!hint.empty() && control.kind != "text") || Text::graphemeCount(hint) > 200 ||
        Text::graphemeCount(help) > 500 || hasLineFeed(hint) || hasLineFeed(help)) {
        throw LocalError("Format hints are for text fields, in one line of at most 200 characters. "
                         "Error help is one line of at most 500.");
    }
}

Surroundings surroundings(const PDFInspection& inspection,
                          const std::optional<std::vector<StructureItem>>& structure) {
    Surroundings around;
    around.pageCount = inspection.pageCount;
    for (const auto& item : NewFieldEdit::parents(inspection, structure))
        around.containers.insert(item.id);
    for (const auto& field : inspection.forms)
        around.takenNames.insert(topLevelName(field.name));
    return around;
}

} // namespace

std::vector<StructureItem>
NewFieldEdit::parents(const PDFInspection& inspection,
                      const std::optional<std::vector<StructureItem>>& structure) {
    std::vector<StructureItem> containers;
    const auto keep = [&](StructureItem item) {
        if (containerRoles.contains(item.role))
            containers.push_back(std::move(item));
    };
    if (structure) {
        std::ranges::for_each(*structure, keep);
    } else {
        for (const auto& node : inspection.nodes)
            keep(StructureItem::make(node.id, node.role, node.parent, {}));
    }
    return containers;
}

void NewFieldEdit::validate(const std::vector<NewFieldEdit>& controls,
                            const PDFInspection& inspection,
                            const std::optional<std::vector<StructureItem>>& structure) {
    if (controls.size() > 100 || !allDistinct(controls, &NewFieldEdit::id) ||
        !allDistinct(controls, &NewFieldEdit::name)) {
        throw LocalError("Use unique field names and no more than 100 new controls per draft.");
    }
    const Surroundings around = surroundings(inspection, structure);
    for (const auto& control : controls) {
        checkNameAndKind(control, around);
        checkPlacement(control, around);
        checkOptions(control);
        checkControlCharacters(control);
        checkSelections(control);
        checkHints(control);
    }
}

std::string NewFieldEdit::accessibleDescription() const {
    std::string spoken = Text::trim(label);
    const std::string hint = Text::trim(formatHint.value_or(""));
    const std::string help = Text::trim(errorHelp.value_or(""));
    std::vector<std::string> extras;
    if (required && Text::lowercased(spoken).find("required") == std::string::npos)
        extras.emplace_back("Required.");
    if (multiSelect == true)
        extras.emplace_back("Multiple selections allowed.");
    if (!hint.empty())
        extras.push_back(
            "Format: " + (hint.ends_with('.') ? hint.substr(0, hint.size() - 1) : hint) + ".");
    if (!help.empty())
        extras.push_back("If this entry is not accepted: " + help);
    // ".", ":", "?" and "!" are single bytes that never end a longer UTF-8 sequence.
    if (!extras.empty() && !spoken.empty() &&
        std::string_view(".:?!").find(spoken.back()) == std::string_view::npos)
        spoken += '.';
    std::string description = spoken;
    for (const auto& sentence : extras) {
        if (!description.empty())
            description += ' ';
        description += sentence;
    }
    return description;
}

} // namespace pelorin
