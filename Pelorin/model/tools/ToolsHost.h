#pragma once

#include "core/project/LocalProject.h"
#include "core/structure/ReadingTag.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace pelorin {

// What the document tools sheet needs of the open document: the project and the model's state
// lines, the request that opened the sheet at a tab or link, and the operations that validate,
// record and save each repair. The document model is the host of the running application
// (through `DocumentToolsHost`); tests use a recording double.
class ToolsHost {
public:
    virtual ~ToolsHost() = default;

    virtual const std::optional<LocalProject>& project() const = 0;
    // The open project's elements in reading order with its draft applied (ReadingOrder::tags);
    // empty without a project.
    virtual const std::vector<ReadingTag>& readingTags() const = 0;
    virtual bool canEdit() const = 0;
    virtual bool busy() const = 0;
    virtual bool agentControl() const = 0;
    virtual std::string stage() const = 0;
    virtual std::optional<std::string> notice() const = 0;
    virtual std::optional<std::string> error() const = 0;
    virtual void clearError() = 0;

    // The tab key the sheet was asked to open at; the request is reset to "Text".
    virtual std::string takeToolsTab() = 0;
    // The link the sheet was asked to select, if any; the request is cleared.
    virtual std::optional<std::string> takeToolsLink() = 0;

    virtual void cancel() = 0;
    virtual void changeLabels(const std::string& kind, const std::string& id,
                              const std::string& label) = 0;
    virtual void changeButtonState(const std::string& id, const std::string& state) = 0;
    virtual void correctTranscript(std::int64_t page, const std::string& text) = 0;
    virtual void startRecognition(bool forceOCR) = 0;
    virtual void exportTranscript() = 0;
    // Publishes and saves a changed project.
    virtual void update(LocalProject project) = 0;
    // Asks the main window to show this page of the original PDF (not the checked output).
    virtual void showOriginalPage(std::int64_t page) = 0;

    // Calls `changed` whenever anything above may have changed, until `receiver` is destroyed.
    virtual void watch(QObject& receiver, std::function<void()> changed) = 0;

protected:
    ToolsHost() = default;
    ToolsHost(const ToolsHost&) = default;
    ToolsHost& operator=(const ToolsHost&) = default;
};

} // namespace pelorin
