#pragma once

#include "core/json/Json.h"
#include "core/model/StructureItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

struct PDFInspection;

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

    // A new control with a fresh random id and every optional field absent. Bounds that are not
    // finite numbers are refused (LocalError), as a project file cannot hold them; nothing else is
    // checked or trimmed.
    static NewFieldEdit create(std::string name, std::string label, std::string kind,
                               std::int64_t page, std::vector<double> bounds, std::string parent,
                               bool required, bool multiline);

    // The elements a new control may be attached to in reading order: the containers ("Document",
    // "Part", "Sect", "Div") of the structure plan when there is one, else of the PDF's tags.
    static std::vector<StructureItem>
    parents(const PDFInspection& inspection,
            const std::optional<std::vector<StructureItem>>& structure);

    // Checks the draft's whole list of new controls against the PDF and the structure plan: at
    // most 100 controls with unique ids and names, each with a new field name, an accessible
    // label, a page, a container, a usable size and options, values and hints that fit its kind.
    // Throws LocalError at the first failure; an empty list is always valid.
    static void validate(const std::vector<NewFieldEdit>& controls, const PDFInspection& inspection,
                         const std::optional<std::vector<StructureItem>>& structure);

    // What a screen reader should say for this control: the label, then whether it is required,
    // allows several selections, expects a format and what to do when an entry is refused.
    std::string accessibleDescription() const;

    static NewFieldEdit fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // Ids, the field name and the kind compare exactly, other texts by canonical equivalence.
    bool operator==(const NewFieldEdit& other) const;
};

} // namespace pelorin
