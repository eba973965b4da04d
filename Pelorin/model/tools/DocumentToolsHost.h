#pragma once

#include "Pelorin/model/tools/ToolsHost.h"

namespace pelorin {

class DocumentModel;

// The open document model as the host of the document tools sheet. Holds the model by reference:
// the model must outlive it.
class DocumentToolsHost final : public ToolsHost {
public:
    explicit DocumentToolsHost(DocumentModel& model) : model_(model) {}

    const std::optional<LocalProject>& project() const override;
    const std::vector<ReadingTag>& readingTags() const override;
    bool canEdit() const override;
    bool busy() const override;
    bool agentControl() const override;
    std::string stage() const override;
    std::optional<std::string> notice() const override;
    std::optional<std::string> error() const override;
    void clearError() override;
    std::string takeToolsTab() override;
    std::optional<std::string> takeToolsLink() override;
    void cancel() override;
    void changeLabels(const std::string& kind, const std::string& id,
                      const std::string& label) override;
    void changeButtonState(const std::string& id, const std::string& state) override;
    void correctTranscript(std::int64_t page, const std::string& text) override;
    void startRecognition(bool forceOCR) override;
    void exportTranscript() override;
    void update(LocalProject project) override;
    void showOriginalPage(std::int64_t page) override;
    void watch(QObject& receiver, std::function<void()> changed) override;

private:
    DocumentModel& model_;
};

} // namespace pelorin
