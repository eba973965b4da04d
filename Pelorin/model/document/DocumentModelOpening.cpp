#include "Pelorin/model/document/DocumentModel.h"
#include "core/model/PDFInspection.h"

#include "Pelorin/model/shell/BoundedFile.h"
#include "core/agent/AgentFailure.h"
#include "core/base/CancellationError.h"
#include "core/base/Hashing.h"
#include "core/base/LocalError.h"
#include "core/model/DocumentLimits.h"
#include "core/model/EngineVersion.h"
#include "core/project/ReinspectedProject.h"
#include "core/storage/PortableProject.h"
#include "core/storage/SecretText.h"
#include "core/structure/DraftValidation.h"

#include <QPointer>

#include <algorithm>
#include <memory>

namespace pelorin {

namespace {

// The refusals of files that are not regular or too large. The backup bound is the one that
// decrypting a backup applies, and the sentence names it.
const std::string pdfSizeRefusal = "Choose a PDF no larger than " +
                                   std::to_string(DocumentLimits::maximumBytes / 1'048'576) +
                                   " MB.";
constexpr std::uint64_t maximumBackupBytes = PortableProject::maximumFileSize - 1;
constexpr const char* backupSizeRefusal = "Choose a portable project backup smaller than 512 MB.";

constexpr const char* openingCancelled = "Opening cancelled. Your saved work is intact.";

// What opening a saved project tells the user: where it came from, or what its migration means.
std::string openedNotice(const LocalProject& project) {
    if (!project.migration)
        return "Opened from encrypted storage on this computer.";
    std::string notice = "Migrated from an older project format. Validate again and repeat the "
                         "applicable review. ";
    const auto& notes = project.migration->notes;
    for (std::size_t i = 0; i < notes.size(); ++i)
        notice += (i ? " " : "") + notes[i];
    return notice;
}

// What carrying the draft over to this engine's reading changed, then the opening's notice: the
// status line shows the start of a long notice.
std::string withCarriedOver(std::string notice, const std::optional<std::string>& carried) {
    return carried ? *carried + " " + notice : notice;
}

} // namespace

namespace {

// The sheets that hold a working copy of the open project, by the flag that shows each, the
// flag's signal and its setter.
struct WorkingCopySheet {
    bool (DocumentModel::*shown)() const;
    void (DocumentModel::*changed)();
    void (DocumentModel::*set)(bool);
};

constexpr WorkingCopySheet workingCopySheets[] = {
    {&DocumentModel::showPageTools, &DocumentModel::showPageToolsChanged,
     &DocumentModel::setShowPageTools},
    {&DocumentModel::showNavigation, &DocumentModel::showNavigationChanged,
     &DocumentModel::setShowNavigation},
    {&DocumentModel::showTools, &DocumentModel::showToolsChanged, &DocumentModel::setShowTools},
    {&DocumentModel::showSemantics, &DocumentModel::showSemanticsChanged,
     &DocumentModel::setShowSemantics},
    {&DocumentModel::showStructure, &DocumentModel::showStructureChanged,
     &DocumentModel::setShowStructure},
    {&DocumentModel::showColors, &DocumentModel::showColorsChanged, &DocumentModel::setShowColors},
    {&DocumentModel::showReview, &DocumentModel::showReviewChanged, &DocumentModel::setShowReview},
    {&DocumentModel::showStatement, &DocumentModel::showStatementChanged,
     &DocumentModel::setShowStatement},
    {&DocumentModel::showOCR, &DocumentModel::showOCRChanged, &DocumentModel::setShowOCR},
    {&DocumentModel::showAdvisories, &DocumentModel::showAdvisoriesChanged,
     &DocumentModel::setShowAdvisories},
};

} // namespace

bool DocumentModel::workingCopyOpen() const {
    return recoveryOffer_.has_value() ||
           std::ranges::any_of(workingCopySheets, [this](const WorkingCopySheet& sheet) {
               return (this->*sheet.shown)();
           });
}

bool DocumentModel::canReplaceProject() const {
    return !busy_ && !workingCopyOpen();
}

void DocumentModel::followOpeningGate() {
    std::vector<Signal> inputs{&DocumentModel::busyChanged, &DocumentModel::recoveryOfferChanged};
    for (const WorkingCopySheet& sheet : workingCopySheets)
        inputs.push_back(sheet.changed);
    followGate(canReplaceProject_, &DocumentModel::canReplaceProject,
               &DocumentModel::canReplaceProjectChanged, inputs);
}

void DocumentModel::closeWorkingCopySheets() {
    for (const WorkingCopySheet& sheet : workingCopySheets)
        (this->*sheet.set)(false);
    // The offer belongs to the project being replaced; its kept edits stay in that project.
    setRecoveryOffer(std::nullopt);
}

void DocumentModel::startOpen(const QUrl& url, Completion completion) {
    if (!url.isLocalFile()) {
        openInspected({}, nullptr, url, std::move(completion));
        return;
    }
    const std::filesystem::path path = url.toLocalFile().toStdString();
    auto& files = services_.fileSystem;
    openInspected(
        path.filename().string(),
        [path, &files] {
            return readBoundedFile(files, path, DocumentLimits::maximumBytes, pdfSizeRefusal);
        },
        url, std::move(completion));
}

void DocumentModel::startOpen(std::shared_ptr<const FileDescriptor> file, std::string filename,
                              Completion completion) {
    openInspected(
        std::move(filename),
        [file] {
            return readBoundedDescriptor(file->get(), DocumentLimits::maximumBytes, pdfSizeRefusal);
        },
        std::nullopt, std::move(completion));
}

void DocumentModel::openInspected(std::string filename, std::function<Bytes()> read,
                                  std::optional<QUrl> url, Completion completion) {
    if (busy_ || !read) {
        if (completion)
            completion(
                std::make_exception_ptr(AgentFailure("unavailable", "Opening is unavailable.")));
        return;
    }
    if (workingCopyOpen()) {
        if (completion)
            completion(std::make_exception_ptr(
                AgentFailure("busy", "The person is working in a sheet of the app. Try again once "
                                     "it is closed.")));
        return;
    }
    commitTypedEdits();
    begin("Inspecting your PDF locally…");
    setNotice(std::nullopt);
    const auto flag = freshCancellation();
    const auto failed = [this, completion](std::exception_ptr failure) {
        setOpening(std::nullopt);
        finish(completion, std::move(failure), openingCancelled);
    };
    // The bytes are read and hashed first and shown while the engine inspects them, so the first
    // page appears as soon as a viewer would show it; the project itself is shown only once it
    // is saved.
    auto opened = detached(services_.executor, [filename, read = std::move(read)] {
        SharedBytes bytes(read());
        std::string hash = sha256(bytes.view());
        return OpeningFile{filename, std::move(bytes), std::move(hash)};
    });
    await(
        opened, this,
        [this, filename, url, flag, completion, failed](OpeningFile file) {
            flag->check();
            setOpening(file);
            auto& engine = services_.engine;
            const Clock& clock = services_.clock;
            // The project is made beside the inspection, so the GUI thread never copies one.
            auto inspected =
                detached(services_.executor, [filename, bytes = file.bytes, flag, &engine, &clock] {
                    PDFInspection inspection = engine.inspect(bytes.view(), *flag);
                    return LocalProject::make(filename, bytes, std::move(inspection), clock);
                });
            await(
                inspected, this,
                [this, url, flag, completion, failed](LocalProject project) {
                    flag->check();
                    auto& store = services_.store;
                    await(
                        detached(services_.executor,
                                 [&store, project] {
                                     store.save(project);
                                     return prepare(project);
                                 }),
                        this,
                        [this, url, project, completion](PreparedViews prepared) {
                            show(project, std::move(prepared));
                            setOpening(std::nullopt);
                            originalURL_ = url;
                            finish(completion, nullptr, openingCancelled);
                        },
                        failed);
                },
                failed);
        },
        failed);
}

void DocumentModel::setOpening(std::optional<OpeningFile> file) {
    if (!file && !opening_)
        return;
    opening_ = std::move(file);
    emit openingFileChanged();
}

void DocumentModel::finish(const Completion& completion, std::exception_ptr failure,
                           const char* cancelledNotice) {
    if (!failure) {
        if (completion)
            completion(nullptr);
        end();
        return;
    }
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const CancellationError&) {
        setNotice(cancelledNotice);
        if (completion)
            completion(std::make_exception_ptr(CancellationError()));
    } catch (const std::exception& error) {
        if (completion)
            completion(std::current_exception());
        else
            setError(error.what());
    }
    end();
}

void DocumentModel::fail(std::exception_ptr failure) {
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const std::exception& error) {
        setError(error.what());
    }
    end();
}

void DocumentModel::openPanel() {
    if (!canReplaceProject() || agentControlEnabled_)
        return;
    QPointer<DocumentModel> model(this);
    services_.panels.chooseOpenPdf(
        QStringLiteral("Choose a PDF to work on locally. The original will be preserved."),
        [model](std::optional<QUrl> chosen) {
            if (model && chosen && !model->agentControlEnabled_)
                model->startOpen(*chosen);
        });
}

void DocumentModel::openPending() {
    if (!pendingOpen || !canReplaceProject())
        return;
    const QUrl url = *std::exchange(pendingOpen, std::nullopt);
    if (!agentControlEnabled_)
        startOpen(url);
}

void DocumentModel::requestOpen(QUrl url) {
    const std::optional<QUrl> waiting = std::exchange(pendingOpen, std::move(url));
    openPending();
    if (!pendingOpen)
        return;
    const auto name = [](const QUrl& file) {
        return "\u201c" + file.fileName().toStdString() + "\u201d";
    };
    std::string text =
        name(*pendingOpen) + " opens when " +
        (workingCopyOpen() ? "this sheet closes." : "the current work has finished.");
    if (waiting && *waiting != *pendingOpen)
        text += " It takes the place of " + name(*waiting) + ", which was waiting to open.";
    setNotice(text);
}

void DocumentModel::openProject(const Uuid& id) {
    if (!canReplaceProject() || agentControlEnabled_)
        return;
    commitTypedEdits();
    begin("Opening your encrypted project…");
    setNotice(std::nullopt);
    setError(std::nullopt);
    const auto failed = [this](std::exception_ptr failure) { fail(std::move(failure)); };
    auto& store = services_.store;
    await(
        detached(services_.executor, [&store, id] { return store.open(id); }), this,
        [this, failed](LocalProject stored) {
            await(
                completingMigration(std::move(stored)), this,
                [this, failed](LocalProject migrated) {
                    await(
                        refreshingPageMap(std::move(migrated)), this,
                        [this, failed](ReinspectedProject refreshed) {
                            const std::optional<std::string> carried = refreshed.notice();
                            await(
                                preparing(std::move(refreshed.project)), this,
                                [this, carried](std::pair<LocalProject, PreparedViews> opened) {
                                    showOpenedProject(std::move(opened));
                                    setShowProjects(false);
                                    setNotice(withCarriedOver(openedNotice(*project_), carried));
                                    end();
                                },
                                failed);
                        },
                        failed);
                },
                failed);
        },
        failed);
}

void DocumentModel::recover() {
    if (!canReplaceProject() || agentControlEnabled_)
        return;
    begin("Recovering your encrypted project…");
    const auto failed = [this](std::exception_ptr failure) { fail(std::move(failure)); };
    auto& store = services_.store;
    await(
        detached(services_.executor, [&store] { return store.recoverLatest(); }), this,
        [this, failed](std::optional<LocalProject> latest) {
            if (!latest) {
                setNotice("No saved project yet. Your work is saved locally as you edit.");
                end();
                return;
            }
            await(
                completingMigration(std::move(*latest)), this,
                [this, failed](LocalProject migrated) {
                    await(
                        preparing(std::move(migrated)), this,
                        [this](std::pair<LocalProject, PreparedViews> opened) {
                            showOpenedProject(std::move(opened));
                            setNotice("Recovered from encrypted storage on this computer.");
                            end();
                        },
                        failed);
                },
                failed);
        },
        failed);
}

void DocumentModel::showOpenedProject(std::pair<LocalProject, PreparedViews> opened) {
    auto offer = opened.first.typedRecovery;
    show(std::move(opened.first), std::move(opened.second));
    originalURL_.reset();
    setRecoveryOffer(std::move(offer));
}

QFuture<std::pair<LocalProject, DocumentModel::PreparedViews>>
DocumentModel::preparing(LocalProject project) {
    return detached(services_.executor, [project = std::move(project)]() mutable {
        PreparedViews prepared = prepare(project);
        return std::pair(std::move(project), std::move(prepared));
    });
}

QFuture<LocalProject> DocumentModel::completingMigration(LocalProject project) {
    if (!project.migration || !project.migration->needsInspection) {
        return readyFuture(std::move(project));
    }
    const auto flag = freshCancellation();
    setStage("Updating an older project locally…");
    auto& engine = services_.engine;
    auto& store = services_.store;
    return detached(services_.executor, [project, flag, &engine, &store]() mutable {
        project.inspection = engine.inspect(project.original.view(), *flag);
        ProjectArchive::checkDraft(project.edits, *project.inspection);
        project.migration->needsInspection = false;
        store.save(project);
        return project;
    });
}

QFuture<ReinspectedProject> DocumentModel::refreshingPageMap(LocalProject project) {
    if (project.inspection->engineVersion == currentEngineVersion) {
        return readyFuture(ReinspectedProject{std::move(project), {}});
    }
    const auto flag = freshCancellation();
    setStage("Updating page positions for an older project…");
    auto& engine = services_.engine;
    auto& store = services_.store;
    return detached(services_.executor, [project, flag, &engine, &store]() mutable {
        const auto kept = [&project] { return ReinspectedProject{std::move(project), {}}; };
        std::optional<PDFInspection> fresh;
        try {
            fresh = engine.inspect(project.original.view(), *flag);
        } catch (...) {
            // The stored page positions still serve; a failed refresh is not worth a message.
            return kept();
        }
        if (fresh->nodes != project.inspection->nodes)
            return kept();
        ReinspectedProject reinspected = ReinspectedProject::of(project, std::move(*fresh));
        try {
            DraftValidation::validate(reinspected.project.edits, *reinspected.project.inspection);
        } catch (const LocalError&) {
            // The draft stays whole on the reading it was made on, which still serves it.
            return kept();
        }
        store.save(reinspected.project);
        return reinspected;
    });
}

QFuture<void> DocumentModel::restoreBackup(const QUrl& url, const std::string& passphrase) {
    if (!canReplaceProject() || agentControlEnabled_)
        return failedFuture(std::make_exception_ptr(
            LocalError("Wait for the current operation before restoring a backup.")));
    begin("Restoring your encrypted project…");
    const auto flag = freshCancellation();
    const std::filesystem::path path = url.toLocalFile().toStdString();
    auto& engine = services_.engine;
    auto& store = services_.store;
    auto& files = services_.fileSystem;
    const Clock& clock = services_.clock;
    // The task and its copies share one copy of the passphrase, wiped when the last of them goes.
    const std::shared_ptr<std::string> secret(new std::string(passphrase), [](std::string* held) {
        SecretText::wipe(*held);
        delete held;
    });
    auto restored =
        detached(services_.executor, [path, secret, flag, &engine, &store, &files, &clock] {
            const Bytes file = readBoundedFile(files, path, maximumBackupBytes, backupSizeRefusal);
            const ProjectArchive archive = PortableProject::open(file, *secret);
            const PDFInspection inspection = engine.inspect(archive.project.original.view(), *flag);
            flag->check();
            ReinspectedProject project = archive.restored(inspection, sha256(file), clock);
            store.save(project.project);
            PreparedViews prepared = prepare(project.project);
            return std::pair(std::move(project), std::move(prepared));
        });
    return awaitOutcome(
        restored, this,
        [this](std::pair<ReinspectedProject, PreparedViews> project) {
            const std::optional<std::string> carried = project.first.notice();
            show(std::move(project.first.project), std::move(project.second));
            originalURL_.reset();
            setNotice(withCarriedOver("Restored as a new project. Validate again and repeat the "
                                      "applicable review before distributing the PDF.",
                                      carried));
            end();
        },
        [this](std::exception_ptr) { end(); });
}

} // namespace pelorin
