#pragma once

#include "Pelorin/model/drafting/DraftingServices.h"
#include "Pelorin/model/drafting/ImageReviewController.h"
#include "core/model/StructureItem.h"
#include "core/model/TaggingNote.h"
#include "core/project/LocalProject.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace pelorin {

class Executor;

// What the structure workspace needs of the open document: the project it edits a copy of,
// whether editing is open, the element selected elsewhere, the one operation that writes a plan
// into the draft, the content item another sheet asked to mark as an artifact, the inspector's
// typed-edits hook, the way out to the text tools, the services of its drafting sheets and where
// its plans are prepared. The
// document model is the host of the running application (through `DocumentStructureHost`); tests
// use a plain double.
class StructureWorkspaceHost {
public:
    virtual ~StructureWorkspaceHost() = default;

    virtual const std::optional<LocalProject>& project() const = 0;
    virtual bool canEdit() const = 0;
    virtual const std::optional<std::string>& selectedNode() const = 0;
    // Makes `plan` the draft's structure plan with the pending element edits included, then
    // stores `notes` as the project's tagging notes. Throws LocalError with the sentence to show.
    virtual void applyStructure(std::vector<StructureItem> plan,
                                std::optional<std::map<std::string, TaggingNote>> notes) = 0;
    // The content item waiting to be marked as an artifact; cleared by taking it.
    virtual std::optional<std::string> takePendingArtifact() = 0;
    // Applies the inspector's typed but unapplied values to the draft, when a hook is installed.
    virtual void saveTypedEdits() = 0;
    // Shows the document tools on their "Text" tab.
    virtual void openTextTools() = 0;
    // Calls `changed` whenever an input of `canEdit` may have changed (busy state, agent control,
    // the project), until `receiver` is destroyed.
    virtual void watchEditing(QObject& receiver, std::function<void()> changed) = 0;
    // The engine, language model and executor of the drafting sheets the workspace opens.
    virtual DraftingServices drafting() const = 0;
    // The services of the image review sheet the workspace opens.
    virtual ImageReviewServices imageReview() const = 0;
    // Where the workspace works out a plan's preview and overlay, off the GUI thread.
    virtual Executor& preparation() const = 0;

protected:
    StructureWorkspaceHost() = default;
    StructureWorkspaceHost(const StructureWorkspaceHost&) = default;
    StructureWorkspaceHost& operator=(const StructureWorkspaceHost&) = default;
};

} // namespace pelorin
