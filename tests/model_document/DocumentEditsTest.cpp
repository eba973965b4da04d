// Draft edits of the open project and the agent's commits: the gates, what each member writes
// into the draft, and what a refusal leaves alone.

#include "core/agent/AgentFailure.h"
#include "core/structure/StructurePlan.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

namespace pelorin::test {
namespace {

constexpr const char* notAvailable = "Editing is not available.";
constexpr const char* currentlyUnavailable = "Editing is currently unavailable.";
constexpr const char* silence = "silence";
constexpr const char* languageNotice =
    "Element language saved in the draft. Validate, then check it with the reader your audience "
    "uses.";
constexpr const char* colorNotice = "Color changes saved. Validate to render the output, then "
                                    "review every affected page for contrast and preserved "
                                    "meaning.";
constexpr const char* structureNotice =
    "Structure draft saved. Validate to check the new PDF; a person still needs to review it.";
constexpr const char* badLanguage = "Use a language code such as fr or en-GB.";
constexpr const char* notEditableHere = "This item can't be edited here.";
constexpr const char* agentNotice =
    "Agent action saved. Review the draft and its validation before using the output.";

// The sentence of what the call threw, or "silence".
std::string outcomeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return silence;
}

PDFField field(std::string id, std::string kind, std::string label, bool editable = true) {
    PDFField made;
    made.id = id;
    made.name = std::move(id);
    made.kind = std::move(kind);
    made.label = std::move(label);
    made.editable = editable;
    return made;
}

// A tagged three-page PDF: a reorderable Document with three paragraphs (the second in English),
// a text field, a check box, a locked field, a link and one colour instruction.
LocalProject editableProject() {
    PDFNode root = node("doc", "Document");
    root.children = {"a", "b", "c"};
    root.canReorder = true;
    PDFNode english = node("b", "P", "doc");
    english.language = "en";
    LocalProject project =
        currentProject({root, node("a", "P", "doc"), english, node("c", "P", "doc")});
    PDFInspection inspection = *project.inspection;
    PDFField box = field("agree", "Btn", "Agree");
    box.buttonStates = std::vector<std::string>{"Off", "Yes"};
    inspection.forms = {field("name", "Tx", "Name"), box, field("locked", "Tx", "Locked", false)};
    inspection.links = {PDFLink{"home", 1, "Home"}};
    PDFColorInstruction instruction;
    instruction.id = "c1";
    inspection.colors = std::vector<PDFColorInstruction>{instruction};
    project.inspection = std::move(inspection);
    return project;
}

std::vector<StructureItem> initialPlan() {
    return StructurePlan::initial(*editableProject().inspection);
}

NewFieldEdit emailField(std::string parent = "doc") {
    return NewFieldEdit::create("email", "Email address", "text", 1, {72, 600, 300, 620},
                                std::move(parent), false, false);
}

class DocumentEdits : public ModelFixture {
protected:
    void open(LocalProject project = editableProject()) {
        openStored(project);
        model.setNotice(std::nullopt);
        store.saves.clear();
        clock.advance(60);
    }

    // Changes the open project's draft outside the members under test.
    template <class Change> void withDraft(Change change) {
        LocalProject copy = *model.project();
        PDFEdits draft = copy.edits;
        change(draft);
        copy.change(draft, clock);
        model.update(copy);
        settle();
        store.saves.clear();
        model.setNotice(std::nullopt);
    }

    const PDFEdits& draft() const { return model.project()->edits; }
    std::uint64_t revision() const { return model.project()->revision; }
};

// One call per member, with values that change the fixture's draft while editing is open.
struct Member {
    const char* name;
    const char* closed; // the outcome while editing is closed
    std::function<void(DocumentModel&)> call;
};

const std::vector<Member>& members() {
    static const std::vector<Member> table{
        {"setAdvisoryAside", silence,
         [](DocumentModel& model) { model.setAdvisoryAside("advisory-bookmarks"); }},
        {"setElementLanguage", notAvailable,
         [](DocumentModel& model) { model.setElementLanguage("a", "fr"); }},
        {"applyColors", notAvailable,
         [](DocumentModel& model) {
             model.applyColors({ColorEdit{"c1", "#112233"}});
         }},
        {"setGraphicDismissed", silence,
         [](DocumentModel& model) { model.setGraphicDismissed("figure-1", true); }},
        {"applyStructure", currentlyUnavailable,
         [](DocumentModel& model) { model.applyStructure(initialPlan(), false); }},
        {"applyStructureWithNotes", currentlyUnavailable,
         [](DocumentModel& model) {
             model.applyStructure(initialPlan(), std::map<std::string, TaggingNote>{});
         }},
        {"moveSelected", silence,
         [](DocumentModel& model) {
             model.setSelectedNode("a");
             model.moveSelected(1);
         }},
        {"changeLabels", silence,
         [](DocumentModel& model) { model.changeLabels("forms", "name", "Full name"); }},
        {"applyNavigation", notAvailable,
         [](DocumentModel& model) { model.applyNavigation({}, {}); }},
        {"applySemantics", notAvailable,
         [](DocumentModel& model) {
             model.applySemantics(std::vector<RoleMappingEdit>{}, std::nullopt, std::nullopt);
         }},
        {"applyNewFields", notAvailable,
         [](DocumentModel& model) { model.applyNewFields({emailField()}); }},
        {"changeButtonState", silence,
         [](DocumentModel& model) { model.changeButtonState("agree", "Yes"); }},
    };
    return table;
}

TEST_F(DocumentEdits, ClosedGateThrowsItsSentenceOrStaysSilent) {
    struct Condition {
        const char* name;
        std::function<void()> close;
        std::function<void()> reopen;
    };
    const Condition conditions[] = {
        {"noProject", [] {}, [] {}},
        {"agentControl",
         [this] {
             open();
             model.setAgentControlEnabled(true);
         },
         [this] { model.setAgentControlEnabled(false); }},
        {"repairBarrier",
         [this] {
             LocalProject barred = editableProject();
             PDFInspection inspection = *barred.inspection;
             inspection.repairBarriers = {"The document is encrypted."};
             barred.inspection = std::move(inspection);
             open(barred);
         },
         [] {}},
        {"busy",
         [this] {
             open();
             model.startValidation();
         },
         [this] {
             engine.prepared.emplace(SharedBytes(byteView(std::string("%PDF-1.7 out"))),
                                     evidenceFor(*model.project(), "%PDF-1.7 out"));
             settle();
         }},
    };
    for (const Condition& condition : conditions) {
        condition.close();
        for (const Member& member : members()) {
            SCOPED_TRACE(std::string(condition.name) + " " + member.name);
            model.setError(std::nullopt);
            model.setNotice("Earlier notice.");
            const auto before = model.project();
            EXPECT_EQ(outcomeOf([&] { member.call(model); }), member.closed);
            EXPECT_EQ(model.error(), std::nullopt);
            EXPECT_EQ(model.notice(), "Earlier notice.");
            ASSERT_EQ(model.project().has_value(), before.has_value());
            if (before) {
                EXPECT_EQ(encoded(*model.project()), encoded(*before));
            }
        }
        // Nothing was queued to be saved: only the validation run waits.
        EXPECT_EQ(executor.pending(), std::string(condition.name) == "busy" ? 1u : 0u);
        condition.reopen();
    }

    // The same calls change the project once editing is open.
    for (const Member& member : members()) {
        SCOPED_TRACE(member.name);
        open();
        const std::string before = encoded(*model.project());
        EXPECT_EQ(outcomeOf([&] { member.call(model); }), silence);
        settle();
        EXPECT_EQ(model.error(), std::nullopt);
        EXPECT_NE(encoded(*model.project()), before);
        ASSERT_FALSE(store.saves.empty());
        EXPECT_EQ(encoded(store.saves.back()), encoded(*model.project()));
    }
}

TEST_F(DocumentEdits, AnEditIsOneUndoableChangeSavedAndAnnounced) {
    open();
    const std::uint64_t before = revision();
    model.applyColors({ColorEdit{"c1", "#112233"}});
    EXPECT_EQ(model.notice(), colorNotice);
    EXPECT_FALSE(model.saved());
    settle();
    EXPECT_TRUE(model.saved());
    EXPECT_EQ(revision(), before + 1);
    EXPECT_EQ(model.project()->modifiedAt, clock.now());
    EXPECT_EQ(model.project()->undo.size(), 1u);
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(encoded(store.saves.back()), encoded(*model.project()));

    // The same values again record no second step, and still tell what to do next.
    model.setNotice(std::nullopt);
    model.applyColors({ColorEdit{"c1", "#112233"}});
    settle();
    EXPECT_EQ(revision(), before + 1);
    EXPECT_EQ(model.project()->undo.size(), 1u);
    EXPECT_EQ(model.notice(), colorNotice);
}

// A member's notice replaces the cleared-reviews notice of the update; a member without one
// leaves it standing.
TEST_F(DocumentEdits, MemberNoticeReplacesTheClearedReviewsNotice) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"applyColors", colorNotice},
        {"applyNavigation",
         "That change cleared the checked PDF and 2 recorded reviews. Undo brings them back."},
    };
    for (const auto& [name, notice] : cases) {
        SCOPED_TRACE(name);
        LocalProject reviewed = editableProject();
        addReviews(reviewed, 2);
        open(reviewed);
        if (std::string(name) == "applyColors")
            model.applyColors({ColorEdit{"c1", "#112233"}});
        else
            model.applyNavigation({}, {});
        EXPECT_EQ(model.notice(), notice);
        EXPECT_FALSE(model.project()->evidence);
    }
}

TEST_F(DocumentEdits, RefusedValuesChangeNothing) {
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* sentence;
    };
    const Case cases[] = {
        {"unknownColor",
         [this] {
             model.applyColors({ColorEdit{"c9", "#112233"}});
         },
         "Choose unique color instructions from this PDF and use six-digit colors such as "
         "#18202B."},
        {"labelsOffTheDocument",
         [this] {
             model.applyNavigation({}, std::vector{PageLabelRange{2, "D", "", 1}});
         },
         nullptr},
        {"unknownFontToEmbed",
         [this] { model.applySemantics(std::nullopt, std::nullopt, {{"font-9"}}); }, nullptr},
        {"fieldOffThePages",
         [this] {
             NewFieldEdit control = emailField();
             control.page = 4;
             model.applyNewFields({control});
         },
         "\"email\": choose a page from 1 to 3."},
        {"emptyPlan", [this] { model.applyStructure({}, true); }, nullptr},
        {"languageCode", [this] { model.setElementLanguage("a", "english1"); }, badLanguage},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        open();
        model.setNotice("Earlier notice.");
        const std::string before = encoded(*model.project());
        const std::string sentence = outcomeOf(row.call);
        if (row.sentence)
            EXPECT_EQ(sentence, row.sentence);
        else
            EXPECT_NE(sentence, silence);
        settle();
        EXPECT_EQ(encoded(*model.project()), before);
        EXPECT_TRUE(store.saves.empty());
        EXPECT_EQ(model.notice(), "Earlier notice.");
        EXPECT_EQ(model.error(), std::nullopt);
    }
}

TEST_F(DocumentEdits, LanguageCodesOfAnInspectedElement) {
    struct Case {
        const char* code;
        bool accepted;
    };
    const Case cases[] = {{"fr", true},    {"en-GB", true},     {"zh-Hant-TW", true},
                          {"f", false},    {"english1", false}, {"", false},
                          {"en\n", false}, {"en-", false},      {"x-123456789", false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::PrintToString(row.code));
        open();
        const std::string outcome = outcomeOf([&] { model.setElementLanguage("a", row.code); });
        if (row.accepted) {
            EXPECT_EQ(outcome, silence);
            ASSERT_EQ(draft().nodes.size(), 1u);
            EXPECT_EQ(draft().nodes.front().id, "a");
            EXPECT_EQ(draft().nodes.front().language, row.code);
            EXPECT_EQ(model.notice(), languageNotice);
        } else {
            EXPECT_EQ(outcome, badLanguage);
            EXPECT_TRUE(draft().nodes.empty());
        }
    }
    EXPECT_EQ(outcomeOf([&] { model.setElementLanguage("gone", "fr"); }),
              "That element is no longer in this PDF.");
}

TEST_F(DocumentEdits, TheElementsOwnLanguageIsNoEdit) {
    open();
    model.setElementLanguage("b", "en");
    EXPECT_TRUE(draft().nodes.empty());

    // Other properties of the element's edit stay; its language goes, and the edit moves last.
    withDraft([](PDFEdits& edits) {
        NodeEdit alt;
        alt.id = "b";
        alt.alt = "A chart";
        NodeEdit role;
        role.id = "c";
        role.role = "H1";
        edits.nodes = {alt, role};
    });
    model.setElementLanguage("b", "de");
    ASSERT_EQ(draft().nodes.size(), 2u);
    EXPECT_EQ(draft().nodes.back().language, "de");
    EXPECT_EQ(draft().nodes.back().alt, "A chart");
    model.setElementLanguage("b", "en");
    ASSERT_EQ(draft().nodes.size(), 2u);
    EXPECT_EQ(draft().nodes.back().language, std::nullopt);
    EXPECT_EQ(draft().nodes.back().alt, "A chart");
}

// An edit of one element copies neither the draft's other element edits nor the draft kept for
// undo: the new draft, the undo step and the draft before hold those edits at one address.
TEST_F(DocumentEdits, AnEditSharesTheOtherElementEdits) {
    open();
    withDraft([](PDFEdits& edits) {
        for (int index = 0; index < 500; ++index) {
            NodeEdit alt;
            alt.id = "figure " + std::to_string(index);
            alt.alt = "A chart";
            edits.nodes.push_back(std::move(alt));
        }
    });
    const PDFEdits before = draft();
    model.setElementLanguage("a", "fr");
    settle();
    ASSERT_EQ(draft().nodes.size(), 501u);
    EXPECT_EQ(draft().nodes.back().language, "fr");
    EXPECT_EQ(&draft().nodes[300], &before.nodes[300]);
    EXPECT_EQ(&model.project()->undo.back()->nodes[300], &before.nodes[300]);
    // The saved copy shares them too.
    ASSERT_FALSE(store.saves.empty());
    EXPECT_EQ(&store.saves.back().edits.nodes[300], &before.nodes[300]);
}

TEST_F(DocumentEdits, LanguageOfAStructurePlanElement) {
    open();
    withDraft([](PDFEdits& edits) { edits.structure = initialPlan(); });
    const auto languageOfC = [this] {
        const auto& plan = *draft().structure;
        return std::ranges::find(plan, std::string("c"), &StructureItem::id)->language;
    };
    model.setElementLanguage("c", "fr");
    EXPECT_EQ(languageOfC(), "fr");
    EXPECT_TRUE(draft().nodes.empty());
    EXPECT_EQ(outcomeOf([&] { model.setElementLanguage("gone", "fr"); }),
              "That element is no longer in the structure draft.");
    EXPECT_EQ(outcomeOf([&] { model.setElementLanguage("c", "en\n"); }),
              "Use a language code such as en-GB or hi.");
    EXPECT_EQ(languageOfC(), "fr");
}

TEST_F(DocumentEdits, EmptyListsAndAbsentLists) {
    open();
    withDraft([](PDFEdits& edits) {
        edits.colors = std::vector<ColorEdit>{{"c1", "#000000"}};
        edits.bookmarks = {BookmarkEdit{}};
    });
    model.applyColors({});
    EXPECT_EQ(draft().colors, std::nullopt);

    model.applyNavigation({}, std::nullopt);
    EXPECT_EQ(draft().pageLabels, std::nullopt) << "no table: the document's labels stay";
    model.applyNavigation({}, std::vector<PageLabelRange>{});
    ASSERT_TRUE(draft().outline);
    EXPECT_TRUE(draft().outline->empty());
    ASSERT_TRUE(draft().pageLabels);
    EXPECT_TRUE(draft().pageLabels->empty());
    EXPECT_TRUE(draft().bookmarks.empty());

    model.applyNewFields({});
    EXPECT_EQ(draft().newFields, std::nullopt);

    model.applySemantics(std::vector<RoleMappingEdit>{}, std::nullopt, std::vector<std::string>{});
    ASSERT_TRUE(draft().roleMap);
    EXPECT_TRUE(draft().roleMap->empty());
    EXPECT_EQ(draft().unicodeMaps, std::nullopt);
    EXPECT_EQ(draft().embedFonts, std::nullopt);
}

TEST_F(DocumentEdits, MovingTheSelectedElementInReadingOrder) {
    open();
    struct Step {
        const char* selected;
        int offset;
        std::vector<std::string> order; // empty: no order edit in the draft
        bool saved;
    };
    const Step steps[] = {
        {"a", -1, {}, false},             // the first child cannot go earlier
        {"c", 1, {}, false},              // the last cannot go later
        {"doc", 1, {}, false},            // the root has no parent
        {"a", 1, {"b", "a", "c"}, true},  // from the inspected order
        {"a", 1, {"b", "c", "a"}, true},  // from the draft's order
        {"a", 2, {"b", "c", "a"}, false}, // beyond the end
        {"a", -1, {"b", "a", "c"}, true},
        {"a", -1, {}, true}, // back to the inspected order: no edit left
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.selected) + " " + std::to_string(step.offset));
        model.setSelectedNode(step.selected);
        model.moveSelected(step.offset);
        settle();
        if (step.order.empty()) {
            EXPECT_TRUE(draft().orders.empty());
        } else {
            ASSERT_EQ(draft().orders.size(), 1u);
            EXPECT_EQ(draft().orders.front().id, "doc");
            EXPECT_EQ(draft().orders.front().children, step.order);
        }
        EXPECT_EQ(store.saves.size(), step.saved ? 1u : 0u);
        EXPECT_EQ(model.notice(), std::nullopt);
        store.saves.clear();
    }
    EXPECT_EQ(model.project()->undo.size(), 4u);
}

TEST_F(DocumentEdits, MovingIsRefusedUnderAFixedParentOrAStructurePlan) {
    LocalProject fixed = editableProject();
    PDFInspection inspection = *fixed.inspection;
    inspection.nodes.front().canReorder = false;
    fixed.inspection = std::move(inspection);
    open(fixed);
    model.setSelectedNode("a");
    model.moveSelected(1);
    settle();
    EXPECT_TRUE(draft().orders.empty());
    EXPECT_TRUE(store.saves.empty());
    EXPECT_EQ(model.error(), std::nullopt);

    open();
    withDraft([](PDFEdits& edits) { edits.structure = initialPlan(); });
    model.setSelectedNode("a");
    model.moveSelected(1);
    EXPECT_EQ(model.error(),
              "Change reading order in Structure workspace while a structure plan is active.");
    EXPECT_TRUE(draft().orders.empty());
}

TEST_F(DocumentEdits, LabelsOfFieldsAndLinks) {
    struct Case {
        const char* kind;
        const char* id;
        const char* label;
        bool edited; // the draft keeps a label edit for the item
        const char* notice;
    };
    const Case cases[] = {
        {"forms", "name", "Full name", true, "Field label saved to the draft."},
        {"forms", "name", "Name", false, "Field label saved to the draft."},
        {"forms", "agree", "Agree", true, "Field label saved to the draft."},
        {"links", "home", "Go to the home page", true, "Link description saved to the draft."},
        {"links", "home", "Home", false, "Link description saved to the draft."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.id) + " " + row.label);
        open();
        // An earlier edit of the same item is replaced, not added to.
        withDraft([&](PDFEdits& edits) {
            auto& labels = std::string(row.kind) == "forms" ? edits.forms : edits.links;
            labels = {LabelEdit{row.id, "Earlier"}};
        });
        model.changeLabels(row.kind, row.id, row.label);
        const auto& labels = std::string(row.kind) == "forms" ? draft().forms : draft().links;
        if (row.edited)
            EXPECT_EQ(labels, (std::vector<LabelEdit>{{row.id, row.label}}));
        else
            EXPECT_TRUE(labels.empty());
        EXPECT_EQ(model.notice(), row.notice);
    }

    const std::pair<const char*, const char*> refused[] = {
        {"forms", "locked"}, {"forms", "gone"}, {"links", "gone"}, {"pages", "name"}};
    for (const auto& [kind, id] : refused) {
        SCOPED_TRACE(std::string(kind) + " " + id);
        open();
        model.setError(std::nullopt);
        model.changeLabels(kind, id, "Label");
        EXPECT_EQ(model.error(), notEditableHere);
        EXPECT_EQ(model.notice(), std::nullopt);
        EXPECT_TRUE(draft().forms.empty() && draft().links.empty());
    }
}

TEST_F(DocumentEdits, StructurePlanAndPendingTagEdits) {
    open();
    withDraft([](PDFEdits& edits) {
        NodeEdit role;
        role.id = "a";
        role.role = "H1";
        edits.nodes = {role};
        edits.orders = {OrderEdit{"doc", {"b", "a", "c"}}};
        edits.title = "Kept";
    });
    EXPECT_EQ(outcomeOf([&] { model.applyStructure(initialPlan(), false); }),
              "Undo pending tag-property and order edits before starting a structure plan. "
              "Metadata edits can stay.");
    EXPECT_FALSE(draft().structure);

    model.applyStructure(initialPlan(), true);
    EXPECT_EQ(draft().structure, initialPlan());
    EXPECT_TRUE(draft().nodes.empty());
    EXPECT_TRUE(draft().orders.empty());
    EXPECT_EQ(draft().title, "Kept");
    EXPECT_EQ(model.notice(), structureNotice);
}

// New form controls join containers of the plan, so a plan without their container is refused.
TEST_F(DocumentEdits, StructurePlanMustKeepTheNewControlsContainer) {
    open();
    model.applyNewFields({emailField()});
    std::vector<StructureItem> plan = initialPlan();
    plan.front().role = "Sect";
    model.applyStructure(plan, false);
    EXPECT_EQ(draft().structure, plan);
    plan.front().role = "P";
    EXPECT_EQ(outcomeOf([&] { model.applyStructure(plan, false); }),
              "\"email\": choose a reading-order container. Tag the document first if none is "
              "listed.");
}

TEST_F(DocumentEdits, TaggingNotesAreStoredWithoutAnUndoStep) {
    const std::map<std::string, TaggingNote> notes{
        {"a", TaggingNote{"high", "A heading", false, std::nullopt}}};
    struct Case {
        const char* name;
        std::optional<std::map<std::string, TaggingNote>> stored;
        std::optional<std::map<std::string, TaggingNote>> given;
        std::size_t saves;
    };
    const Case cases[] = {
        {"new notes", std::nullopt, notes, 2},
        {"equal notes", notes, notes, 1},
        {"empty notes differ from none", std::nullopt, std::map<std::string, TaggingNote>{}, 2},
        {"notes removed", notes, std::nullopt, 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        LocalProject project = editableProject();
        project.taggingNotes = row.stored;
        open(project);
        const std::uint64_t before = revision();
        model.applyStructure(initialPlan(), row.given);
        settle();
        EXPECT_EQ(model.project()->taggingNotes, row.given);
        EXPECT_EQ(revision(), before + 1);
        EXPECT_EQ(model.project()->undo.size(), 1u);
        EXPECT_EQ(store.saves.size(), row.saves);
        EXPECT_EQ(encoded(store.saves.back()), encoded(*model.project()));
        EXPECT_EQ(model.notice(), structureNotice);
        EXPECT_TRUE(model.saved());
    }
    // Undo takes the plan back and leaves the notes.
    LocalProject undone = *model.project();
    undone.undoChange(clock);
    EXPECT_FALSE(undone.edits.structure);
    EXPECT_EQ(undone.taggingNotes, std::nullopt);
}

TEST_F(DocumentEdits, ProjectListsOutsideTheDraft) {
    LocalProject project = editableProject();
    project.setAsideAdvisories = std::vector<std::string>{"m", "b"};
    open(project);
    model.advisoryCache.emplace("key", std::vector<AdvisoryFinding>{});
    const std::uint64_t before = revision();
    model.setAdvisoryAside("c");
    model.setAdvisoryAside("b");
    EXPECT_EQ(model.project()->setAsideAdvisories, (std::vector<std::string>{"b", "c", "m"}));
    EXPECT_FALSE(model.advisoryCache);

    model.setGraphicDismissed("g2", true);
    model.setGraphicDismissed("g1", true);
    model.setGraphicDismissed("g1", true);
    EXPECT_EQ(model.project()->dismissedGraphics, (std::vector<std::string>{"g1", "g2"}));
    model.setGraphicDismissed("g1", false);
    model.setGraphicDismissed("g2", false);
    EXPECT_EQ(model.project()->dismissedGraphics, std::nullopt);

    settle();
    EXPECT_EQ(revision(), before);
    EXPECT_TRUE(model.project()->undo.empty());
    EXPECT_TRUE(draft().isEmpty());
    EXPECT_EQ(encoded(store.saves.back()), encoded(*model.project()));
}

TEST_F(DocumentEdits, ButtonStateReplacesTheFieldsEarlierState) {
    open();
    model.changeButtonState("agree", "Yes");
    model.changeButtonState("agree", "Off");
    EXPECT_EQ(draft().buttonStates, (std::vector<ButtonStateEdit>{{"agree", "Off"}}));
    EXPECT_EQ(model.notice(), "The selected value and appearance will be synchronized in the "
                              "checked copy. Validate and test the saved control in your reader.");

    model.setNotice(std::nullopt);
    model.changeButtonState("agree", "Maybe");
    EXPECT_EQ(model.error(), "Choose a state supported by the existing checkbox or radio group.");
    EXPECT_EQ(draft().buttonStates, (std::vector<ButtonStateEdit>{{"agree", "Off"}}));
    EXPECT_EQ(model.notice(), std::nullopt);
}

class AgentCommits : public DocumentEdits {
protected:
    // The open project as the agent bridge changed it.
    LocalProject agentChanged() {
        LocalProject changed = *model.project();
        PDFEdits edits = changed.edits;
        edits.title = "Set by the agent";
        changed.edits = edits;
        return changed;
    }

    static std::string codeOf(QFuture<void> future) {
        try {
            future.waitForFinished();
        } catch (const AgentFailure& failure) {
            return failure.code + ": " + failure.message;
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return "success";
    }
};

TEST_F(AgentCommits, SavesThenShowsTheAgentsProject) {
    open();
    model.setAgentControlEnabled(true);
    model.setShowCandidate(true);
    const std::uint64_t before = revision();
    const std::string client = std::string(79, 'c') + "éclair";
    auto committed = model.commitAgent(agentChanged(), client, "Set the title");
    EXPECT_TRUE(model.busy());
    EXPECT_EQ(model.stage(), "Saving the agent action locally…");
    EXPECT_EQ(revision(), before) << "nothing is shown before it is stored";
    settle();
    EXPECT_EQ(codeOf(committed), "success");
    EXPECT_EQ(revision(), before + 1);
    EXPECT_EQ(draft().title, "Set by the agent");
    ASSERT_TRUE(model.project()->agentActivity);
    ASSERT_EQ(model.project()->agentActivity->size(), 1u);
    const AgentActivity& line = model.project()->agentActivity->back();
    EXPECT_EQ(line.client, std::string(79, 'c') + "é");
    EXPECT_EQ(line.action, "Set the title");
    EXPECT_EQ(line.revision, before + 1);
    EXPECT_EQ(line.date, clock.now());
    EXPECT_EQ(model.project()->modifiedAt, clock.now());
    EXPECT_TRUE(model.project()->undo.empty());
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(encoded(store.saves.back()), encoded(*model.project()));
    EXPECT_TRUE(model.saved());
    EXPECT_FALSE(model.showCandidate());
    EXPECT_EQ(model.notice(), agentNotice);
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(model.stage(), "");
}

TEST_F(AgentCommits, RefusalsAndFailuresPublishNothing) {
    struct Case {
        const char* name;
        std::function<LocalProject()> arrange;
        const char* outcome;
    };
    const Case cases[] = {
        {"busy",
         [this] {
             model.startValidation();
             return agentChanged();
         },
         "busy: Another operation is running."},
        {"historyFull",
         [this] {
             LocalProject changed = agentChanged();
             changed.agentActivity = std::vector<AgentActivity>(DocumentModel::agentHistoryLimit,
                                                                AgentActivity::create("c", "a", 1));
             return changed;
         },
         "history_full: This project has reached its agent-history limit. Export its PDF and "
         "report."},
        {"saveFails",
         [this] {
             store.failures.push_back("The disk is full.");
             return agentChanged();
         },
         "The disk is full."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        open();
        LocalProject changed = row.arrange();
        const bool wasBusy = model.busy();
        const std::string before = encoded(*model.project());
        auto committed = model.commitAgent(changed, "Client", "Set the title");
        if (!wasBusy) {
            settle();
            EXPECT_FALSE(model.busy());
            EXPECT_EQ(model.stage(), "");
        }
        EXPECT_EQ(codeOf(committed), row.outcome);
        EXPECT_EQ(encoded(*model.project()), before);
        EXPECT_EQ(model.notice(), std::nullopt);
        EXPECT_TRUE(store.saves.empty());
        engine.prepared.emplace(SharedBytes(byteView(std::string("%PDF-1.7 out"))),
                                evidenceFor(*model.project(), "%PDF-1.7 out"));
        settle();
    }
}

} // namespace
} // namespace pelorin::test
