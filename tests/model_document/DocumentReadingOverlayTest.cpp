// The reading order the page overlay shows for the open document: its key, source, cached
// model, whether picked tags link to the structure tree, and the context with its callback.

#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

namespace pelorin::test {
namespace {

// Checks how the model derives the page overlay from the open project and holds it in
// overlayCache. The source is either the original inspection with the draft edits or the checked
// output's inspection with empty edits, and the key labels the cached overlay with the state it
// was worked out for. The context hands out that overlay with its key, the selected tag and the
// display flags, plus a select callback that writes back to the selection, the panels and the
// notice. Tests open a stored project, switch the shown document or change the draft, and compare
// these values.
constexpr const char* hint =
    "Clicking tagged content selects its tag. Hold Ctrl and drag to select text instead.";

// Makes a flat list of "P" nodes, one for each id in the given order, so tests differ only in ids
// and their order.
std::vector<PDFNode> nodes(const std::vector<std::string>& ids) {
    std::vector<PDFNode> made;
    for (const std::string& id : ids)
        made.push_back(node(id, "P"));
    return made;
}

// A project with tags 1, 2, 3 and a checked output whose inspection has the given tags.
LocalProject checked(const std::vector<std::string>& outputIDs) {
    LocalProject project = currentProject(nodes({"1", "2", "3"}));
    // Gives the project the evidence whose inspection the next line reads.
    validate(project);
    PDFInspection output = *project.evidence->inspection;
    output.nodes = nodes(outputIDs);
    // Only the evidence is replaced. The project's own inspection keeps tags 1, 2 and 3, which
    // lets a test make the original and the output differ.
    project.evidence->inspection = std::move(output);
    return project;
}

class DocumentReadingOverlay : public ModelFixture {};

TEST_F(DocumentReadingOverlay, WithoutAProjectNothingIsShownAndEverythingLinks) {
    EXPECT_EQ(model.readingOverlayKey(), "");
    EXPECT_FALSE(model.readingOverlaySource());
    EXPECT_FALSE(model.readingOverlayContext());
    EXPECT_TRUE(model.readingOverlayLinked());
    EXPECT_TRUE(model.readingOverlay().entries().empty());
    // The empty state is built directly, as the inspection read from its JSON would be.
    EXPECT_EQ(model.readingOverlay(), ReadingOverlayModel(PDFInspection::emptyState(), PDFEdits{}));
    // The reads above must not leave an entry behind, as there is no project it could belong to.
    EXPECT_FALSE(model.overlayCache);
}

TEST_F(DocumentReadingOverlay, TheKeyNamesProjectRevisionAndShownDocumentAndTheCacheFollowsIt) {
    LocalProject project = checked({"1", "2", "3"});
    openStored(project);
    // The key is the id, the revision and the candidate switch, separated by spaces, so each of
    // the three can make the cached entry out of date.
    const std::string base =
        model.project()->id.text() + ' ' + std::to_string(model.project()->revision);
    EXPECT_EQ(model.readingOverlayKey(), base + " false");

    // Compares addresses, because an overlay worked out again would have an equal value and hide a
    // missed cache.
    const ReadingOverlayModel* first = &model.readingOverlay();
    EXPECT_EQ(&model.readingOverlay(), first) << "read again from the cache";
    ASSERT_TRUE(model.overlayCache);
    EXPECT_EQ(model.overlayCache->first, base + " false");

    model.setShowCandidate(true);
    EXPECT_EQ(model.readingOverlayKey(), base + " true");
    model.readingOverlay();
    EXPECT_EQ(model.overlayCache->first, base + " true") << "recomputed for the checked output";

    model.setShowCandidate(false);
    LocalProject copy = *model.project();
    PDFEdits draft = copy.edits;
    draft.title = "Edited";
    // The edit goes through a copy and update(), which gives the project a new revision; the last
    // check shows that the old key no longer labels the cache.
    copy.change(draft, clock);
    model.update(copy);
    settle();
    model.readingOverlay();
    EXPECT_EQ(model.overlayCache->first, model.project()->id.text() + ' ' +
                                             std::to_string(model.project()->revision) + " false");
    EXPECT_NE(model.overlayCache->first, base + " false");
}

// Element edits prepare only their own elements again: the navigator rows and the overlay always
// equal those worked out afresh for the new draft, and the overlay is kept while every edited
// element keeps its role.
TEST_F(DocumentReadingOverlay, ElementEditsKeepTheOverlayUnlessARoleChanges) {
    openStored(currentProject(nodes({"1", "2", "3"})));
    // Fills the cache, so that there is an overlay to keep.
    model.readingOverlay();
    // Holding the shared pointer keeps the first overlay alive. Its address cannot be reused, so
    // the later inequality really means a different object.
    const std::shared_ptr<const ReadingOverlayModel> first = model.overlayCache->second;
    // Besides comparing values, this calls readingOverlay(), which brings the cache up to date
    // before the pointer checks that follow.
    const auto expectFresh = [&] {
        const LocalProject& project = *model.project();
        EXPECT_EQ(model.structureRows(), StructureRow::rows(*project.inspection, project.edits));
        EXPECT_EQ(model.readingOverlay(), ReadingOverlayModel(*project.inspection, project.edits));
    };
    model.setElementLanguage("2", "fr");
    settle();
    expectFresh();
    EXPECT_EQ(model.overlayCache->second, first) << "kept: no role changed";

    LocalProject copy = *model.project();
    PDFEdits draft = copy.edits;
    NodeEdit heading;
    heading.id = "3";
    // Tag 3 was made as "P", so this is a real change of role, unlike the language edit above.
    heading.role = "H1";
    draft.nodes.push_back(heading);
    copy.change(draft, clock);
    model.update(copy);
    settle();
    expectFresh();
    EXPECT_NE(model.overlayCache->second, first) << "numbered again for the new role";
}

TEST_F(DocumentReadingOverlay, TheSourceIsTheCheckedOutputOnlyWhileItIsShownWithEvidence) {
    // One output tag named 7 against three original ones: both the count and the id tell which
    // inspection came back.
    LocalProject project = checked({"7"});
    PDFEdits draft;
    draft.title = "Draft title";
    // Set on the field itself, so the evidence that checked() prepared stays in place.
    project.edits = draft;
    openStored(project);

    auto source = model.readingOverlaySource();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->first->nodes.size(), 3u) << "the original";
    EXPECT_EQ(source->second.title, "Draft title");

    model.setShowCandidate(true);
    source = model.readingOverlaySource();
    ASSERT_TRUE(source);
    ASSERT_EQ(source->first->nodes.size(), 1u) << "the checked output";
    EXPECT_EQ(source->first->nodes[0].id, "7");
    // The draft title belongs to the original and must not travel with the checked output.
    EXPECT_EQ(source->second, PDFEdits{}) << "with no edits";
}

TEST_F(DocumentReadingOverlay, ShowingTheCandidateWithoutEvidenceKeepsTheOriginalLinked) {
    LocalProject project = currentProject(nodes({"1"}));
    // Candidate bytes alone bring no inspection of the output, so there is nothing but the
    // original to draw the overlay from.
    project.candidate = SharedBytes(byteView("%PDF-1.7 checked"));
    openStored(project);
    model.setShowCandidate(true);
    EXPECT_TRUE(model.readingOverlayLinked());
    EXPECT_EQ(model.readingOverlaySource()->first->nodes.size(), 1u);
    // The key follows the switch even though the source fell back to the original.
    EXPECT_TRUE(model.readingOverlayKey().ends_with(" true"));
}

TEST_F(DocumentReadingOverlay, TheCheckedOutputLinksOnlyWithTheSameTagsInTheSameOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> outputIDs;
        bool structurePlan;
        bool orderEdit;
        bool linked;
    };
    // Ids are compared position by position: 1, 3, 2 holds the same tags as 1, 2, 3 and still does
    // not link. The last two rows have equal ids, so only the draft can break their link.
    const Case cases[] = {
        {"same ids, same order", {"1", "2", "3"}, false, false, true},
        {"one id differs", {"1", "2", "9"}, false, false, false},
        {"order differs", {"1", "3", "2"}, false, false, false},
        {"one tag fewer", {"1", "2"}, false, false, false},
        {"structure plan in the draft", {"1", "2", "3"}, true, false, false},
        {"reading-order edit in the draft", {"1", "2", "3"}, false, true, false},
    };
    for (const Case& c : cases) {
        LocalProject project = checked(c.outputIDs);
        // An empty plan is enough: its presence in the draft unlinks the output, whatever it
        // contains.
        if (c.structurePlan)
            project.edits.structure.emplace();
        if (c.orderEdit)
            project.edits.orders.push_back({"1", {"2", "3"}});
        openStored(project);
        EXPECT_TRUE(model.readingOverlayLinked()) << c.name << ": the original is shown";
        model.setShowCandidate(true);
        EXPECT_EQ(model.readingOverlayLinked(), c.linked) << c.name;
        EXPECT_EQ(model.readingOverlayContext()->linked, c.linked) << c.name;
        // The next row first expects the original to be shown, so the switch has to go back.
        model.setShowCandidate(false);
    }
}

TEST_F(DocumentReadingOverlay, TheContextCarriesTheModelSelectionAndDisplaySwitch) {
    openStored(checked({"1", "2", "3"}));
    model.setSelectedNode("2");
    model.setShowReadingOrder(true);
    const std::optional<ReadingOverlayContext> context = model.readingOverlayContext();
    ASSERT_TRUE(context);
    // The same object as the cached overlay, not an equal copy.
    EXPECT_EQ(context->model.get(), &model.readingOverlay());
    EXPECT_EQ(context->modelKey, model.readingOverlayKey());
    EXPECT_EQ(context->selectedTag, "2");
    EXPECT_TRUE(context->showAll);
    EXPECT_TRUE(context->linked);
}

TEST_F(DocumentReadingOverlay, PickingATagSelectsItShowsTheStructureAndHintsOnce) {
    openStored(checked({"1", "2", "3"}));
    // Starts from another tag, another section and a hidden inspector, so that each effect of the
    // pick is a visible change.
    model.setSelectedNode("1");
    model.setSidebarSection("Checks");
    model.setShowInspector(false);
    std::vector<std::string> order;
    QObject::connect(&model, &DocumentModel::selectedNodeChanged, [&] {
        // Reads the page at the moment the signal arrives. If the page were set after the
        // selection, the entry would say page 0.
        order.push_back("selected with page " +
                        std::to_string(model.pendingSelectionPage.value_or(0)));
    });
    // Copies the callback out of a temporary context, so it has to work after that context is
    // gone.
    const auto select = model.readingOverlayContext()->select;

    select("2", 4);
    EXPECT_EQ(order, std::vector<std::string>{"selected with page 4"})
        << "the page is set before the selection";
    EXPECT_EQ(model.selectedNode(), "2");
    EXPECT_EQ(model.sidebarSection(), "Structure");
    EXPECT_TRUE(model.showInspector());
    EXPECT_EQ(model.notice(), hint);
    // This stored flag is what the second pick relies on to stay without a hint.
    EXPECT_EQ(preferences.value("pageClickHintShown"), QVariant(true));

    // The already selected tag again: selection and page stay, the panels still follow.
    model.setNotice(std::nullopt);
    model.setSidebarSection("Checks");
    model.setShowInspector(false);
    // Cleared so that page 9 from the next pick would show up if it were taken.
    model.pendingSelectionPage.reset();
    select("2", 9);
    EXPECT_EQ(order.size(), 1u);
    EXPECT_FALSE(model.pendingSelectionPage);
    EXPECT_EQ(model.sidebarSection(), "Structure");
    EXPECT_TRUE(model.showInspector());
    EXPECT_FALSE(model.notice()) << "the hint is shown once";
}

TEST_F(DocumentReadingOverlay, PickingATagWithoutAnElementKeepsTheSelectionAndSaysWhy) {
    openStored(checked({"1", "2", "3"}));
    model.setSelectedNode("1");
    // No element in the tree has this id. The selection and the page are left alone, and the
    // notice gives the reason in place of the usual hint.
    model.readingOverlayContext()->select("unlinked 20 0", 2);
    EXPECT_EQ(model.selectedNode(), "1");
    EXPECT_EQ(model.notice(), "This tag was added by a repair and has no element in the sidebar.");
    EXPECT_FALSE(model.pendingSelectionPage);
}

TEST_F(DocumentReadingOverlay, TheCallbackDoesNothingOnceTheModelIsGone) {
    std::function<void(const std::string&, std::int64_t)> select;
    {
        DocumentModel other{DocumentServices{engine, store, panels, preferences, systemLog, clock,
                                             executor, diagnostics, FileSystem::real(),
                                             recognition}};
        LocalProject project = currentProject(nodes({"1"}));
        store.stored[project.id] = project;
        other.openProject(project.id);
        settle();
        ASSERT_TRUE(other.project());
        // The callback leaves the block while the model it came from is destroyed at the closing
        // brace.
        select = other.readingOverlayContext()->select;
    }
    select("1", 1);
    // The preferences belong to the fixture and outlive the model, so a pick that still took
    // effect would leave its flag here.
    EXPECT_FALSE(preferences.value("pageClickHintShown"));
}

} // namespace
} // namespace pelorin::test
