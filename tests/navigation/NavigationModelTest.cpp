// The navigation editor's loading, saving, leaving and heading proposal, over a fake host.

#include "core/base/Uuid.h"
#include "tests/navigation/NavigationFixture.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::NavigationTest;

constexpr const char* pageLabelRefusal = "Page-label ranges start on physical page 1, increase "
                                         "without duplicates and use a positive start number.";

TEST_F(NavigationTest, LoadsEachDraftFromTheEditElseTheDocument) {
    struct Case {
        const char* name;
        std::function<void(PDFEdits&)> draft;
        std::vector<OutlineEntry> entries; // new flat bookmarks compared without their ids
        std::vector<PageLabelRange> labels;
    };
    const std::vector<OutlineEntry> kept{{"a", std::nullopt, "Intro", std::nullopt},
                                         {"a1", "a", "Scope", std::nullopt},
                                         {"a2", "a", "Terms", std::nullopt},
                                         {"b", std::nullopt, "Body", std::nullopt}};
    const std::vector<PageLabelRange> documentLabels{{1, "r", "", 1}, {5, "D", "", 1}};
    std::vector<OutlineEntry> withFlat = kept;
    withFlat.push_back({"", std::nullopt, "Annex", 9});
    withFlat.push_back({"", std::nullopt, "Index", 10});
    const std::vector<Case> cases{
        {"no edits: the document's outline, destinations kept", [](PDFEdits&) {}, kept,
         documentLabels},
        {"flat bookmarks follow at the top level",
         [](PDFEdits& edits) {
             edits.bookmarks = {{"Annex", 9}, {"Index", 10}};
         },
         withFlat, documentLabels},
        {"an outline edit is used exactly, bookmarks the user removed stay gone",
         [](PDFEdits& edits) {
             edits.outline = std::vector<OutlineEntry>{{"b", std::nullopt, "Body", 6}};
             edits.bookmarks = {{"Annex", 9}};
         },
         {{"b", std::nullopt, "Body", 6}},
         documentLabels},
        {"an empty outline edit and an empty label edit",
         [](PDFEdits& edits) {
             edits.outline = std::vector<OutlineEntry>{};
             edits.pageLabels = std::vector<PageLabelRange>{};
         },
         {},
         {}},
        {"labels from the draft",
         [](PDFEdits& edits) {
             edits.pageLabels = std::vector<PageLabelRange>{{1, "A", "x", 2}};
         },
         kept,
         {{1, "A", "x", 2}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test::FakeNavigationHost fake;
        fake.open = test::navigationProject();
        test.draft(fake.open->edits);
        NavigationModel loaded{fake, executor, {}};
        loaded.load();
        std::vector<OutlineEntry> entries = loaded.entries();
        for (OutlineEntry& entry : entries)
            if (entry.id.size() == 36) {
                EXPECT_EQ(Uuid::parse(entry.id)->text(), entry.id) << "upper-case UUID";
                entry.id.clear();
            }
        EXPECT_EQ(entries, test.entries);
        EXPECT_EQ(loaded.labels(), test.labels);
        EXPECT_FALSE(loaded.changed());
        EXPECT_EQ(loaded.selected(), loaded.entries().empty()
                                         ? std::nullopt
                                         : std::optional(loaded.entries().front().id));
    }

    test::FakeNavigationHost none; // no project open
    NavigationModel empty{none, executor, {}};
    empty.load();
    EXPECT_TRUE(empty.entries().empty());
    EXPECT_TRUE(empty.labels().empty());
    EXPECT_EQ(empty.pageCount(), 1);
}

TEST_F(NavigationTest, SavingStoresBothDraftsAndClosesOnlyOnSuccess) {
    model.load();
    model.save();
    EXPECT_EQ(closes, 1) << "unchanged: closes";
    EXPECT_TRUE(host.stores.empty()) << "unchanged: nothing stored";

    // Ranges entered as 5 then 1 are stored as 1 then 5; the sheet keeps its own order.
    while (!model.labels().empty())
        model.removeLabelRange(0);
    model.addLabelRange();
    model.setLabelPage(0, 5);
    model.addLabelRange();
    model.setLabelPage(1, 1);
    model.setLabelStyle(1, "r");
    host.open->edits.bookmarks = {{"Old", 2}};
    model.save();
    ASSERT_EQ(host.stores.size(), 1u);
    EXPECT_EQ(host.stores[0].labels,
              (std::vector<PageLabelRange>{{1, "r", "", 1}, {5, "D", "", 1}}));
    EXPECT_EQ(host.stores[0].outline, model.entries());
    EXPECT_EQ(model.labels().front().page, 5);
    EXPECT_TRUE(host.open->edits.bookmarks.empty());
    EXPECT_EQ(closes, 2);
}

// A save that changes only the bookmarks stores no label table, so the document keeps its own
// labels, or stays without any, and a label table stored earlier in the draft stays.
TEST_F(NavigationTest, SavingOnlyBookmarksLeavesThePageLabelsAlone) {
    const std::vector<PageLabelRange> drafted{{1, "A", "x", 2}};
    for (const bool labelled : {true, false}) {
        for (const bool draftedBefore : {true, false}) {
            SCOPED_TRACE(std::string(labelled ? "labelled" : "unlabelled") +
                         (draftedBefore ? ", labels drafted before" : ""));
            test::FakeNavigationHost fake;
            fake.open = test::navigationProject();
            if (!labelled) {
                PDFInspection inspection = *fake.open->inspection;
                inspection.pageLabels = std::vector<PageLabelRange>{};
                fake.open = LocalProject::make("Manual.pdf", SharedBytes(Bytes{'p', 'd', 'f'}),
                                               std::move(inspection));
            }
            if (draftedBefore)
                fake.open->edits.pageLabels = drafted;
            NavigationModel edited{fake, executor, {}};
            edited.load();
            edited.setTitle("Introduction");
            edited.save();
            ASSERT_EQ(fake.stores.size(), 1u);
            EXPECT_EQ(fake.stores[0].labels, std::nullopt);
            EXPECT_EQ(fake.open->edits.pageLabels,
                      draftedBefore ? std::optional(drafted) : std::nullopt);
        }
    }
}

TEST_F(NavigationTest, ARefusedSaveStaysOpenWithItsErrorAcrossModes) {
    model.load();
    model.setLabelPage(1, 1); // two ranges on page 1
    model.save();
    EXPECT_EQ(model.error(), pageLabelRefusal);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(host.stores.empty());
    EXPECT_TRUE(model.changed()) << "the drafts stay as the user left them";
    model.setMode(NavigationModel::Mode::labels);
    model.setMode(NavigationModel::Mode::bookmarks);
    EXPECT_EQ(model.error(), pageLabelRefusal) << "switching modes keeps the error";

    // The outline is checked before the labels.
    model.setTitle("   ");
    model.save();
    EXPECT_EQ(model.error(), "Every bookmark needs a title and a valid destination. New "
                             "bookmarks need a physical page number.");

    host.editing = false;
    model.setTitle("Intro");
    model.save();
    EXPECT_EQ(model.error(), "Editing is not available.");
    EXPECT_EQ(closes, 0);
}

TEST_F(NavigationTest, CancelAsksOnlyWhenSomethingChanged) {
    model.load();
    model.cancel();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(model.confirmCancel());

    model.setTitle("Introduction");
    model.addLabelRange();
    const std::vector<OutlineEntry> entries = model.entries();
    const std::vector<PageLabelRange> labels = model.labels();
    model.cancel();
    EXPECT_TRUE(model.confirmCancel());
    EXPECT_EQ(closes, 1);
    model.keepEditing();
    EXPECT_FALSE(model.confirmCancel());
    EXPECT_EQ(model.entries(), entries) << "Keep editing loses nothing";
    EXPECT_EQ(model.labels(), labels);
    model.cancel();
    model.discard();
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(host.stores.empty());
    EXPECT_FALSE(host.open->edits.outline);
}

TEST_F(NavigationTest, TheAdvisoryRequestOpensTheProposalOnceOverTheWorkingOutline) {
    host.proposeBookmarks = true;
    host.open->edits.bookmarks = {{"Annex", 9}};
    model.load();
    EXPECT_FALSE(host.proposeBookmarks) << "the request is consumed";
    EXPECT_TRUE(model.proposing());
    EXPECT_FALSE(model.proposal()) << "the page text is read off the GUI thread";
    settle();
    ASSERT_TRUE(model.proposal());
    EXPECT_EQ(*model.proposal(), answer);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].outline, model.entries()) << "the draft carries the working outline";
    EXPECT_TRUE(read[0].bookmarks.empty());

    NavigationModel again{host, executor, {}};
    again.load();
    EXPECT_FALSE(again.proposing()) << "reopening does not propose again";

    // A proposal closed before its result arrives shows nothing.
    model.proposeFromHeadings();
    model.closeProposal();
    settle();
    EXPECT_FALSE(model.proposing());
    EXPECT_FALSE(model.proposal());
}

TEST_F(NavigationTest, ProposedHeadingsAppendAndSelectTheFirstAdded) {
    model.load();
    model.addProposed({});
    EXPECT_EQ(model.selected(), "a") << "none added: the selection stays";
    EXPECT_FALSE(model.changed());

    model.chooseParent("a1"); // a's own child: refused, so the error line shows
    ASSERT_TRUE(model.error());
    model.addProposed({{"p1", std::nullopt, "Findings", 4, "h1"}, {"p2", "p1", "Method", 4, "h2"}});
    EXPECT_EQ(ids(model.entries()), (std::vector<std::string>{"a", "a1", "a2", "b", "p1", "p2"}));
    EXPECT_EQ(model.selected(), "p1");
    EXPECT_FALSE(model.error());
    EXPECT_TRUE(model.changed());

    // A bookmark sent to another page no longer leads to the heading it was made from.
    EXPECT_EQ(model.selectedEntry()->element, "h1");
    model.setPage(5);
    EXPECT_EQ(model.selectedEntry()->page, 5);
    EXPECT_FALSE(model.selectedEntry()->element);
    EXPECT_EQ(model.entries().back().element, "h2") << "the others keep theirs";
}

TEST_F(NavigationTest, ANavigationReasonReplacesTheEditors) {
    EXPECT_FALSE(model.navigationReason());
    LocalProject project = *host.open;
    PDFInspection inspection = *project.inspection;
    inspection.navigationReason = "";
    project.inspection = inspection;
    host.open = project;
    EXPECT_FALSE(model.navigationReason()) << "an empty reason hides nothing";
    inspection.navigationReason = "The outline could not be read.";
    project.inspection = inspection;
    host.open = project;
    EXPECT_EQ(model.navigationReason(), "The outline could not be read.");
}

} // namespace
} // namespace pelorin
