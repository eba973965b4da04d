// The tools between the agent and the human reviewer: the review checklist, observations on the
// exact checked output, navigation of the window, and the export into the output folder.

#include "Pelorin/model/agent/AgentController.h"
#include "core/model/PDFInspection.h"

#include "Pelorin/model/agent/AgentArguments.h"
#include "Pelorin/model/agent/AgentExportFiles.h"
#include "Pelorin/model/agent/AgentFolderFiles.h"
#include "core/agent/AgentFailure.h"
#include "core/agent/AgentObservations.h"
#include "core/agent/AgentReadings.h"
#include "core/base/Hashing.h"

#include <algorithm>

namespace pelorin {

namespace {

// The most agent observations one evidence record holds.
constexpr std::size_t observationLimit = 500;

// The project holds a checked output whose hash, as worked out off the GUI thread, is the one its
// evidence was made for. While the hash is still being worked out, the output is not yet known to
// be exact.
bool holdsExactOutput(const DocumentModel& model, const LocalProject& project) {
    return project.candidate && project.evidence &&
           model.knownOutputSHA256(*project.candidate) == project.evidence->outputSHA256;
}

} // namespace

json::Value AgentController::reviewChecklist(const LocalProject& project) const {
    return AgentReadings::reviewChecklist(project);
}

json::Value AgentController::navigate(const json::Value& arguments, const LocalProject& project) {
    DocumentModel* model = editor_;
    // Each setting shows at once; a later refusal leaves the earlier ones in place.
    if (const auto page = AgentArguments::integer(arguments, "page")) {
        if (*page < 1 || *page > project.inspection->pageCount)
            throw AgentFailure("page_unavailable", "The page is outside this document.");
        model->setSelectedPage(*page);
    }
    if (const auto node = AgentArguments::text(arguments, "node_id")) {
        const auto& nodes = project.inspection->nodes;
        if (std::ranges::find(nodes, *node, &PDFNode::id) == nodes.end())
            throw AgentFailure("unknown_element", "The tag is not in this document.");
        model->setSelectedNode(*node);
    }
    if (const auto panel = AgentArguments::text(arguments, "panel"))
        model->setSidebarSection(*panel);
    if (const auto checked = AgentArguments::boolean(arguments, "checked_output")) {
        if (*checked && !project.candidate)
            throw AgentFailure("no_checked_output", "Validate the draft first.");
        model->setShowCandidate(*checked);
    }
    return {{"shown", true}};
}

json::Value AgentController::addObservation(const json::Value& arguments, LocalProject project,
                                            const std::string& client) {
    DocumentModel* model = editor_;
    if (!holdsExactOutput(*model, project))
        throw AgentFailure("validate_first", "Observations require an exact validated output.");
    ValidationEvidence& evidence = *project.evidence;
    auto observations = evidence.agentObservations.value_or(std::vector<AgentObservation>());
    if (observations.size() >= observationLimit)
        throw AgentFailure("observation_limit",
                           "This report has reached its agent-observation limit.");
    observations.push_back(AgentObservations::create(
        client, AgentArguments::text(arguments, "criterion_id").value_or(""), evidence.outputSHA256,
        AgentArguments::text(arguments, "notes").value_or(""), model->clock()));
    evidence.agentObservations = std::move(observations);
    return begin("pelorin_add_observation", client, std::move(project), [] {
        return readyFuture(json::Value{{"human_review_changed", false}});
    });
}

json::Value AgentController::exportDocument(const json::Value&, LocalProject project,
                                            const std::string& client) {
    DocumentModel* model = editor_;
    if (!outputFolder_ || !holdsExactOutput(*model, project))
        throw AgentFailure("export_unavailable",
                           "Validate the PDF and choose an output folder in Agent controls first.");
    // The folder as granted now; a folder chosen later is not where this export goes.
    const std::shared_ptr<const FileDescriptor> folder = outputFolder_->descriptor;
    Executor& worker = services_.worker;
    const SharedBytes output = *project.candidate;
    const ValidationEvidence evidence = *project.evidence;
    // Encoding, writing, reading back and hashing stay off the GUI thread; the commit that
    // follows is checked again, since the person may take over while the files are written.
    return begin("pelorin_export", client, std::move(project), [folder, &worker, output, evidence] {
        return detached(worker, [folder, output, evidence] {
            const auto files =
                AgentExportFiles::make("Pelorin-" + Uuid::random().text(), output, evidence);
            return json::Value{
                {"files", AgentExportFiles::write(AgentFolderFiles::real(), folder->get(), files)},
                {"output_sha256", sha256(output.view())},
                {"human_review_required", true}};
        });
    });
}

} // namespace pelorin
