#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace pelorin {

// The open and save panels. A panel is shown without a nested event loop: the call returns at
// once and `chosen` runs later with the confirmed file, or with nothing when the user cancelled.
class FilePanels {
public:
    using Chosen = std::function<void(std::optional<QUrl>)>;

    virtual ~FilePanels() = default;
    // One PDF document, with `message` shown in the panel.
    virtual void chooseOpenPdf(const QString& message, Chosen chosen) = 0;
};

} // namespace pelorin
