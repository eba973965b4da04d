#include "core/storage/ProjectContainer.h"

#include "core/base/Hashing.h"
#include "core/json/JsonText.h"
#include "core/model/PDFInspection.h"
#include "core/project/LocalProject.h"
#include "core/storage/ProjectFailure.h"
#include "core/storage/ProjectMigration.h"

namespace pelorin::ProjectContainer {

namespace {

using Kind = ProjectFailure::Kind;

std::optional<json::Value> parsed(const SharedBytes& description) {
    try {
        return json::parse(textView(description.view()));
    } catch (const json::JsonError&) {
        return std::nullopt;
    }
}

// The current project the description holds, or nothing when it declares another version.
std::optional<LocalProject> currentProject(const json::Value& description) {
    const auto version = description.find("schemaVersion");
    if (version == description.end() || *version != LocalProject::currentSchema)
        return std::nullopt;
    try {
        return json::decode<LocalProject>(description);
    } catch (const json::JsonError&) {
        throw ProjectFailure(Kind::notAProject);
    }
}

LocalProject decoded(const ContainerFormat::Contents& contents, const std::filesystem::path& file,
                     const Clock& clock) {
    const SharedBytes& description = contents.sections.description;
    const std::optional<json::Value> value = parsed(description);
    if (value && value->is_object()) {
        if (auto project = currentProject(*value))
            return std::move(*project);
    }
    std::optional<SharedBytes> original;
    if (contents.version == 2)
        original = contents.sections.original;
    return ProjectMigration::migrate(description.view(), Uuid::parse(file.stem().string()),
                                     original, clock);
}

LocalProject verified(LocalProject project) {
    if (project.schemaVersion != LocalProject::currentSchema ||
        sha256(project.original.view()) != project.inspection->sha256) {
        throw ProjectFailure(Kind::inconsistent);
    }
    if (project.candidate && (!project.evidence || project.evidence->outputSHA256 !=
                                                       sha256(project.candidate->view()))) {
        throw ProjectFailure(Kind::inconsistent);
    }
    return project;
}

// The verified project of a decrypted file: the description decoded or migrated and, for
// version 2, the two PDFs from their own sections, whatever the description held for them.
LocalProject projectFrom(const ContainerFormat::Contents& contents,
                         const std::filesystem::path& file, const Clock& clock) {
    LocalProject project = decoded(contents, file, clock);
    if (contents.version == 2) {
        project.original = contents.sections.original;
        project.candidate.reset();
        if (!contents.sections.candidate.empty())
            project.candidate = contents.sections.candidate;
    }
    return verified(std::move(project));
}

} // namespace

void write(const LocalProject& project, const SymmetricKey& key,
           const std::filesystem::path& destination, FileSystem& fileSystem) {
    LocalProject description = project;
    description.original = SharedBytes();
    description.candidate.reset();
    const std::string text = json::encode(description.toJson());
    ContainerFormat::write(
        {SharedBytes(byteView(text)), project.original, project.candidate.value_or(SharedBytes())},
        key, destination, fileSystem);
}

LocalProject read(const std::filesystem::path& file, const SymmetricKey& key,
                  FileSystem& fileSystem, const Clock& clock) {
    return projectFrom(ContainerFormat::read(file, key, fileSystem), file, clock);
}

ProjectSummary summary(const std::filesystem::path& file, const SymmetricKey& key,
                       FileSystem& fileSystem) {
    const ContainerFormat::Contents contents =
        ContainerFormat::readDescription(file, key, fileSystem);
    if (contents.version == 1) {
        return ProjectSummary::of(projectFrom(contents, file, SystemClock::shared()));
    }
    const std::optional<json::Value> value = parsed(contents.sections.description);
    try {
        if (value)
            return ProjectSummary::fromJson(json::ObjectReader(*value, json::Path()));
    } catch (const json::JsonError&) {
    }
    throw ProjectFailure(Kind::notAProject);
}

} // namespace pelorin::ProjectContainer
