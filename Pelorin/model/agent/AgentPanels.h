#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

namespace pelorin {

// The two panels of the agent bridge. Like the document's panels, each returns at once and
// `chosen` runs later (never inside the call) with the confirmed path, or with nothing when the
// user cancelled.
class AgentPanels {
public:
    using Chosen = std::function<void(std::optional<std::filesystem::path>)>;

    virtual ~AgentPanels() = default;
    // One existing folder; the confirming button reads "Allow this folder" and `message` says
    // what the folder is for.
    virtual void chooseFolder(const QString& message, Chosen chosen) = 0;
    // A destination for one new configuration file, `proposedName` proposed. The panel asks
    // nothing about existing files: the exclusive create refuses to replace one.
    virtual void chooseConfigurationFile(const QString& proposedName, const QString& message,
                                         Chosen chosen) = 0;
};

} // namespace pelorin
