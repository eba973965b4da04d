#pragma once

#include "core/model/ColorEdit.h"
#include "core/project/LocalProject.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace pelorin {

// What the colour workspace needs of the open document: the project it measures and edits a copy
// of the colour draft for, whether editing is open, the one operation that writes the colour
// draft, and the project's list of dismissed graphics. The document model is the host of the
// running application (through `DocumentColorHost`); tests use a plain double.
class ColorWorkspaceHost {
public:
    virtual ~ColorWorkspaceHost() = default;

    virtual const std::optional<LocalProject>& project() const = 0;
    virtual bool canEdit() const = 0;
    // Makes `edits` the draft's colour edits. Throws LocalError with the sentence to show.
    virtual void applyColors(std::vector<ColorEdit> edits) = 0;
    // Dismisses a graphic issue (true) or restores it (false); nothing while editing is closed.
    virtual void setGraphicDismissed(const std::string& id, bool dismissed) = 0;
    // Calls `changed` whenever the project or an input of `canEdit` may have changed, until
    // `receiver` is destroyed.
    virtual void watch(QObject& receiver, std::function<void()> changed) = 0;

protected:
    ColorWorkspaceHost() = default;
    ColorWorkspaceHost(const ColorWorkspaceHost&) = default;
    ColorWorkspaceHost& operator=(const ColorWorkspaceHost&) = default;
};

} // namespace pelorin
