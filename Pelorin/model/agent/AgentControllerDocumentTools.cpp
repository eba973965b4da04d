// The tools through which an agent reaches files: listing the PDFs of the input folder under
// opaque identifiers, and opening one of them by identifier as the open project.

#include "Pelorin/model/agent/AgentController.h"

#include "Pelorin/model/agent/AgentArguments.h"
#include "Pelorin/model/agent/AgentFolderFiles.h"
#include "core/agent/AgentFailure.h"
#include "core/agent/AgentProtocol.h"

namespace pelorin {

namespace {

// The most files one listing names.
constexpr std::size_t listedFileLimit = 500;

[[noreturn]] void fileNotAllowed() {
    throw AgentFailure("file_not_allowed",
                       "Choose an input folder in the app and use a file ID from list_documents.");
}

} // namespace

json::Value AgentController::listDocuments(bool content) {
    if (!inputFolder_)
        throw AgentFailure("input_folder_required", "Choose an input folder in Agent controls, or "
                                                    "work on the PDF already open in the app.");
    const AgentFolderListing listing =
        AgentFolderFiles::real().listPdfs(inputFolder_->descriptor->get(), listedFileLimit);
    // A file listed again keeps its identifier.
    std::map<std::string, std::string> earlier;
    for (const auto& [id, name] : files_)
        earlier.emplace(name, id);
    std::map<std::string, std::string> listed;
    json::Value documents = json::Value::array();
    for (const std::string& name : listing.names) {
        const auto found = earlier.find(name);
        const std::string id = found != earlier.end() ? found->second : Uuid::random().text();
        listed.emplace(id, name);
        json::Value document{{"file_id", id}};
        if (content)
            document["name"] = name;
        documents.push_back(std::move(document));
    }
    files_ = std::move(listed);
    return {{"documents", std::move(documents)},
            {"truncated", listing.truncated},
            {"content_included", content}};
}

json::Value AgentController::openDocument(const json::Value& arguments, const std::string& client) {
    DocumentModel* model = editor_;
    const std::optional<LocalProject>& open = model->project();
    AgentProtocol::checkRevision(
        arguments,
        open ? std::optional(AgentProjectRevision{open->id, open->revision}) : std::nullopt);
    const auto found = files_.find(AgentArguments::text(arguments, "file_id").value_or(""));
    if (found == files_.end() || !inputFolder_)
        fileNotAllowed();
    // Opened relative to the folder the user granted, so the file lies directly in it; a link
    // or anything but a regular file is refused on the opened descriptor.
    const std::string name = found->second;
    auto file = std::make_shared<const FileDescriptor>(
        AgentFolderFiles::real().openPdf(inputFolder_->descriptor->get(), name));
    // The work starts at once, while the gate's model is at hand.
    return beginCallback("pelorin_open_document", client,
                         [model, file, name](DocumentModel::Completion completion) {
                             model->startOpen(file, name, std::move(completion));
                         });
}

} // namespace pelorin
