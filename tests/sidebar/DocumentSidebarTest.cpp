// The document sidebar offscreen over a real document model: the tag list and the selected
// element follow each other, the search, the section switch and the actions.

#include "Pelorin/ui/panels/DocumentSidebar.h"

#include "Pelorin/ui/panels/StructureRowModel.h"
#include "Pelorin/ui/widgets/DisclosureGroup.h"
#include "core/structure/StructurePlan.h"
#include "tests/evidence/EvidenceFixture.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/AccessibleReading.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace pelorin::test {
namespace {

// A document root with a figure and `paragraphs` paragraphs, in this order.
LocalProject tagged(int paragraphs = 2) {
    PDFNode root = node("root", "Document");
    std::vector<PDFNode> nodes = {root, node("fig", "Figure", "root")};
    nodes.back().label = "Harbour map";
    for (int i = 0; i < paragraphs; ++i) {
        nodes.push_back(node("p" + std::to_string(i), "P", "root"));
        nodes.back().label = "Paragraph text " + std::to_string(i);
    }
    for (std::size_t i = 1; i < nodes.size(); ++i)
        nodes[0].children.push_back(nodes[i].id);
    return currentProject(nodes);
}

class DocumentSidebarTest : public ModelFixture {
protected:
    std::unique_ptr<DocumentSidebar> sidebar;

    void open(const LocalProject& project) {
        openStored(project);
        sidebar = std::make_unique<DocumentSidebar>(model, model.project());
        QObject::connect(&model, &DocumentModel::projectChanged, sidebar.get(),
                         [this] { sidebar->setProject(model.project()); });
        sidebar->resize(260, 600);
        sidebar->show();
    }

    template <typename Part = QWidget> Part* part(const QString& identifier) const {
        Part* found = sidebar->findChild<Part*>(identifier);
        EXPECT_NE(found, nullptr) << identifier.toStdString();
        return found;
    }
    QListView* list() const { return part<QListView>(QStringLiteral("structure.list")); }
    QLineEdit* search() const { return part<QLineEdit>(QStringLiteral("structure.search")); }
    // The ids of the listed rows, in order.
    std::vector<std::string> listed() const {
        std::vector<std::string> ids;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            ids.push_back(list()
                              ->model()
                              ->index(row, 0)
                              .data(StructureRowModel::idRole)
                              .toString()
                              .toStdString());
        return ids;
    }
    std::optional<std::string> selectedInList() const {
        const QModelIndexList chosen = list()->selectionModel()->selectedIndexes();
        if (chosen.size() != 1)
            return std::nullopt;
        return chosen.first().data(StructureRowModel::idRole).toString().toStdString();
    }
    QString header() const { return part<QLabel>(QStringLiteral("structure.header"))->text(); }
    DisclosureGroup* rule(const ValidationRule& failed) const {
        return part<DisclosureGroup>(
            QStringLiteral("checks.rule.%1").arg(QString::fromStdString(failed.id())));
    }
    QPushButton* button(const QString& text) const {
        for (auto* found : sidebar->findChildren<QPushButton*>())
            if (found->text() == text)
                return found;
        return nullptr;
    }
    QAction* clear() const { return search()->findChild<QAction*>("structure.search.clear"); }
};

TEST_F(DocumentSidebarTest, TheListAndTheSelectedElementFollowEachOther) {
    open(tagged());
    int changes = 0;
    QObject::connect(&model, &DocumentModel::selectedNodeChanged, [&] { ++changes; });

    list()->setCurrentIndex(list()->model()->index(1, 0));
    EXPECT_EQ(model.selectedNode(), "fig");
    EXPECT_EQ(changes, 1);

    model.setSelectedNode("p1");
    EXPECT_EQ(selectedInList(), "p1");
    EXPECT_EQ(changes, 2) << "following the model writes nothing back";

    model.setSelectedNode(std::nullopt);
    EXPECT_EQ(selectedInList(), std::nullopt);
    EXPECT_EQ(changes, 3);
}

TEST_F(DocumentSidebarTest, SearchFiltersTheListAsTypedAndTheClearButtonShowsEveryRow) {
    open(tagged());
    EXPECT_EQ(header(), "4 elements");
    EXPECT_FALSE(clear()->isVisible());

    QTest::keyClicks(search(), "HARB");
    EXPECT_EQ(listed(), std::vector<std::string>{"fig"});
    EXPECT_EQ(header(), "4 elements") << "the count is of all rows";
    EXPECT_TRUE(clear()->isVisible());

    search()->setText("  harbour");
    EXPECT_TRUE(listed().empty()) << "the search is never trimmed";

    clear()->trigger();
    EXPECT_EQ(search()->text(), "");
    EXPECT_EQ(listed(), (std::vector<std::string>{"root", "fig", "p0", "p1"}));
    EXPECT_FALSE(clear()->isVisible());
}

// At the narrowest sidebar the header of a planned structure wraps rather than losing its end.
TEST_F(DocumentSidebarTest, TheHeaderOfAPlanIsShownWholeAtTheNarrowestWidth) {
    LocalProject planned = tagged(2773);
    planned.edits.structure = StructurePlan::initial(*planned.inspection);
    open(planned);
    sidebar->resize(210, 600);
    QCoreApplication::sendPostedEvents();
    auto* label = part<QLabel>(QStringLiteral("structure.header"));
    ASSERT_EQ(label->text(), "2775 draft elements, not yet in the PDF");
    const QRect needed =
        label->fontMetrics().boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text());
    EXPECT_LE(needed.width(), label->contentsRect().width());
    EXPECT_LE(needed.height(), label->contentsRect().height());
}

TEST_F(DocumentSidebarTest, ASelectionMadeElsewhereClearsOnlyASearchThatHidesIt) {
    open(tagged());
    search()->setText("paragraph");
    model.setSelectedNode("p1");
    EXPECT_EQ(search()->text(), "paragraph") << "its row is listed";
    EXPECT_EQ(selectedInList(), "p1");

    model.setSelectedNode(std::nullopt);
    EXPECT_EQ(search()->text(), "paragraph") << "no selection changes nothing";

    model.setSelectedNode("fig");
    EXPECT_EQ(search()->text(), "");
    EXPECT_EQ(selectedInList(), "fig");
}

TEST_F(DocumentSidebarTest, ASelectionMadeElsewhereScrollsItsRowIntoView) {
    open(tagged(300));
    model.setSelectedNode("p290");
    const auto visible = [&] {
        const QModelIndex index = list()->selectionModel()->selectedIndexes().value(0);
        return list()->viewport()->rect().intersects(list()->visualRect(index));
    };
    QCoreApplication::processEvents();
    EXPECT_TRUE(visible());
}

TEST_F(DocumentSidebarTest, TheSectionSwitchFollowsTheModelBothWays) {
    open(tagged());
    expectRadioGroup(*part(QStringLiteral("sidebar.section")), "Sidebar");
    part<QToolButton>(QStringLiteral("sidebar.section.Checks"))->click();
    EXPECT_EQ(model.sidebarSection(), "Checks");
    expectRadioGroup(*part(QStringLiteral("sidebar.section")), "Sidebar");
    EXPECT_TRUE(part(QStringLiteral("checks"))->isVisible());
    EXPECT_FALSE(list()->isVisible());

    model.setSidebarSection("Structure");
    EXPECT_TRUE(part<QToolButton>(QStringLiteral("sidebar.section.Structure"))->isChecked());
    EXPECT_TRUE(list()->isVisible());

    // Assistive technology toggles a segment rather than clicking it.
    part<QToolButton>(QStringLiteral("sidebar.section.Checks"))->toggle();
    EXPECT_EQ(model.sidebarSection(), "Checks");
}

TEST_F(DocumentSidebarTest, AnAdvisoryStatusAloneRedrawsTheAdvisoryChecks) {
    open(tagged());
    model.setSidebarSection("Checks");
    const QString failed =
        "These checks could not finish on this computer. Review this area by hand.";
    model.setAdvisoryStatus(failed.toStdString());
    // The checks drawn before go at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList texts;
    for (auto* label :
         part(QStringLiteral("checks.advisory.advisory-links"))->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(failed)) << texts.join(" | ").toStdString();
}

TEST_F(DocumentSidebarTest, WithoutTagsTheEmptyStateSaysWhy) {
    LocalProject project = currentProject();
    PDFInspection inspection = *project.inspection;
    inspection.authoringReason = "";
    project.inspection = inspection;
    open(project);
    EXPECT_TRUE(part(QStringLiteral("structure.empty"))->isVisible());
    EXPECT_EQ(part<QLabel>(QStringLiteral("structure.empty.description"))->text(),
              "Open the structure workspace to create tags for this PDF.");
}

TEST_F(DocumentSidebarTest, ActionsWaitWhileTheAgentHasControlButCheckedPagesStayOpen) {
    LocalProject project = tagged();
    validate(project);
    PDFInspection output = *project.evidence->inspection;
    output.pageCount = 5;
    output.checks = {check("unknown-check", "Something", "fail")};
    project.evidence->inspection = output;
    project.evidence->machine =
        MachineValidation{"fail",
                          "PDF/UA-1",
                          {ValidationRule{std::vector<std::string>{"root/document[0]/pages[2]"},
                                          "ISO 14289-1:2014", "7.1", "1", "Tagged."}},
                          "required",
                          "required"};
    open(project);
    model.setSidebarSection("Checks");
    auto* structure = part<QPushButton>(QStringLiteral("structure.open"));
    auto* tools = part<QPushButton>(QStringLiteral("checks.tools.unknown-check"));
    rule(project.evidence->machine->failedRules[0])->setExpanded(true);
    QPushButton* page = button(QStringLiteral("Show checked page 3"));
    ASSERT_NE(page, nullptr);

    model.setAgentControlEnabled(true);
    EXPECT_FALSE(structure->isEnabled());
    EXPECT_FALSE(tools->isEnabled());
    EXPECT_TRUE(page->isEnabled());
    model.setAgentControlEnabled(false);
    EXPECT_TRUE(structure->isEnabled());
    EXPECT_TRUE(tools->isEnabled());

    model.setShowInspector(false);
    tools->click();
    EXPECT_TRUE(model.showInspector()) << "a check without a tool of its own opens the inspector";

    model.setSelectedNode("fig");
    page->click();
    EXPECT_TRUE(model.showCandidate());
    EXPECT_EQ(model.selectedNode(), std::nullopt);
    EXPECT_EQ(model.selectedPage(), 3);

    structure->click();
    EXPECT_TRUE(model.showStructure());
}

// Every finding whose repair is a tab of the document tools opens that tab: the engine's tab
// order check and the validator's PDF/UA identification rule.
TEST_F(DocumentSidebarTest, FindingsOpenTheToolsTabThatRepairsThem) {
    LocalProject project = tagged();
    validate(project);
    PDFInspection output = *project.evidence->inspection;
    output.checks = {check("tab-order", "Tab order", "fail")};
    project.evidence->inspection = output;
    const ValidationRule identification{std::nullopt, "ISO 14289-1:2014", "5", "1",
                                        "PDF/UA identification."};
    project.evidence->machine =
        MachineValidation{"fail", "PDF/UA-1", {identification}, "required", "required"};
    open(project);
    model.setSidebarSection("Checks");

    part<QPushButton>(QStringLiteral("checks.tools.tab-order"))->click();
    EXPECT_TRUE(model.showTools());
    EXPECT_EQ(model.toolsTab(), "Navigation");
    model.setShowTools(false);

    rule(identification)->setExpanded(true);
    part<QPushButton>(
        QStringLiteral("checks.tools.%1").arg(QString::fromStdString(identification.id())))
        ->click();
    EXPECT_TRUE(model.showTools());
    EXPECT_EQ(model.toolsTab(), "Standard");
}

// A failed rule's places and pages are made when its row is first expanded, and kept expanded
// with them when the Checks section is drawn again; Tab reaches them right after the rule's
// arrow and before the next rule's, as if they had been made with it.
TEST_F(DocumentSidebarTest, AFailedRulesPlacesAreMadeOnExpansionAndReachedByTabAfterItsArrow) {
    LocalProject project = tagged();
    validate(project);
    PDFInspection output = *project.evidence->inspection;
    output.pageCount = 5;
    project.evidence->inspection = output;
    const auto failed = [](const char* test, const char* place) {
        return ValidationRule{std::vector<std::string>{place}, "ISO 14289-1:2014", "7.1", test,
                              "Tagged."};
    };
    const std::vector<ValidationRule> rules = {failed("1", "root/document[0]/pages[1]"),
                                               failed("2", "root/document[0]/pages[3]")};
    project.evidence->machine =
        MachineValidation{"fail", "PDF/UA-1", rules, "required", "required"};
    open(project);
    model.setSidebarSection("Checks");
    EXPECT_EQ(button(QStringLiteral("Show checked page 2")), nullptr);

    DisclosureGroup* first = rule(rules[0]);
    first->setExpanded(true);
    EXPECT_EQ(button(QStringLiteral("Show checked page 4")), nullptr) << "the other stays unmade";
    std::vector<QString> reached;
    QWidget* at = first->toggle().nextInFocusChain();
    for (; at != &rule(rules[1])->toggle() && at != &first->toggle(); at = at->nextInFocusChain())
        if (at->isVisible() && (at->focusPolicy() & Qt::TabFocus)) {
            const QString text = at->property("text").toString();
            reached.push_back(text.isEmpty() ? at->accessibleName() : text);
        }
    EXPECT_EQ(at, &rule(rules[1])->toggle());
    EXPECT_EQ(reached, (std::vector<QString>{QStringLiteral("Places where this rule failed"),
                                             QStringLiteral("Show checked page 2")}));
    const auto* places = first->findChild<QPlainTextEdit*>(QStringLiteral("checks.rule.places"));
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(places->toPlainText(), QStringLiteral("root/document[0]/pages[1]"));
    EXPECT_TRUE(places->isReadOnly());

    // A change of appearance draws the section again.
    sidebar->setPalette(QPalette(Qt::darkGray));
    EXPECT_TRUE(rule(rules[0])->expanded());
    QPushButton* page = button(QStringLiteral("Show checked page 2"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
}

TEST_F(DocumentSidebarTest, TheSearchClearButtonIsReachedByTab) {
    open(tagged());
    search()->setText("p");
    std::vector<QString> reached;
    QWidget* first = sidebar->nextInFocusChain();
    for (QWidget* at = first; at && reached.size() < 50; at = at->nextInFocusChain()) {
        if (at->isVisible() && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus))
            reached.push_back(at->accessibleName().isEmpty() ? at->objectName()
                                                             : at->accessibleName());
        if (at->nextInFocusChain() == first)
            break;
    }
    for (const char* wanted : {"sidebar.section.Structure", "sidebar.section.Checks", "Find a tag",
                               "Clear tag search", "Tags", "structure.open"})
        EXPECT_NE(std::find(reached.begin(), reached.end(), QString::fromLatin1(wanted)),
                  reached.end())
            << wanted;
}

} // namespace
} // namespace pelorin::test
