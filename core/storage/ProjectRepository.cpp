#include "core/storage/ProjectRepository.h"

#include "core/base/LocalError.h"
#include "core/project/LocalProject.h"
#include "core/storage/FileReplacement.h"
#include "core/storage/ProjectContainer.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <system_error>

namespace pelorin {

namespace {

using Kind = ProjectFailure::Kind;
namespace fs = std::filesystem;

constexpr std::size_t copyPiece = std::size_t{1} << 20;

bool hasExtension(const std::string& name, std::string_view extension) {
    return fs::path(name).extension().string() == "." + std::string(extension);
}

std::string stemOf(const std::string& name) {
    return fs::path(name).stem().string();
}

bool isNotFound(const std::system_error& error) {
    return error.code() == std::errc::no_such_file_or_directory;
}

// Whether `name` is a before-migration copy of the project file with this stem: the plain copy,
// or a numbered one kept because an earlier copy held other bytes.
bool isCopyOf(const std::string& name, const std::string& stem) {
    const std::string base = stem + "." + std::string(ProjectRepository::beforeMigrationExtension);
    if (name == base)
        return true;
    if (!name.starts_with(base + "-") || name.size() == base.size() + 1)
        return false;
    return std::all_of(name.begin() + static_cast<long>(base.size() + 1), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string numbered(std::size_t number) {
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// The failure a listing shows for a file: a project failure as it is, anything else as `other`.
ProjectFailure failureOf(const std::exception_ptr& error, Kind other) {
    try {
        std::rethrow_exception(error);
    } catch (const ProjectFailure& failure) {
        return failure;
    } catch (...) {
        return ProjectFailure(other);
    }
}

bool sameBytes(ReadableFile& a, ReadableFile& b) {
    if (a.size() != b.size())
        return false;
    while (a.remaining() > 0) {
        if (a.read(copyPiece) != b.read(copyPiece))
            return false;
    }
    return true;
}

UnavailableProject unavailable(const FolderEntry& entry, ProjectFailure failure) {
    return {entry.name, static_cast<std::int64_t>(entry.size.value_or(0)), entry.modified,
            std::move(failure)};
}

} // namespace

ProjectRepository::ProjectRepository(fs::path directory, KeyProvider key, FileSystem& fileSystem,
                                     const Clock& clock)
    : directory_(std::move(directory)), key_(std::move(key)), fileSystem_(fileSystem),
      clock_(clock) {}

fs::path ProjectRepository::fileOf(const Uuid& id) const {
    return directory_ / (id.text() + "." + std::string(fileExtension));
}

void ProjectRepository::save(const LocalProject& project) const {
    fileSystem_.createFolders(directory_);
    ProjectContainer::write(project, key_(), fileOf(project.id), fileSystem_);
}

LocalProject ProjectRepository::open(const Uuid& id) const {
    const fs::path file = fileOf(id);
    LocalProject project = ProjectContainer::read(file, key_(), fileSystem_, clock_);
    if (project.id != id)
        throw ProjectFailure(Kind::identityMismatch);
    if (project.migration && project.migration->needsInspection)
        keepBeforeMigration(file);
    return project;
}

std::vector<FolderEntry> ProjectRepository::projectFiles() const {
    std::vector<FolderEntry> entries;
    try {
        entries = fileSystem_.list(directory_);
    } catch (const std::system_error& error) {
        if (isNotFound(error))
            return {};
        throw;
    }
    std::erase_if(
        entries, [](const FolderEntry& entry) { return !hasExtension(entry.name, fileExtension); });
    return entries;
}

// Deletes the entries whose names match, as far as it can: a folder that cannot be listed and an
// entry that cannot be deleted are left as they are.
void ProjectRepository::removeQuietly(
    const std::function<bool(const std::string&)>& matches) const {
    std::vector<FolderEntry> entries;
    try {
        entries = fileSystem_.list(directory_);
    } catch (const std::system_error&) {
        return;
    }
    for (const FolderEntry& entry : entries) {
        if (!matches(entry.name))
            continue;
        try {
            fileSystem_.remove(directory_ / entry.name);
        } catch (const std::system_error&) {
        }
    }
}

SavedProjectListing ProjectRepository::list() const {
    // Stale temporary files of interrupted saves.
    removeQuietly([](const std::string& name) { return hasExtension(name, "saving"); });
    const std::vector<FolderEntry> files = projectFiles();
    if (files.size() > listingLimit) {
        throw LocalError("The project library exceeds this version's listing limit.");
    }
    SavedProjectListing listing;
    if (files.empty())
        return listing;
    std::optional<SymmetricKey> key;
    std::optional<ProjectFailure> keyFailure;
    try {
        key = key_();
    } catch (...) {
        keyFailure = failureOf(std::current_exception(), Kind::keychainUnavailable);
    }
    for (const FolderEntry& file : files) {
        if (keyFailure) {
            listing.unavailable.push_back(unavailable(file, *keyFailure));
            continue;
        }
        try {
            const ProjectSummary summary =
                ProjectContainer::summary(directory_ / file.name, *key, fileSystem_);
            if (stemOf(file.name) != summary.id.text()) {
                throw ProjectFailure(Kind::identityMismatch);
            }
            listing.projects.push_back({summary.id, summary.filename, summary.modifiedAt,
                                        summary.pages, summary.archivedAt.has_value()});
        } catch (...) {
            listing.unavailable.push_back(
                unavailable(file, failureOf(std::current_exception(), Kind::notAProject)));
        }
    }
    std::stable_sort(
        listing.projects.begin(), listing.projects.end(),
        [](const SavedProject& a, const SavedProject& b) { return a.modified > b.modified; });
    std::stable_sort(listing.unavailable.begin(), listing.unavailable.end(),
                     [](const UnavailableProject& a, const UnavailableProject& b) {
                         return a.fileName < b.fileName;
                     });
    return listing;
}

std::optional<LocalProject> ProjectRepository::recoverLatest() const {
    std::vector<FolderEntry> files = projectFiles();
    std::stable_sort(files.begin(), files.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return a.modified.value_or(Date(-1e300)) > b.modified.value_or(Date(-1e300));
    });
    std::exception_ptr firstFailure;
    for (const FolderEntry& file : files) {
        const std::optional<Uuid> id = Uuid::parse(stemOf(file.name));
        if (!id)
            continue;
        try {
            const SymmetricKey key = key_();
            if (ProjectContainer::summary(directory_ / file.name, key, fileSystem_).archivedAt) {
                continue; // archived projects are never reopened by themselves
            }
            return open(*id);
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
    return std::nullopt;
}

void ProjectRepository::remove(const std::string& fileName) const {
    if (fileName.empty() || fs::path(fileName).filename().string() != fileName ||
        fileName.front() == '.' || !hasExtension(fileName, fileExtension)) {
        throw LocalError("That is not a project file in this library.");
    }
    fileSystem_.remove(directory_ / fileName);
    const std::string stem = stemOf(fileName);
    removeQuietly([&](const std::string& name) { return isCopyOf(name, stem); });
}

// Keeps the file as it is before its migration is completed: the first copy is never replaced,
// and when a copy holding other bytes exists (an earlier migration of a file since restored, say)
// this one is kept beside it under the lowest free number from 2.
void ProjectRepository::keepBeforeMigration(const fs::path& file) const {
    const std::string base = file.stem().string() + "." + std::string(beforeMigrationExtension);
    for (std::size_t number = 1;; ++number) {
        const std::string name = number == 1 ? base : base + "-" + numbered(number);
        if (keepAs(file, directory_ / name))
            return;
    }
}

// Copies `file` to `copy` when nothing is there and says true; says true as well when `copy`
// already holds the same bytes, and false when something else is there. The copy is written
// beside its place and renamed into it (mode 0600), so a copy under its own name is always whole.
bool ProjectRepository::keepAs(const fs::path& file, const fs::path& copy) const {
    std::unique_ptr<ReadableFile> existing;
    try {
        existing = fileSystem_.openRegular(copy, ProjectContainer::maximumFileSize);
    } catch (const UnsafeFileError&) {
        return false;
    } catch (const std::system_error& error) {
        if (!isNotFound(error))
            throw;
    }
    const auto source = fileSystem_.openRegular(file, ProjectContainer::maximumFileSize);
    if (existing)
        return sameBytes(*existing, *source);
    FileReplacement replacement(fileSystem_, copy);
    while (source->remaining() > 0)
        replacement.write(source->read(copyPiece));
    replacement.commit();
    return true;
}

} // namespace pelorin
