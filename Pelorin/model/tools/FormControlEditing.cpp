#include "Pelorin/model/tools/FormControlEditing.h"

#include "core/base/Text.h"

#include <algorithm>
#include <utility>

namespace pelorin::FormControlEditing {

namespace {

constexpr double tallChoiceHeight = 80;

bool isChoiceKind(std::string_view kind) {
    return kind == "dropdown" || kind == "list" || kind == "radio";
}

std::optional<std::string> presentWhenTyped(std::string text) {
    if (text.empty())
        return std::nullopt;
    return text;
}

} // namespace

std::string kindLabel(std::string_view kind) {
    for (const KindChoice& choice : kinds)
        if (choice.kind == kind)
            return std::string(choice.label);
    return std::string(kind);
}

void changeKind(NewFieldEdit& control, std::string_view kind) {
    control.kind = std::string(kind);
    control.value.reset();
    control.values.reset();
    control.multiSelect.reset();
    if (kind != "text") {
        control.multiline = false;
        control.formatHint.reset();
    }
    if (isChoiceKind(kind)) {
        if (!control.options)
            control.options = std::vector<std::string>{"First option", "Second option"};
        if ((kind == "list" || kind == "radio") && control.bounds.size() == 4)
            control.bounds[3] = control.bounds[1] + tallChoiceHeight;
    } else {
        control.options.reset();
    }
}

void setErrorHelp(NewFieldEdit& control, std::string text) {
    control.errorHelp = presentWhenTyped(std::move(text));
}

void setFormatHint(NewFieldEdit& control, std::string text) {
    control.formatHint = presentWhenTyped(std::move(text));
}

bool checked(const NewFieldEdit& control) {
    return control.value == "Yes";
}

void setChecked(NewFieldEdit& control, bool on) {
    control.value = on ? "Yes" : "Off";
}

std::string choicesText(const NewFieldEdit& control) {
    std::string text;
    if (!control.options)
        return text;
    for (std::size_t index = 0; index < control.options->size(); ++index) {
        if (index > 0)
            text += '\n';
        text += (*control.options)[index];
    }
    return text;
}

void setChoicesText(NewFieldEdit& control, std::string_view text) {
    std::vector<std::string> choices;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        choices.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    control.options = std::move(choices);
}

std::vector<std::string> pickableChoices(const NewFieldEdit& control) {
    std::vector<std::string> choices;
    if (control.options)
        std::ranges::copy_if(*control.options, std::back_inserter(choices),
                             [](const std::string& choice) { return !choice.empty(); });
    return choices;
}

bool multiSelect(const NewFieldEdit& control) {
    return control.multiSelect == true;
}

void setMultiSelect(NewFieldEdit& control, bool on) {
    control.multiSelect = on ? std::optional<bool>(true) : std::nullopt;
    control.values.reset();
    control.value.reset();
}

bool isSelected(const NewFieldEdit& control, std::string_view choice) {
    return control.values && std::ranges::find(*control.values, choice) != control.values->end();
}

void setSelected(NewFieldEdit& control, const std::string& choice, bool on) {
    std::vector<std::string> values = control.values.value_or(std::vector<std::string>());
    std::erase(values, choice);
    if (on)
        values.push_back(choice);
    control.values = values.empty() ? std::nullopt : std::optional(std::move(values));
}

std::string containerTitle(const StructureItem& container) {
    const std::vector<std::string_view> characters = Text::graphemes(container.id);
    const std::size_t first = characters.size() > 8 ? characters.size() - 8 : 0;
    std::string tail;
    for (std::size_t index = first; index < characters.size(); ++index)
        tail += characters[index];
    return container.role + " \u00b7 " + tail;
}

void setEdge(NewFieldEdit& control, std::size_t edge, double value) {
    if (control.bounds.size() == 4 && edge < 4)
        control.bounds[edge] = value;
}

} // namespace pelorin::FormControlEditing
