// Derived copies: a searchable copy and a copy with page changes become new projects.

#include "core/base/Hashing.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

namespace pelorin::test {
namespace {

constexpr const char* copiedPdf = "%PDF-1.7 the engine's copy";

enum class Kind { searchable, pages };

struct KindTexts {
    Kind kind;
    const char* suffix;
    const char* operation;
    const char* stage;
    const char* refusal;
    const char* notice;
    const char* cancelled;
};

const KindTexts kinds[] = {
    {Kind::searchable, " - searchable.pdf", "Reviewed local OCR text layer",
     "Creating a searchable copy locally…",
     "Create the searchable copy before making PDF repairs. Save a checkpoint or backup and undo "
     "the current draft first.",
     "Searchable copy created as a new project. The scan remains saved. Open Structure workspace "
     "to tag text, review graphics and then validate.",
     "Searchable-copy creation cancelled. Your scan is intact."},
    {Kind::pages, " - pages.pdf", "Page changes", "Creating a copy with your page changes…",
     "Change pages before making PDF repairs: repairs are tied to these page numbers. Save a "
     "checkpoint or backup and undo the current draft first.",
     "New project created with your page changes. The original project is still saved. Check "
     "bookmarks and links in Document navigation.",
     "Page changes cancelled. Your document is intact."},
};

class DocumentCopies : public ModelFixture {
protected:
    void SetUp() override {
        PDFInspection copied = PDFInspection::emptyState();
        copied.sha256 = sha256(byteView(std::string(copiedPdf)));
        copied.nodes = {node("1 0", "Document")};
        engine.copied.emplace(SharedBytes(byteView(std::string(copiedPdf))), copied);
    }

    // Opens a project named `filename` that holds a little of everything a copy leaves behind.
    LocalProject openSource(const std::string& filename = "Annual report.pdf") {
        LocalProject source = currentProject({node("9 0", "Document")}, filename);
        source.transcript = LocalTranscript::make("abc", {});
        source.activeWork = ActiveWorkRecord{120, 30, true};
        source.addCheckpoint("Before");
        validate(source);
        source.revision = 7;
        openStored(source);
        store.saves.clear();
        model.setSelectedPage(2);
        return source;
    }

    void start(Kind kind) {
        PagePlan plan(3);
        plan.rotate({2}, 90);
        if (kind == Kind::searchable)
            model.createSearchableCopy();
        else
            model.createPageCopy(plan);
    }
};

TEST_F(DocumentCopies, MakesANewProjectThatNamesItsSource) {
    for (const KindTexts& texts : kinds) {
        SCOPED_TRACE(texts.suffix);
        const LocalProject source = openSource();
        model.setShowTools(true);
        start(texts.kind);
        EXPECT_TRUE(model.busy());
        EXPECT_EQ(model.stage(), texts.stage);
        settle();
        EXPECT_FALSE(model.busy());
        EXPECT_EQ(model.stage(), "");
        EXPECT_EQ(model.notice(), texts.notice);
        const LocalProject& copy = *model.project();
        EXPECT_NE(copy.id, source.id);
        EXPECT_EQ(copy.filename, std::string("Annual report") + texts.suffix);
        EXPECT_EQ(copy.original, SharedBytes(byteView(std::string(copiedPdf))));
        EXPECT_EQ(copy.revision, 0u);
        EXPECT_FALSE(copy.transcript || copy.candidate || copy.evidence || copy.activeWork ||
                     copy.checkpoints || copy.typedRecovery);
        ASSERT_TRUE(copy.derivedFrom);
        EXPECT_EQ(copy.derivedFrom->sourceProjectID, source.id);
        EXPECT_EQ(copy.derivedFrom->sourceSHA256, sha256(source.original.view()));
        EXPECT_EQ(copy.derivedFrom->operation, texts.operation);
        EXPECT_EQ(copy.derivedFrom->createdAt, clock.now());
        EXPECT_EQ(model.selectedNode(), std::nullopt);
        EXPECT_EQ(model.selectedPage(), std::nullopt);
        EXPECT_FALSE(model.showCandidate());
        EXPECT_TRUE(model.saved());
        EXPECT_FALSE(model.showTools()) << "no sheet keeps a working copy of the source";
        ASSERT_EQ(store.saves.size(), 1u) << "only the copy is saved";
        EXPECT_EQ(encoded(store.saves[0]), encoded(copy));
    }
    ASSERT_TRUE(engine.copiedPlan);
    EXPECT_EQ(engine.copiedPlan->entries()[1].rotate, 90);
}

TEST_F(DocumentCopies, NamesLoseOnlyTheLastExtension) {
    const std::pair<const char*, const char*> names[] = {
        {"Annual report.pdf", "Annual report - searchable.pdf"},
        {"scan", "scan - searchable.pdf"},
        {"a.b.pdf", "a.b - searchable.pdf"},
    };
    for (const auto& [source, copy] : names) {
        openSource(source);
        model.createSearchableCopy();
        settle();
        EXPECT_EQ(model.project()->filename, copy);
    }
}

TEST_F(DocumentCopies, AnyDraftEditRefusesTheCopy) {
    const std::vector<std::function<void(PDFEdits&)>> drafts{
        [](PDFEdits& draft) { draft.title = "Edited"; },
        [](PDFEdits& draft) { draft.outline.emplace(); }, // present, even empty
    };
    for (const KindTexts& texts : kinds) {
        for (const auto& edit : drafts) {
            LocalProject source = currentProject();
            PDFEdits draft;
            edit(draft);
            source.change(draft);
            openStored(source);
            start(texts.kind);
            EXPECT_EQ(model.error(), texts.refusal);
            EXPECT_FALSE(model.busy());
            EXPECT_EQ(model.project()->id, source.id);
        }
    }
    settle();
    EXPECT_EQ(engine.calls, 0);
}

TEST_F(DocumentCopies, IsSilentWhileEditingIsClosed) {
    start(Kind::searchable); // no project
    openSource();
    model.setAgentControlEnabled(true);
    start(Kind::pages);
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(model.error(), std::nullopt);
    settle();
    EXPECT_EQ(engine.calls, 0);
}

TEST_F(DocumentCopies, CancellingOrFailingKeepsTheSourceOpen) {
    for (const KindTexts& texts : kinds) {
        for (const bool cancelled : {true, false}) {
            SCOPED_TRACE(std::string(texts.suffix) + (cancelled ? " cancelled" : " failed"));
            model.setError(std::nullopt);
            const LocalProject source = openSource();
            model.setNotice(std::nullopt);
            if (cancelled)
                engine.during = [&] { model.cancel(); };
            else
                engine.failure = "The engine stopped.";
            start(texts.kind);
            settle();
            engine.during = nullptr;
            engine.failure.reset();
            EXPECT_EQ(model.notice(),
                      cancelled ? std::optional<std::string>(texts.cancelled) : std::nullopt);
            EXPECT_EQ(model.error(),
                      cancelled ? std::nullopt : std::optional<std::string>("The engine stopped."));
            EXPECT_EQ(encoded(*model.project()), encoded(source));
            EXPECT_TRUE(store.saves.empty());
            EXPECT_FALSE(model.busy());
        }
    }
}

} // namespace
} // namespace pelorin::test
