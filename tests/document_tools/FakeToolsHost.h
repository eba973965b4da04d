#pragma once

#include "Pelorin/model/tools/ToolsHost.h"
#include "core/structure/ReadingOrder.h"
#include "tests/support/HostWatchers.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::test {

// The open document as the document tools sheet sees it, in plain fields. It records every call
// the sheet makes, in order, as one line each ("labels forms a Name", "text 2 Hello", ...), and
// changes nothing itself except where a test wires `onUpdate`.
class FakeToolsHost final : public ToolsHost {
public:
    std::optional<LocalProject> open;
    bool editable = true;
    bool working = false;
    bool agent = false;
    std::string stageText;
    std::optional<std::string> noticeText;
    std::optional<std::string> errorText;
    std::string toolsTab = "Text";
    std::optional<std::string> toolsLink;
    std::vector<std::string> calls;
    std::optional<std::int64_t> shownPage;

    const std::optional<LocalProject>& project() const override { return open; }
    const std::vector<ReadingTag>& readingTags() const override {
        tags =
            open ? ReadingOrder::tags(*open->inspection, open->edits) : std::vector<ReadingTag>();
        return tags;
    }
    bool canEdit() const override { return editable && !working && !agent && open.has_value(); }
    bool busy() const override { return working; }
    bool agentControl() const override { return agent; }
    std::string stage() const override { return stageText; }
    std::optional<std::string> notice() const override { return noticeText; }
    std::optional<std::string> error() const override { return errorText; }
    void clearError() override { errorText.reset(); }
    std::string takeToolsTab() override { return std::exchange(toolsTab, "Text"); }
    std::optional<std::string> takeToolsLink() override {
        return std::exchange(toolsLink, std::nullopt);
    }
    void cancel() override { calls.push_back("cancel"); }
    void changeLabels(const std::string& kind, const std::string& id,
                      const std::string& label) override {
        calls.push_back("labels " + kind + " " + id + " " + label);
    }
    void changeButtonState(const std::string& id, const std::string& state) override {
        calls.push_back("state " + id + " " + state);
    }
    void correctTranscript(std::int64_t page, const std::string& text) override {
        calls.push_back("text " + std::to_string(page) + " " + text);
    }
    void startRecognition(bool forceOCR) override {
        calls.push_back(forceOCR ? "recognise all" : "recognise");
    }
    void exportTranscript() override { calls.push_back("export"); }
    void update(LocalProject project) override {
        calls.push_back("update");
        open = std::move(project);
    }
    void showOriginalPage(std::int64_t page) override { shownPage = page; }
    void watch(QObject& receiver, std::function<void()> changed) override {
        watchers.add(receiver, std::move(changed));
    }

    // Tells the watchers that something they read changed.
    void notify() { watchers.notify(); }

private:
    HostWatchers watchers;
    mutable std::vector<ReadingTag> tags;
};

} // namespace pelorin::test
