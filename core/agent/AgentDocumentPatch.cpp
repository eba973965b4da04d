#include "core/agent/AgentDocument.h"
#include "core/model/PDFInspection.h"

#include "core/agent/AgentFailure.h"
#include "core/agent/AgentProtocol.h"
#include "core/agent/AgentRepairRules.h"
#include "core/agent/AgentSchema.h"
#include "core/agent/AgentTools.h"
#include "core/model/SemanticRepair.h"
#include "core/project/LocalProject.h"

#include <array>
#include <set>
#include <string_view>

namespace pelorin {
namespace {

// The draft lists whose elements an agent edits one by one, named by their "id".
constexpr std::array<std::string_view, 5> mergedKeys = {"nodes", "orders", "forms", "links",
                                                        "button_states"};

bool isMergedKey(std::string_view key) {
    return std::ranges::find(mergedKeys, key) != mergedKeys.end();
}

// The ids of a merged list's elements, refused when one is missing or repeats: one batch states
// each element's new properties once.
void requireDistinctIDs(const json::Value& elements) {
    std::set<std::string> ids;
    for (const json::Value& element : elements) {
        const auto id = element.is_object() ? element.find("id") : element.end();
        if (!element.is_object() || id == element.end() || !id->is_string() ||
            !ids.insert(id->get<std::string>()).second)
            throw AgentFailure("invalid_arguments",
                               "Each edited object may appear only once in a repair batch.");
    }
}

// Updates the draft's entry with the same id key by key, or appends the element as a new entry.
void mergeElements(json::Value& entries, const json::Value& elements) {
    if (!entries.is_array())
        entries = json::Value::array();
    for (const json::Value& element : elements) {
        const auto entry = std::ranges::find_if(entries, [&](const json::Value& candidate) {
            return candidate.is_object() && candidate.value("id", json::Value()) == element["id"];
        });
        if (entry == entries.end()) {
            entries.push_back(element);
            continue;
        }
        for (const auto& [key, value] : element.items())
            (*entry)[key] = value;
    }
}

// The draft as a JSON object with the agent's keys merged onto it.
json::Value merged(const json::Value& edits, const PDFEdits& draft) {
    json::Value object = AgentProtocol::object(draft);
    for (const auto& [key, value] : edits.items()) {
        if (isMergedKey(key) && value.is_array()) {
            requireDistinctIDs(value);
            mergeElements(object[key], value);
        } else {
            object[key] = value;
        }
    }
    return object;
}

// The checks the workspaces run on the same lists.
void validateWithWorkspaceRules(const PDFEdits& draft, const PDFInspection& inspection) {
    SemanticRepair::validate(draft.roleMap, draft.unicodeMaps, inspection);
    if (draft.colors)
        ColorEdit::validate(*draft.colors, inspection);
    if (draft.newFields)
        NewFieldEdit::validate(*draft.newFields, inspection, draft.structure);
    if (draft.buttonStates)
        ButtonStateEdit::validate(*draft.buttonStates, inspection);
}

} // namespace

PDFEdits AgentDocument::patch(const json::Value& edits, const LocalProject& project) {
    const PDFInspection& inspection = *project.inspection;
    if (!inspection.repairBarriers.empty())
        throw AgentFailure("repair_blocked", "This PDF has a repair barrier. Inspect it in the "
                                             "app; its original remains intact.");
    // The application checks the edits again with the same schema the helper used.
    AgentSchema::validate(
        edits, AgentTools::named("pelorin_apply_repairs")->schema.at("properties").at("edits"));
    // Every later rule runs over the whole new draft, so entries kept from the current draft are
    // checked again against the inspection.
    PDFEdits draft = json::decode<PDFEdits>(merged(edits, project.edits));
    validateWithWorkspaceRules(draft, inspection);
    AgentRepairRules::check(draft, inspection);
    return draft;
}

} // namespace pelorin
