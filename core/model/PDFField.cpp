#include "core/model/PDFField.h"

namespace pelorin {

PDFField PDFField::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"),
            reader.required<std::string>("name"),
            reader.required<std::string>("kind"),
            reader.required<std::string>("label"),
            reader.required<bool>("editable"),
            reader.optional<std::vector<std::string>>("button_states"),
            reader.optional<std::string>("selected_state"),
            reader.optional<std::string>("state_issue")};
}

json::OrderedValue PDFField::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("kind", kind)
        .add("label", label)
        .add("editable", editable)
        .add("button_states", buttonStates)
        .add("selected_state", selectedState)
        .add("state_issue", stateIssue)
        .take();
}

} // namespace pelorin
