#pragma once

#include "core/project/LocalProject.h"

#include <QFuture>

#include <functional>
#include <optional>
#include <string>

namespace pelorin {

// Runs the advisory checks once per identity of what they look at: the open project's
// inspection and the size of its structure plan. A new identity cancels the run in progress and
// starts another; the same identity again starts nothing. Other edits of the project leave the
// advisories alone. GUI thread only.
class AdvisoryRunner {
public:
    // Starts one refresh of the advisories; cancelling the future asks it to stop.
    using Action = std::function<QFuture<void>()>;

    explicit AdvisoryRunner(Action refresh) : refresh_(std::move(refresh)) {}
    AdvisoryRunner(const AdvisoryRunner&) = delete;
    AdvisoryRunner& operator=(const AdvisoryRunner&) = delete;
    // The run in progress is cancelled.
    ~AdvisoryRunner();

    // The inspection's SHA-256 (empty without a project), "|", and the number of items in the
    // structure plan (-1 without a plan or a project).
    static std::string key(const std::optional<LocalProject>& project);

    // Starts a run unless the last one was for the same key.
    void run(const std::string& key);
    const std::optional<std::string>& currentKey() const { return key_; }

private:
    Action refresh_;
    std::optional<std::string> key_;
    QFuture<void> running_;
};

} // namespace pelorin
