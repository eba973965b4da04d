#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

namespace pelorin::test {

// The watchers a fake host keeps: each is called on `notify` until its receiver is destroyed, as
// a connection to the document model's signals would be.
class HostWatchers {
public:
    void add(QObject& receiver, std::function<void()> call) {
        watchers_.emplace_back(&receiver, std::move(call));
    }
    void notify() {
        for (auto& [receiver, call] : watchers_)
            if (receiver)
                call();
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> watchers_;
};

} // namespace pelorin::test
