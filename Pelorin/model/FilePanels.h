#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace pelorin {

// The one kind of file a save panel allows.
enum class SaveFileType { pdf, json, html, plainText, portableBackup };

// What a save panel shows: the one allowed file type, the proposed file name, a title and a
// message.
struct SavePanel {
    SaveFileType type = SaveFileType::pdf;
    QString proposedName;
    QString title;
    QString message;
};

// The open and save panels. A panel is shown without a nested event loop: the call returns at
// once and `chosen` runs later with the confirmed file, or with nothing when the user cancelled.
class FilePanels {
public:
    using Chosen = std::function<void(std::optional<QUrl>)>;

    virtual ~FilePanels() = default;
    // One PDF document, with `message` shown in the panel.
    virtual void chooseOpenPdf(const QString& message, Chosen chosen) = 0;
    // One portable project backup.
    virtual void chooseOpenBackup(Chosen chosen) = 0;
    // A destination for one new file of the panel's type.
    virtual void chooseSaveFile(const SavePanel& panel, Chosen chosen) = 0;
};

} // namespace pelorin
