/*
 * Decides whether an agent's tool call may run and hands it to the method that carries it out. A
 * call passes checks in a fixed order (model present, access, content sharing, history room)
 * before it is recorded as the last call and dispatched. Tools that work without a project come
 * first, then those that need one, then the committing tools, which must also match the project's
 * revision. Refusals leave as a thrown AgentFailure. The status snapshot built here is also merged
 * into the result of a finished job.
 */
#include "Pelorin/model/agent/AgentController.h"
#include "core/model/PDFInspection.h"

#include "core/agent/AgentFailure.h"
#include "core/agent/AgentProtocol.h"
#include "core/evidence/ReviewGate.h"

#include <algorithm>
#include <array>

namespace pelorin {

namespace {

// The tools that answer while a document operation or a job runs.
constexpr std::array<std::string_view, 3> toolsWhileBusy{"pelorin_job", "pelorin_cancel",
                                                         "pelorin_review_checklist"};

// The tools that commit a change of the project, and so add a line of agent history.
constexpr std::array<std::string_view, 7> committingTools{
    "pelorin_apply_repairs", "pelorin_validate", "pelorin_recognize_text", "pelorin_undo",
    "pelorin_redo",          "pelorin_export",   "pelorin_add_observation"};

// A template over the list, because the two arrays differ in length and so in type. Names must
// match exactly.
bool listed(std::string_view tool, const auto& names) {
    return std::find(names.begin(), names.end(), tool) != names.end();
}

// Only a literal true counts as a request: a missing key, or a value that is not a boolean, reads
// as false.
bool contentRequested(const json::Value& arguments) {
    const auto found = arguments.find("include_content");
    return found != arguments.end() && found->is_boolean() && found->get<bool>();
}

std::string withoutProductPrefix(std::string tool) {
    constexpr std::string_view prefix = "pelorin_";
    // The search resumes at the index just erased, since the remaining text has moved up to it.
    // "pelorin_open_document" becomes "open_document".
    for (auto at = tool.find(prefix); at != std::string::npos; at = tool.find(prefix, at))
        tool.erase(at, prefix.size());
    return tool;
}

std::optional<AgentProjectRevision> revisionOf(const std::optional<LocalProject>& project) {
    if (!project)
        return std::nullopt;
    return AgentProjectRevision{project->id, project->revision};
}

} // namespace

// Most branches wrap a finished value in a ready future; the page preview returns its own future,
// which may still be pending when the caller gets it.
QFuture<json::Value> AgentController::perform(const std::string& tool, const json::Value& arguments,
                                              const std::string& client) {
    DocumentModel* model = editor_;
    if (model == nullptr)
        throw AgentFailure("app_starting", "Wait for the workspace to finish opening.");
    // Answered before the access check, so a client can learn that access is off instead of being
    // refused.
    if (tool == "pelorin_status")
        return readyFuture(status());
    // A running job counts as busy even when the model itself is idle.
    AgentProtocol::requireAccess(enabled_, model->busy() || activeJob_.has_value(),
                                 !listed(tool, toolsWhileBusy));
    const bool content = contentRequested(arguments);
    if (content && !allowContent_)
        throw AgentFailure("content_not_shared",
                           "Document content sharing is off. The user can enable it in Agent "
                           "controls. Do not try another tool to bypass this choice.");
    // A reference to the model's own project, not a copy: the checks below see its current state.
    const std::optional<LocalProject>& open = model->project();
    // Checked before any work starts, so a job does not run to its end only to find no room for
    // its history line. A project without an activity list passes.
    if (listed(tool, committingTools) && open && open->agentActivity &&
        open->agentActivity->size() >= DocumentModel::agentHistoryLimit)
        throw AgentFailure("history_limit",
                           "This project has reached its agent-history limit. Finish the review "
                           "manually or start a new project.");
    // Reached only after the checks above, so a call they refuse does not replace the last one
    // shown.
    setLastCall(client, withoutProductPrefix(tool));

    if (tool == "pelorin_job")
        return readyFuture(jobRecord(arguments));
    if (tool == "pelorin_cancel")
        return readyFuture(cancelJob(arguments));
    if (tool == "pelorin_list_documents")
        return readyFuture(listDocuments(content));
    // Placed before the project check because it must work with nothing open. It compares the
    // revision itself.
    if (tool == "pelorin_open_document")
        return readyFuture(openDocument(arguments, client));
    if (!open)
        throw AgentFailure("no_document",
                           "Open a PDF in the app or from an explicitly allowed input folder.");
    // The tools work on a copy taken now: what they change reaches the open project only through
    // a commit.
    LocalProject project = *open;
    if (tool == "pelorin_inspect")
        return readyFuture(inspect(arguments, project, content));
    if (tool == "pelorin_findings")
        return readyFuture(findings(project, content));
    if (tool == "pelorin_read_text")
        return readyFuture(readText(arguments, project));
    if (tool == "pelorin_preview_page")
        return previewPage(arguments, project);
    if (tool == "pelorin_review_checklist")
        return readyFuture(reviewChecklist(project));
    if (tool == "pelorin_navigate")
        return readyFuture(navigate(arguments, project));
    // Everything below may assume a committing tool, which the last return depends on.
    if (!listed(tool, committingTools))
        throw AgentFailure("unknown_tool", "This operation is not supported.");
    // Refuses a change that was planned against another project or an older revision.
    AgentProtocol::checkRevision(arguments, revisionOf(open));
    if (tool == "pelorin_validate")
        return readyFuture(validate(client));
    if (tool == "pelorin_recognize_text")
        return readyFuture(recognizeText(arguments, client));
    if (tool == "pelorin_apply_repairs")
        return readyFuture(applyRepairs(arguments, std::move(project), client));
    if (tool == "pelorin_undo")
        return readyFuture(undo(std::move(project), client));
    if (tool == "pelorin_redo")
        return readyFuture(redo(std::move(project), client));
    if (tool == "pelorin_add_observation")
        return readyFuture(addObservation(arguments, std::move(project), client));
    // Six of the seven committing tools have returned above, so this can only be the export. A
    // name added to that list without its own branch would end up here.
    return readyFuture(exportDocument(arguments, std::move(project), client));
}

// Each signal fires only when its own value changes: the same client calling inspect and then
// findings emits only the action signal.
void AgentController::setLastCall(const std::string& client, const std::string& action) {
    if (lastClient_ != client) {
        lastClient_ = client;
        emit lastClientChanged();
    }
    if (lastAction_ != action) {
        lastAction_ = action;
        emit lastActionChanged();
    }
}

json::Value AgentController::status() {
    json::Value snapshot = json::Value::object();
    snapshot["enabled"] = enabled_;
    snapshot["content_sharing"] = enabled_ && allowContent_;
    snapshot["input_folder_allowed"] = inputFolder_.has_value();
    snapshot["output_folder_allowed"] = outputFolder_.has_value();
    DocumentModel* model = editor_;
    // With access off, the reply stops at the four flags above and says nothing about the project.
    if (!enabled_ || model == nullptr)
        return snapshot;
    const std::optional<LocalProject>& project = model->project();
    snapshot["project_id"] = project ? project->id.text() : "none";
    snapshot["revision"] = project ? project->revision : std::uint64_t{0};
    snapshot["busy"] = model->busy() || activeJob_.has_value();
    snapshot["saved"] = model->saved();
    snapshot["job_id"] = activeJob_ ? json::Value(*activeJob_) : json::Value(nullptr);
    snapshot["page_count"] = project ? project->inspection->pageCount : std::int64_t{0};
    snapshot["repair_blocked"] = project && !project->inspection->repairBarriers.empty();
    snapshot["has_checked_output"] = project && project->candidate.has_value();
    // Without a project the reply carries the id "none", revision 0 and page count 0, and leaves
    // out the hash and evidence keys.
    if (!project)
        return snapshot;
    // The inspection is of the original's bytes, as opening and loading a project check.
    snapshot["source_sha256"] = project->inspection->sha256;
    if (const auto& evidence = project->evidence) {
        // Evidence without a machine result is reported as undecided, not as a pass or a failure.
        snapshot["machine_result"] = evidence->machine ? evidence->machine->status : "cannot-tell";
        snapshot["validation_execution"] = evidence->executionStatus;
        snapshot["output_sha256"] = evidence->outputSHA256;
        snapshot["human_items_outstanding"] = ReviewGate::of(*evidence).outstanding;
        snapshot["conformance_established"] = false;
    }
    return snapshot;
}

} // namespace pelorin
