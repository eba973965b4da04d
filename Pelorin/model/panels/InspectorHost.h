#pragma once

#include "core/base/Date.h"
#include "core/model/PDFNode.h"
#include "core/model/TypedEditRecovery.h"
#include "core/project/LocalProject.h"

#include <optional>
#include <string>

namespace pelorin {

// What the inspector's draft of typed values needs of the open document: the project and the
// selected element it reads, whether editing is open, and the few operations through which it
// applies values, keeps them for recovery and reports an outcome. The document model is the one
// host of the running application; tests use a plain double.
class InspectorHost {
public:
    virtual ~InspectorHost() = default;

    virtual const std::optional<LocalProject>& project() const = 0;
    virtual const std::optional<std::string>& selectedNode() const = 0;
    virtual void setSelectedNode(std::optional<std::string> value) = 0;
    // The inspected element whose id is the selected one.
    virtual std::optional<PDFNode> selected() const = 0;
    virtual bool canEdit() const = 0;
    virtual void setNotice(std::optional<std::string> value) = 0;
    // The kept record currently offered for restoring.
    virtual const std::optional<TypedEditRecovery>& recoveryOffer() const = 0;
    // The time recorded with an applied change and with a kept record.
    virtual const Clock& clock() const = 0;

    // Publishes a changed project and saves it.
    virtual void update(LocalProject next) = 0;
    virtual void saveQuietly() = 0;
    virtual void recordTypedRecovery(TypedEditRecovery recovery) = 0;
    virtual void discardTypedRecovery() = 0;
    virtual void dropTypedRecoveryForSave() = 0;

protected:
    InspectorHost() = default;
    InspectorHost(const InspectorHost&) = default;
    InspectorHost& operator=(const InspectorHost&) = default;
};

} // namespace pelorin
