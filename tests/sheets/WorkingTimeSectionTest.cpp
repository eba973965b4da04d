// The Inspector's working-time section: what it shows of the project's record and how the
// baseline typed in the user's locale and the report switch reach the model.

#include "Pelorin/ui/panels/WorkingTimeSection.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace pelorin::test {
namespace {

class WorkingTime : public ModelFixture {
protected:
    void openWith(std::optional<ActiveWorkRecord> record) {
        LocalProject project = currentProject();
        project.activeWork = record;
        openStored(project);
    }
    // Types `text` into the baseline field of `section` and leaves it.
    static void typeBaseline(WorkingTimeSection& section, const QString& text) {
        section.baselineField()->setText(text);
        emit section.baselineField()->editingFinished();
    }
    std::optional<ActiveWorkRecord> stored() const { return model.project()->activeWork; }
};

TEST_F(WorkingTime, ShowsTheActiveTimeAndHowItComparesWithTheBaseline) {
    const WorkingTimeSection empty(model);
    EXPECT_EQ(empty.activeTime()->text(), "Under 1 min") << "no project";
    EXPECT_TRUE(empty.comparison()->isHidden());
    EXPECT_FALSE(empty.includeInReports()->isChecked());

    struct Case {
        std::int64_t seconds;
        std::optional<std::int64_t> baseline;
        const char* active;
        const char* comparison;
    };
    const std::vector<Case> cases{
        {3725, std::nullopt, "1 h 2 min", nullptr},
        {3599, 60, "59 min", "1 min under your figure of 60 min"},
        {3600, 60, "1 h 0 min", "Same as your figure of 60 min"},
        {5400, 60, "1 h 30 min", "30 min over your figure of 60 min"},
        {59, 0, "Under 1 min", "Same as your figure of 0 min"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        openWith(ActiveWorkRecord{c.seconds, c.baseline, true});
        const WorkingTimeSection section(model);
        EXPECT_EQ(section.activeTime()->text(), c.active);
        EXPECT_EQ(section.comparison()->isHidden(), c.comparison == nullptr);
        if (c.comparison) {
            EXPECT_EQ(section.comparison()->text(), c.comparison);
        }
        EXPECT_EQ(section.baselineField()->text(),
                  c.baseline ? QString::number(*c.baseline) : QString());
        EXPECT_TRUE(section.includeInReports()->isChecked());
    }
}

TEST_F(WorkingTime, FollowsThePublishedProject) {
    openWith(std::nullopt);
    const WorkingTimeSection section(model);
    LocalProject next = *model.project();
    next.activeWork = ActiveWorkRecord{7200, 90, true};
    model.update(next);
    EXPECT_EQ(section.activeTime()->text(), "2 h 0 min");
    EXPECT_EQ(section.comparison()->text(), "30 min over your figure of 90 min");
    EXPECT_TRUE(section.includeInReports()->isChecked());
}

TEST_F(WorkingTime, ReadsTheBaselineInTheUsersLocale) {
    struct Case {
        QLocale locale;
        QString typed;
        std::optional<std::int64_t> stored;
        QString shown;
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const std::vector<Case> cases{
        {german, "1.500", 1500, "1.500"},
        {german, "45", 45, "45"},
        {american, "1,500", 1500, "1,500"},
        {american, " 90 ", 90, "90"},
        {american, "", std::nullopt, ""},
        {american, "-5", 0, "0"},
        {american, "2000000", 1'000'000, "1,000,000"},
        {american, "ninety", 30, "30"},
        {german, "1,5", 30, "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " '" + c.typed.toStdString() + "'");
        openWith(ActiveWorkRecord{120, 30, true});
        WorkingTimeSection section(model, c.locale);
        typeBaseline(section, c.typed);
        settle();
        ASSERT_TRUE(stored());
        EXPECT_EQ(stored()->baselineMinutes, c.stored);
        EXPECT_EQ(stored()->seconds, 120);
        EXPECT_TRUE(stored()->includeInReports) << "the switch is kept";
        EXPECT_EQ(section.baselineField()->text(), c.shown);
    }
}

TEST_F(WorkingTime, TheSwitchKeepsTheBaselineAndSavesQuietly) {
    openWith(std::nullopt);
    WorkingTimeSection section(model);
    settle();
    store.saves.clear();
    const auto revision = model.project()->revision;
    section.includeInReports()->click();
    settle();
    EXPECT_EQ(stored(), (ActiveWorkRecord{0, std::nullopt, true}));
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(store.saves.back().activeWork, stored());
    EXPECT_EQ(model.project()->revision, revision) << "no edit, no undo step";

    typeBaseline(section, "75");
    section.includeInReports()->click();
    settle();
    EXPECT_EQ(stored(), (ActiveWorkRecord{0, 75, false}));
    EXPECT_FALSE(section.includeInReports()->isChecked());
}

TEST_F(WorkingTime, WithoutAProjectNothingIsStored) {
    WorkingTimeSection section(model);
    typeBaseline(section, "60");
    section.includeInReports()->click();
    settle();
    EXPECT_FALSE(model.project());
    EXPECT_TRUE(store.saves.empty());
    EXPECT_EQ(section.baselineField()->text(), "");
    EXPECT_FALSE(section.includeInReports()->isChecked());
}

} // namespace
} // namespace pelorin::test
