// Placeholders of the document, reading, repair, review and export tools and of the client
// configuration export, until their own sources replace this file: each refuses as an operation
// this build does not support.

#include "Pelorin/model/AgentController.h"

#include "core/agent/AgentFailure.h"

namespace pelorin {

namespace {

// Throws and never returns; [[noreturn]] is what lets the functions below that declare a result
// end without a return statement.
[[noreturn]] void unsupportedTool() {
    throw AgentFailure("unknown_tool", "This operation is not supported.");
}

} // namespace

json::Value AgentController::listDocuments(bool) {
    unsupportedTool();
}

json::Value AgentController::openDocument(const json::Value&, const std::string&) {
    unsupportedTool();
}

json::Value AgentController::inspect(const json::Value&, const LocalProject&, bool) {
    unsupportedTool();
}

json::Value AgentController::findings(const LocalProject&, bool) {
    unsupportedTool();
}

json::Value AgentController::readText(const json::Value&, const LocalProject&) {
    unsupportedTool();
}

// The refusal leaves the call as a thrown exception, not as a failed future, so a caller that only
// watches the returned QFuture would miss it.
QFuture<json::Value> AgentController::previewPage(const json::Value&, const LocalProject&) {
    unsupportedTool();
}

// The project comes in by value, and that copy is discarded when the throw unwinds; no project
// state is touched here, and the same holds for the other tools taking a LocalProject.
json::Value AgentController::applyRepairs(const json::Value&, LocalProject, const std::string&) {
    unsupportedTool();
}

json::Value AgentController::undo(LocalProject, const std::string&) {
    unsupportedTool();
}

json::Value AgentController::redo(LocalProject, const std::string&) {
    unsupportedTool();
}

json::Value AgentController::validate(const std::string&) {
    unsupportedTool();
}

json::Value AgentController::recognizeText(const json::Value&, const std::string&) {
    unsupportedTool();
}

json::Value AgentController::reviewChecklist(const LocalProject&) const {
    unsupportedTool();
}

json::Value AgentController::navigate(const json::Value&, const LocalProject&) {
    unsupportedTool();
}

json::Value AgentController::addObservation(const json::Value&, LocalProject, const std::string&) {
    unsupportedTool();
}

json::Value AgentController::exportDocument(const json::Value&, LocalProject, const std::string&) {
    unsupportedTool();
}

// Unlike the tools above, this one does not throw: it returns normally and leaves the refusal as a
// message, so a caller gets no failure to catch.
void AgentController::exportConfiguration(bool) {
    setMessage("This operation is not supported.");
}

} // namespace pelorin
