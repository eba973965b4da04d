#pragma once

#include "core/model/PagePlan.h"
#include "core/project/LocalProject.h"

#include <functional>
#include <optional>

class QObject;

namespace pelorin {

// What the page tools sheet needs of the open document: the project whose pages it plans,
// whether a copy may be made now, and the operation that makes it. The document model is the
// host of the running application (through `DocumentPageToolsHost`); tests use a plain double.
class PageToolsHost {
public:
    virtual ~PageToolsHost() = default;

    virtual const std::optional<LocalProject>& project() const = 0;
    virtual bool canEdit() const = 0;
    // Starts the copy in the host's own task; its outcome reaches the main window, not the sheet.
    virtual void createPageCopy(const PagePlan& plan) = 0;
    // Calls `changed` whenever the project or `canEdit` may have changed, until `receiver` is
    // destroyed.
    virtual void watch(QObject& receiver, std::function<void()> changed) = 0;

protected:
    PageToolsHost() = default;
    PageToolsHost(const PageToolsHost&) = default;
    PageToolsHost& operator=(const PageToolsHost&) = default;
};

} // namespace pelorin
