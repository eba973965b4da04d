#pragma once

// Doubles of the agent controller's services: secrets in memory, folders judged by a set the test
// fills, panels that keep their answer until the test gives it, and queues of work that run only
// when the test runs them.

#include "Pelorin/model/agent/AgentController.h"
#include "core/base/LocalError.h"
#include "tests/storage/MemorySecretBackend.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace pelorin::test {

// Work waits here until the test runs it.
class QueuedWork final : public Executor {
public:
    void post(std::function<void()> work) override { queue_.push_back(std::move(work)); }
    std::size_t pending() const { return queue_.size(); }
    // Runs the oldest waiting work; false when nothing waits.
    bool runNext() {
        if (queue_.empty())
            return false;
        auto work = std::move(queue_.front());
        queue_.pop_front();
        work();
        return true;
    }

private:
    std::deque<std::function<void()>> queue_;
};

// Every folder is local except those listed as remote; asking about a folder listed as
// unreadable fails as a file system that cannot be asked does.
class FakeFolderProbe final : public AgentFolderProbe {
public:
    std::set<std::filesystem::path> remote;
    std::set<std::filesystem::path> unreadable;

    bool isLocal(int folder) const override {
        const auto opened =
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(folder));
        if (unreadable.contains(opened))
            throw LocalError("This folder could not be checked (system code 5).");
        return !remote.contains(opened);
    }
};

class FakeAgentPanels final : public AgentPanels {
public:
    std::optional<QString> folderMessage;
    std::optional<QString> proposedName;
    QString saveMessage;
    Chosen chosen;

    void chooseFolder(const QString& message, Chosen answer) override {
        folderMessage = message;
        chosen = std::move(answer);
    }
    void chooseConfigurationFile(const QString& name, const QString& message,
                                 Chosen answer) override {
        proposedName = name;
        saveMessage = message;
        chosen = std::move(answer);
    }
    // Gives the waiting panel its answer, once.
    void answer(std::optional<std::filesystem::path> path) {
        auto waiting = std::move(chosen);
        chosen = nullptr;
        waiting(std::move(path));
    }
};

struct AgentDoubles {
    std::shared_ptr<MemorySecretBackend> secrets = std::make_shared<MemorySecretBackend>();
    FakeFolderProbe folders;
    FakeAgentPanels panels;
    TestClock clock{Date(800'000'000)};
    QueuedWork turns;
    QueuedWork worker;
    std::filesystem::path executableFolder = "/nonexistent/bin";

    AgentServices services() {
        return AgentServices{secrets, folders, panels, clock, turns, worker, executableFolder};
    }
};

} // namespace pelorin::test
