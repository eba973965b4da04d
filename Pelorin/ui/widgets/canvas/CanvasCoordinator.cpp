#include "Pelorin/ui/widgets/canvas/CanvasCoordinator.h"

#include <algorithm>

namespace pelorin {

bool CanvasCoordinator::adopts(const CanvasMemory& memory, const CanvasContent& content) {
    return !memory.projectId && content.projectId && !memory.identity.empty() &&
           memory.identity == content.identity;
}

CanvasPlan CanvasCoordinator::plan(const CanvasMemory& memory, const CanvasContent& content,
                                   int currentPage) {
    CanvasPlan plan{.memory = memory};
    if (adopts(memory, content)) {
        // The page request of the new project is the page 1 already shown.
        plan.memory = {content.identity, content.projectId, content.page, content.selectionId};
        return plan;
    }
    if (content.projectId != memory.projectId) {
        plan.replace = true;
        plan.replacementPage = 1;
        plan.memory.page.reset();
        plan.memory.selectionId.reset();
    } else if (content.identity != memory.identity) {
        plan.replace = true;
        plan.replacementPage = currentPage;
    }
    plan.memory.identity = content.identity;
    plan.memory.projectId = content.projectId;
    plan.requestChanged =
        content.page != plan.memory.page || content.selectionId != plan.memory.selectionId;
    if (plan.requestChanged) {
        plan.memory.page = content.page;
        plan.memory.selectionId = content.selectionId;
    }
    return plan;
}

std::optional<int> CanvasCoordinator::destination(const CanvasPlan& plan, int pageCount) {
    if (pageCount <= 0)
        return std::nullopt;
    std::optional<int> index;
    if (plan.replace)
        index = std::clamp(plan.replacementPage - 1, 0, pageCount - 1);
    const std::optional<std::int64_t>& page = plan.memory.page;
    if (plan.requestChanged && page && *page >= 1 && *page <= pageCount)
        index = static_cast<int>(*page - 1);
    return index;
}

} // namespace pelorin
