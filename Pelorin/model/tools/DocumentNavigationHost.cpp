#include "Pelorin/model/tools/DocumentNavigationHost.h"

#include "Pelorin/model/document/DocumentModel.h"

#include <utility>

namespace pelorin {

const std::optional<LocalProject>& DocumentNavigationHost::project() const {
    return model_.project();
}

const std::vector<ReadingTag>& DocumentNavigationHost::readingTags() const {
    static const std::vector<ReadingTag> none;
    return model_.project() ? model_.readingOrder().tags : none;
}

bool DocumentNavigationHost::canEdit() const {
    return model_.canEdit();
}

void DocumentNavigationHost::applyNavigation(std::vector<OutlineEntry> outline,
                                             std::optional<std::vector<PageLabelRange>> labels) {
    model_.applyNavigation(std::move(outline), std::move(labels));
}

bool DocumentNavigationHost::takeProposeBookmarks() {
    return std::exchange(model_.proposeBookmarks, false);
}

void DocumentNavigationHost::watch(QObject& receiver, std::function<void()> changed) {
    QObject::connect(&model_, &DocumentModel::busyChanged, &receiver, changed);
    QObject::connect(&model_, &DocumentModel::agentControlEnabledChanged, &receiver, changed);
    QObject::connect(&model_, &DocumentModel::projectChanged, &receiver, std::move(changed));
}

} // namespace pelorin
