// The tools that change the draft or run a document operation: repairs, undo and redo as jobs
// that commit a project prepared now, validation and recognition as jobs of the document model.

#include "Pelorin/model/agent/AgentController.h"

#include "Pelorin/model/agent/AgentArguments.h"
#include "core/agent/AgentDocument.h"
#include "core/agent/AgentFailure.h"

namespace pelorin {

namespace {

// The work of a job whose prepared project is all it commits.
QFuture<json::Value> nothingBeforeTheCommit() {
    return readyFuture(json::Value::object());
}

// Steps the prepared project back (undo) or forward (redo) and commits it as a job.
json::Value historyStep(AgentController& controller, DocumentModel* model, LocalProject project,
                        const std::string& client, bool back) {
    if ((back ? project.undo : project.redo).empty())
        throw AgentFailure("no_history", "There is no repair to undo or redo.");
    if (back)
        project.undoChange(model->clock());
    else
        project.redoChange(model->clock());
    const std::string tool = back ? "pelorin_undo" : "pelorin_redo";
    return controller.begin(tool, client, std::move(project), nothingBeforeTheCommit);
}

} // namespace

json::Value AgentController::applyRepairs(const json::Value& arguments, LocalProject project,
                                          const std::string& client) {
    DocumentModel* model = editor_;
    PDFEdits draft = AgentDocument::patch(arguments.at("edits"), project);
    project.change(std::move(draft), model->clock());
    return begin("pelorin_apply_repairs", client, std::move(project), nothingBeforeTheCommit);
}

json::Value AgentController::undo(LocalProject project, const std::string& client) {
    return historyStep(*this, editor_, std::move(project), client, true);
}

json::Value AgentController::redo(LocalProject project, const std::string& client) {
    return historyStep(*this, editor_, std::move(project), client, false);
}

json::Value AgentController::validate(const std::string& client) {
    DocumentModel* model = editor_;
    return beginCallback("pelorin_validate", client, [model](DocumentModel::Completion completion) {
        model->startValidation(std::move(completion));
    });
}

json::Value AgentController::recognizeText(const json::Value& arguments,
                                           const std::string& client) {
    DocumentModel* model = editor_;
    const bool force = AgentArguments::boolean(arguments, "force_ocr").value_or(false);
    return beginCallback("pelorin_recognize_text", client,
                         [model, force](DocumentModel::Completion completion) {
                             model->startRecognition(force, std::move(completion));
                         });
}

} // namespace pelorin
