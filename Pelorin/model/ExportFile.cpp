/*
 * Writes an export through QSaveFile, so an existing destination keeps its content until commit()
 * succeeds; a failed open, short write or failed commit throws LocalError.
 */
#include "Pelorin/model/ExportFile.h"

#include "core/base/LocalError.h"

#include <QSaveFile>
#include <QString>

namespace pelorin {

void writeExportFile(const std::filesystem::path& destination, ByteView bytes) {
    QSaveFile file(QString::fromStdString(destination.string()));
    const auto size = static_cast<qint64>(bytes.size());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.commit())
        throw LocalError(exportFailedSentence);
}

} // namespace pelorin
