#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// One new form control to create. New controls are appended to their container in the order of
// the draft's list; existing fields and their values stay as they are.
struct NewFieldEdit {
    std::string id;    // unique within the draft; an upper-case UUID when made by `create`
    std::string name;  // field name written into the PDF
    std::string label; // accessible label announced by screen readers
    // "text", "checkbox", "dropdown", "list" or "radio"; the last three are the choice kinds.
    std::string kind;
    std::int64_t page = 0;      // physical page, counted from 1
    std::vector<double> bounds; // left, bottom, right, top in PDF points
    std::string parent;         // id of the reading-order container the control's tag joins
    bool required = false;
    bool multiline = false;
    std::optional<std::vector<std::string>> options; // choices of a choice kind, in display order
    // Initial text, initial choice, or initial checkbox state ("Yes" checked; "Off" or empty not).
    std::optional<std::string> value;
    std::optional<bool> multiSelect;                // a list that allows several selections
    std::optional<std::vector<std::string>> values; // initial selections of such a list
    std::optional<std::string> formatHint;          // described to the person, not enforced
    std::optional<std::string> errorHelp;           // described to the person, not enforced

    // A new control with a fresh random id and every optional field absent. Nothing is checked
    // or trimmed.
    static NewFieldEdit create(std::string name, std::string label, std::string kind,
                               std::int64_t page, std::vector<double> bounds, std::string parent,
                               bool required, bool multiline);

    static NewFieldEdit fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // Ids, the field name and the kind compare exactly, other texts by canonical equivalence.
    bool operator==(const NewFieldEdit& other) const;
};

} // namespace pelorin
