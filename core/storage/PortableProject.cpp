#include "core/storage/PortableProject.h"

#include "core/base/Hashing.h"
#include "core/base/LocalError.h"
#include "core/json/JsonText.h"
#include "core/model/DocumentLimits.h"
#include "core/model/PDFInspection.h"
#include "core/storage/PrivateExport.h"

namespace pelorin::PortableProject {

namespace {

bool consistent(const ProjectArchive& archive) {
    const LocalProject& project = archive.project;
    if (archive.schemaVersion != 1 || project.schemaVersion != LocalProject::currentSchema ||
        project.original.size() > static_cast<std::size_t>(DocumentLimits::maximumBytes) ||
        sha256(project.original.view()) != project.inspection->sha256) {
        return false;
    }
    return !project.candidate || (project.evidence && project.evidence->outputSHA256 ==
                                                          sha256(project.candidate->view()));
}

// The archive JSON of the project without its checked output and set-aside output.
std::string archiveOf(const LocalProject& project, const Clock& clock) {
    LocalProject carried = project;
    carried.candidate.reset();
    carried.clearedResult.reset();
    return json::encode(ProjectArchive::make(carried, clock).toJson());
}

} // namespace

Bytes seal(const LocalProject& project, std::string_view passphrase, const Clock& clock) {
    return BackupFormat::seal(byteView(archiveOf(project, clock)), passphrase);
}

void write(const LocalProject& project, std::string_view passphrase,
           std::string_view destinationUrl, FileSystem& fileSystem, const Clock& clock) {
    const std::string archive = archiveOf(project, clock);
    PrivateExport::writeFrom(
        destinationUrl,
        [&](const AesGcm::Sink& sink) {
            BackupFormat::sealTo(byteView(archive), passphrase, sink);
        },
        fileSystem);
}

ProjectArchive open(ByteView file, std::string_view passphrase) {
    const Bytes plain = BackupFormat::open(file, passphrase);
    auto archive = json::decode<ProjectArchive>(json::parse(textView(plain)));
    if (!consistent(archive)) {
        throw LocalError("The backup version or document evidence is inconsistent.");
    }
    return archive;
}

} // namespace pelorin::PortableProject
