#pragma once

#include "core/model/NewFieldEdit.h"
#include "core/model/StructureItem.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// How the control editor turns a person's edits into a drafted form control. Each function writes
// straight into the control and checks nothing: every limit is enforced when the whole list is
// saved (`NewFieldEdit::validate`), so a half-typed control is never refused mid-edit.
namespace FormControlEditing {

// One entry of the "Control" picker: the value stored in `kind` and the name shown.
struct KindChoice {
    std::string_view kind;
    std::string_view label;
};
inline constexpr std::array<KindChoice, 5> kinds{{{"text", "Text field"},
                                                  {"checkbox", "Checkbox"},
                                                  {"dropdown", "Dropdown"},
                                                  {"list", "Choice list"},
                                                  {"radio", "Radio group"}}};

// The display name of a control kind; an unknown kind is shown as it stands.
std::string kindLabel(std::string_view kind);

// A control made into another kind: initial values and selections go; only text fields keep
// multiple lines and a format hint; choice kinds keep their choices or get two placeholders, and a
// choice list or radio group is made 80 points high (top = bottom + 80); text fields and
// checkboxes lose their choices. Name, label, required state, error help, page, container and
// the left, bottom and right edges stay.
void changeKind(NewFieldEdit& control, std::string_view kind);

// Error help and format hint as typed; an empty text removes them.
void setErrorHelp(NewFieldEdit& control, std::string text);
void setFormatHint(NewFieldEdit& control, std::string text);

// A checkbox's initial state: checked exactly when `value` is "Yes"; setting stores "Yes" or
// "Off".
bool checked(const NewFieldEdit& control);
void setChecked(NewFieldEdit& control, bool on);

// The choices as the editor shows them, one per line, and a typed text split back at every line
// feed with nothing trimmed or dropped (a final line feed gives a final empty choice).
std::string choicesText(const NewFieldEdit& control);
void setChoicesText(NewFieldEdit& control, std::string_view text);
// The choices a person can pick as initial choice or selection: the non-empty ones, in order.
std::vector<std::string> pickableChoices(const NewFieldEdit& control);

// Whether a choice list allows several selections; switching it either way clears the initial
// choice and selections, and off leaves `multiSelect` absent rather than false.
bool multiSelect(const NewFieldEdit& control);
void setMultiSelect(NewFieldEdit& control, bool on);

// One initial selection of a multiple-selection list: on moves the choice to the end of
// `values`, off removes it; an empty list of selections is absent.
bool isSelected(const NewFieldEdit& control, std::string_view choice);
void setSelected(NewFieldEdit& control, const std::string& choice, bool on);

// A reading-order container as the editor lists it: its role, " · " and the last eight
// characters of its id (the whole id when shorter).
std::string containerTitle(const StructureItem& container);

// Sets one edge of the rectangle (0 left, 1 bottom, 2 right, 3 top) as given, without rounding
// or clamping; nothing for a rectangle that does not hold four numbers.
void setEdge(NewFieldEdit& control, std::size_t edge, double value);

} // namespace FormControlEditing

} // namespace pelorin
