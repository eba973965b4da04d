#include "Pelorin/model/shell/ExportFile.h"

#include "core/base/LocalError.h"
#include "core/storage/FileReplacement.h"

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

void replaceExportFile(FileSystem& files, const std::filesystem::path& destination,
                       ByteView bytes) {
    try {
        FileReplacement replacement(files, destination);
        replacement.write(bytes);
        replacement.commit();
    } catch (const std::exception&) {
        throw LocalError(exportFailedSentence);
    }
}

} // namespace pelorin
