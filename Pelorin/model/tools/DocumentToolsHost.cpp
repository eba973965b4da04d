#include "Pelorin/model/tools/DocumentToolsHost.h"

#include "Pelorin/model/document/DocumentModel.h"

#include <utility>

namespace pelorin {

const std::optional<LocalProject>& DocumentToolsHost::project() const {
    return model_.project();
}

const std::vector<ReadingTag>& DocumentToolsHost::readingTags() const {
    static const std::vector<ReadingTag> none;
    return model_.project() ? model_.readingOrder().tags : none;
}

bool DocumentToolsHost::canEdit() const {
    return model_.canEdit();
}

bool DocumentToolsHost::busy() const {
    return model_.busy();
}

bool DocumentToolsHost::agentControl() const {
    return model_.agentControlEnabled();
}

std::string DocumentToolsHost::stage() const {
    return model_.stage();
}

std::optional<std::string> DocumentToolsHost::notice() const {
    return model_.notice();
}

std::optional<std::string> DocumentToolsHost::error() const {
    return model_.error();
}

void DocumentToolsHost::clearError() {
    model_.setError(std::nullopt);
}

std::string DocumentToolsHost::takeToolsTab() {
    std::string tab = model_.toolsTab();
    model_.setToolsTab("Text");
    return tab;
}

std::optional<std::string> DocumentToolsHost::takeToolsLink() {
    return std::exchange(model_.toolsLink, std::nullopt);
}

void DocumentToolsHost::cancel() {
    model_.cancel();
}

void DocumentToolsHost::changeLabels(const std::string& kind, const std::string& id,
                                     const std::string& label) {
    model_.changeLabels(kind, id, label);
}

void DocumentToolsHost::changeButtonState(const std::string& id, const std::string& state) {
    model_.changeButtonState(id, state);
}

void DocumentToolsHost::correctTranscript(std::int64_t page, const std::string& text) {
    model_.correctTranscript(page, text);
}

void DocumentToolsHost::startRecognition(bool forceOCR) {
    model_.startRecognition(forceOCR);
}

void DocumentToolsHost::exportTranscript() {
    model_.exportTranscript();
}

void DocumentToolsHost::update(LocalProject project) {
    model_.update(std::move(project));
}

void DocumentToolsHost::showOriginalPage(std::int64_t page) {
    model_.setSelectedPage(page);
    model_.setShowCandidate(false);
}

void DocumentToolsHost::watch(QObject& receiver, std::function<void()> changed) {
    // `canEdit` follows the project (its repair barriers), the busy state and agent control.
    for (auto signal : {&DocumentModel::projectChanged, &DocumentModel::busyChanged,
                        &DocumentModel::stageChanged, &DocumentModel::noticeChanged,
                        &DocumentModel::errorChanged, &DocumentModel::agentControlEnabledChanged})
        QObject::connect(&model_, signal, &receiver, changed);
}

} // namespace pelorin
