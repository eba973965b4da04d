// The Checks section of the document sidebar after a real validation, by the staged engine and
// validator, of a conformance file that fails a rule: what a screen reader hears of each finding
// of the independent validator while its row is collapsed.

#include "Pelorin/ui/panels/DocumentSidebar.h"
#include "Pelorin/ui/widgets/DisclosureGroup.h"
#include "tests/model_document/StagedApplication.h"

#include <QAccessible>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace pelorin::test {
namespace {

TEST(SidebarEndToEnd, AFindingIsHeardWithItsRulesDescriptionWhileCollapsed) {
    const TemporaryFolder folder;
    const std::filesystem::path file = corpusFolder() / "pdfua1" / "7.1-t10-fail-a.pdf";
    StagedApplication app(folder);
    DocumentModel& model = app.model;
    ASSERT_NO_FATAL_FAILURE(app.open(file));
    ASSERT_NO_FATAL_FAILURE(app.validate());
    ASSERT_TRUE(model.project()->evidence->machine);
    const std::vector<ValidationRule>& failed = model.project()->evidence->machine->failedRules;
    ASSERT_FALSE(failed.empty());

    DocumentSidebar sidebar(model, model.project());
    model.setSidebarSection("Checks");
    sidebar.show();
    for (const ValidationRule& rule : failed) {
        SCOPED_TRACE(rule.id());
        const auto* group = sidebar.findChild<DisclosureGroup*>(
            QStringLiteral("checks.rule.%1").arg(QString::fromStdString(rule.id())));
        ASSERT_NE(group, nullptr);
        EXPECT_FALSE(group->expanded());
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(&group->toggle());
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->text(QAccessible::Name).toStdString(), "PDF/UA \u00B7 " + rule.clause);
        EXPECT_FALSE(rule.description.empty());
        EXPECT_EQ(heard->text(QAccessible::Description).toStdString(), rule.description);
    }
}

} // namespace
} // namespace pelorin::test
