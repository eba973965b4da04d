#pragma once

#include "Pelorin/model/tools/NavigationHost.h"

namespace pelorin {

class DocumentModel;

// The open document model as the navigation editor's host. Holds the model by reference: the
// model must outlive it.
class DocumentNavigationHost final : public NavigationHost {
public:
    explicit DocumentNavigationHost(DocumentModel& model) : model_(model) {}

    const std::optional<LocalProject>& project() const override;
    const std::vector<ReadingTag>& readingTags() const override;
    bool canEdit() const override;
    void applyNavigation(std::vector<OutlineEntry> outline,
                         std::optional<std::vector<PageLabelRange>> labels) override;
    bool takeProposeBookmarks() override;
    void watch(QObject& receiver, std::function<void()> changed) override;

private:
    DocumentModel& model_;
};

} // namespace pelorin
