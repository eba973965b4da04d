#include "Pelorin/model/document/DocumentModel.h"
#include "core/model/PDFInspection.h"

#include "core/base/Hashing.h"

#include <filesystem>

namespace pelorin {

// The texts of one kind of derived copy.
struct DerivedCopyKind {
    // Follows the source's file name less its last extension.
    const char* nameSuffix;
    const char* operation;
    const char* stage;
    // The refusal while the draft holds edits: they are tied to the source's pages.
    const char* draftRefusal;
    const char* createdNotice;
    const char* cancelledNotice;
};

namespace {

constexpr DerivedCopyKind searchable{
    " - searchable.pdf",
    DerivedProject::searchableCopyOperation,
    "Creating a searchable copy locally…",
    "Create the searchable copy before making PDF repairs. Save a checkpoint or backup and undo "
    "the current draft first.",
    "Searchable copy created as a new project. The scan remains saved. Open Structure workspace "
    "to tag text, review graphics and then validate.",
    "Searchable-copy creation cancelled. Your scan is intact."};

constexpr DerivedCopyKind pages{
    " - pages.pdf",
    DerivedProject::pageChangesOperation,
    "Creating a copy with your page changes…",
    "Change pages before making PDF repairs: repairs are tied to these page numbers. Save a "
    "checkpoint or backup and undo the current draft first.",
    "New project created with your page changes. The original project is still saved. Check "
    "bookmarks and links in Document navigation.",
    "Page changes cancelled. Your document is intact."};

std::string derivedFilename(const std::string& source, const char* suffix) {
    return std::filesystem::path(source).stem().string() + suffix;
}

} // namespace

void DocumentModel::createSearchableCopy() {
    createCopy(searchable,
               [](const EngineService& engine, const LocalProject& project,
                  CancellationFlag& flag) { return engine.searchableCopy(project, flag); });
}

void DocumentModel::createPageCopy(const PagePlan& plan) {
    createCopy(pages,
               [plan](const EngineService& engine, const LocalProject& project,
                      CancellationFlag& flag) { return engine.pageCopy(project, plan, flag); });
}

void DocumentModel::createCopy(const DerivedCopyKind& kind, CopyRun run) {
    if (!canEdit())
        return;
    if (!project_->edits.isEmpty()) {
        setError(kind.draftRefusal);
        return;
    }
    begin(kind.stage);
    const auto flag = freshCancellation();
    const LocalProject source = *project_;
    auto& engine = services_.engine;
    auto& store = services_.store;
    const Clock& clock = services_.clock;
    auto made = detached(services_.executor, [&engine, &store, &clock, &kind, source, flag, run] {
        auto [bytes, inspection] = run(engine, source, *flag);
        flag->check();
        // Only the copy's origin is carried over: no draft, transcript, output, evidence,
        // reviews, checkpoints, working time or kept typed edits.
        LocalProject copy = LocalProject::make(derivedFilename(source.filename, kind.nameSuffix),
                                               std::move(bytes), std::move(inspection), clock);
        copy.derivedFrom =
            DerivedProject::make(source.id, sha256(source.original.view()), kind.operation, clock);
        store.save(copy);
        PreparedViews prepared = prepare(copy);
        return std::pair(std::move(copy), std::move(prepared));
    });
    await(
        made, this,
        [this, &kind](std::pair<LocalProject, PreparedViews> copy) {
            // Showing the copy closes every sheet that holds a working copy of the source, the
            // document tools sheet where a searchable copy is asked for among them.
            show(std::move(copy.first), std::move(copy.second));
            setSelectedNode(std::nullopt);
            originalURL_.reset();
            setNotice(kind.createdNotice);
            end();
        },
        [this, &kind](std::exception_ptr failure) {
            finish({}, std::move(failure), kind.cancelledNotice);
        });
}

} // namespace pelorin
