#include "Pelorin/model/document/DocumentModel.h"

#include "core/base/CancellationError.h"
#include "core/guidance/FirstRunWalkthrough.h"

#include <QPointer>

#include <system_error>
#include <utility>

namespace pelorin {

namespace {

// Removes the sample's folder with everything in it; a failure to remove it is ignored.
void removeFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Writes `sample` into a new folder of the temporary folder, named by a fresh identifier and
// open to this user only; the file is created new (0600), never over anything. On failure
// nothing is left behind. Answers the sample's path.
std::filesystem::path writeSample(FileSystem& files, const Bytes& sample) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / Uuid::random().text();
    files.createFolders(folder);
    const std::filesystem::path path = folder / FirstRunWalkthrough::sampleFilename;
    try {
        std::unique_ptr<WritableFile> file = files.createNew(path);
        file->write(sample);
        file->close();
    } catch (...) {
        removeFolder(folder);
        throw;
    }
    return path;
}

} // namespace

void DocumentModel::startWalkthrough() {
    if (busy_ || agentControlEnabled_)
        return;
    std::optional<Bytes> sample = FirstRunWalkthrough::sample();
    if (!sample)
        return;
    auto& files = services_.fileSystem;
    auto& executor = services_.executor;
    const QPointer<DocumentModel> model(this);
    auto written = detached(
        executor, [&files, sample = std::move(*sample)] { return writeSample(files, sample); });
    await(
        written, this,
        [this, model, &executor](const std::filesystem::path& path) {
            const std::filesystem::path folder = path.parent_path();
            const auto removed = [&executor, folder] {
                detached(executor, [folder] { removeFolder(folder); });
            };
            // The model may have become busy, or an agent may have taken control, meanwhile.
            if (busy_ || agentControlEnabled_) {
                removed();
                return;
            }
            startOpen(QUrl::fromLocalFile(QString::fromStdString(path.string())),
                      [model, removed](std::exception_ptr failure) {
                          removed();
                          if (!model)
                              return;
                          if (!failure) {
                              model->setWalkthroughStep(1);
                              return;
                          }
                          try {
                              std::rethrow_exception(failure);
                          } catch (const CancellationError&) {
                              // The open has already said that it was cancelled.
                          } catch (const std::exception& error) {
                              model->setError(error.what());
                          }
                      });
        },
        [this](std::exception_ptr failure) {
            try {
                std::rethrow_exception(std::move(failure));
            } catch (const std::exception& error) {
                setError(error.what());
            }
        });
}

} // namespace pelorin
