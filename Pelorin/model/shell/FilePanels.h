#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace pelorin {

// The one kind of file a save panel allows.
enum class SaveFileType { pdf, json, html, plainText, portableBackup, csv };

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
    // The confirmed files in the order the panel gives them; empty when the user cancelled.
    using ChosenFiles = std::function<void(QList<QUrl>)>;

    virtual ~FilePanels() = default;
    // One PDF document, with `message` shown in the panel.
    virtual void chooseOpenPdf(const QString& message, Chosen chosen) = 0;
    // One portable project backup.
    virtual void chooseOpenBackup(Chosen chosen) = 0;
    // Several PDF documents at once.
    virtual void chooseOpenPdfs(ChosenFiles chosen) = 0;
    // One JSON file.
    virtual void chooseOpenJson(const QString& title, Chosen chosen) = 0;
    // One folder (no files), with `message` shown and `prompt` on the confirming button.
    virtual void chooseFolder(const QString& message, const QString& prompt, Chosen chosen) = 0;
    // A destination for one new file of the panel's type.
    virtual void chooseSaveFile(const SavePanel& panel, Chosen chosen) = 0;
};

} // namespace pelorin
