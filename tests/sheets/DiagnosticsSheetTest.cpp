// The diagnostics sheet: the report it shows is the one it saves, in one piece, where the person
// chooses; cancelling writes nothing and a failed write keeps the sheet open with the failure.

#include "Pelorin/ui/settings/DiagnosticsSheet.h"
#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/ui/settings/AppVersion.h"
#include "Pelorin/ui/settings/DiagnosticsSources.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/shell/SheetPresenter.h"
#include "core/diagnostics/DiagnosticsReport.h"
#include "core/evidence/ValidatorIdentity.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/AgentDoubles.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/ui/UiDoubles.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <fstream>

namespace pelorin::test {
namespace {

constexpr const char* crashName = "core.pelorin.1000.8f3a.4242.1781000000000000.zst";

class Diagnostics : public ModelFixture {
protected:
    TemporaryFolder folder;
    DiagnosticsSources sources{"1.4 build 212",    folder / "system", folder / "resources",
                               folder / "crashes", diagnostics,       clock};
    RecordingAnnouncer announcer;
    int closed = 0;

    Diagnostics() {
        folder.write(std::filesystem::path("crashes") / crashName, "");
        installExecutable(folder / "resources", "pdf-validator/pdf-validator");
    }

    static void installExecutable(const std::filesystem::path& root, const std::string& relative) {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << "#!/bin/sh\n";
        std::filesystem::permissions(root / relative, std::filesystem::perms::owner_all);
    }

    std::unique_ptr<DiagnosticsSheet> makeSheet() {
        auto sheet = std::make_unique<DiagnosticsSheet>(model, panels, sources, announcer,
                                                        [this] { ++closed; });
        sheet->show();
        return sheet;
    }
    static QByteArray contents(const std::filesystem::path& file) {
        QFile read(QString::fromStdString(file.string()));
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }
};

TEST_F(Diagnostics, ShowsTheCurrentReportWithoutTheDocumentsStrings) {
    openStored(currentProject({}, "Quarterly secrets.pdf"));
    model.setError("The engine stopped before it answered.");
    model.setError("Quarterly secrets.pdf could not be read.");
    const auto sheet = makeSheet();

    EXPECT_EQ(sheet->preview()->text(), sheet->report()) << "the text shown";
    EXPECT_EQ(sheet->report().toStdString(),
              DiagnosticsSheet::currentReport(model, sources).text());
    const std::string text = sheet->report().toStdString();
    for (const std::string& line : std::vector<std::string>{
             "Pelorin diagnostics\n", "Generated: " + clock.now().iso8601() + "\n",
             std::string("App version: 1.4 build 212\n"), "PDF engine: Pelorin PDF Engine 0.11.0\n",
             "Validator: Pelorin PDF Validator 0.1.0\n",
             "Recent error messages this session (1):\n- The engine stopped before it answered.\n",
             "1 more left out because they may mention a document.\n",
             "Crash report names (1):\n- " + std::string(crashName) + "\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(text.find("Quarterly"), std::string::npos);
}

TEST_F(Diagnostics, WithoutADocumentTheEngineIsNotYetRecorded) {
    const std::string text = DiagnosticsSheet::currentReport(model, sources).text();
    EXPECT_NE(text.find("PDF engine: Recorded after a document is inspected\n"), std::string::npos);
}

TEST_F(Diagnostics, SavesExactlyTheShownTextOrNothing) {
    const std::filesystem::path kept = folder / "kept" / DiagnosticsSheet::proposedName;
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> chosen;
        bool written;
    };
    const std::vector<Case> cases{
        {"confirmed", kept, true},
        {"over an earlier report", kept, true},
        {"cancelled", std::nullopt, false},
        {"a folder that is gone", folder / "gone" / "Pelorin-diagnostics.txt", false},
    };
    std::filesystem::create_directories(kept.parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(std::filesystem::path("kept") / DiagnosticsSheet::proposedName, "earlier");
        const QByteArray before = contents(kept);
        model.setNotice(std::nullopt);
        announcer.said.clear();
        closed = 0;
        const auto sheet = makeSheet();
        sheet->saveButton()->click();
        ASSERT_TRUE(panels.savePanel);
        EXPECT_EQ(panels.savePanel->type, SaveFileType::plainText);
        EXPECT_EQ(panels.savePanel->proposedName, "Pelorin-diagnostics.txt");
        EXPECT_EQ(panels.savePanel->message,
                  "Choose where to keep this file. It is not sent anywhere.");
        panels.chosen(c.chosen ? std::optional(QUrl::fromLocalFile(
                                     QString::fromStdString(c.chosen->string())))
                               : std::nullopt);

        if (c.written) {
            EXPECT_EQ(contents(kept), sheet->report().toUtf8());
            EXPECT_EQ(model.notice(), "Diagnostics saved. Nothing was sent.");
            EXPECT_EQ(closed, 1);
        } else {
            EXPECT_EQ(contents(kept), before) << "nothing written";
            EXPECT_EQ(model.notice(), std::nullopt);
            EXPECT_EQ(closed, 0) << "the sheet stays";
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kept.parent_path()),
                                std::filesystem::directory_iterator()),
                  1)
            << "no temporary file is left beside it";
        const bool failed = c.chosen && !c.written;
        EXPECT_EQ(sheet->error()->text().isEmpty(), !failed);
        if (failed) {
            EXPECT_TRUE(announcer.said.contains(sheet->error()->text())) << "announced";
        }
    }
}

TEST_F(Diagnostics, ASheetClosedBeforeThePanelAnswersWritesNothing) {
    makeSheet()->saveButton()->click();
    const std::filesystem::path destination = folder / "late.txt";
    panels.chosen(QUrl::fromLocalFile(QString::fromStdString(destination.string())));
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_EQ(model.notice(), std::nullopt);
}

TEST_F(Diagnostics, TheMainWindowsDiagnosticsFlagPresentsTheSheet) {
    test::AgentDoubles agentDoubles;
    AgentController agents{agentDoubles.services()};
    agents.setEditor(&model);
    ContentView view(model, agents);
    view.show();
    model.setShowDiagnostics(true);
    ASSERT_NE(view.sheets().current(), nullptr);
    auto* sheet = view.sheets().current()->findChild<DiagnosticsSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->saveButton()->text(), "Save…");
    sheet->saveButton()->click();
    panels.chosen(QUrl::fromLocalFile(QString::fromStdString((folder / "saved.txt").string())));
    EXPECT_EQ(view.sheets().current(), nullptr) << "saving dismisses the sheet";
    EXPECT_FALSE(model.showDiagnostics());
}

TEST(DiagnosticsVersions, TheAppVersionNamesWhatTheBuildWasGiven) {
    struct Case {
        const char* version;
        const char* build;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{"1.4", "212", "1.4 build 212"},
                                           {"1.4", "", "1.4"},
                                           {"", "212", "212"},
                                           {"", "", "Development build"}})
        EXPECT_EQ(AppVersion::text(c.version, c.build), c.text) << c.version << "|" << c.build;
}

TEST_F(Diagnostics, TheValidatorLineNamesTheOneInstalledNow) {
    const TemporaryFolder resources;
    sources.resourcesRoot = resources.path();
    EXPECT_EQ(sources.validatorName(), "Not installed");
    installExecutable(resources.path(), "pdf-validator/pdf-validator");
    EXPECT_EQ(sources.validatorName(), ValidatorIdentity::nameAndVersion);
    installExecutable(resources.path(), "jre/Contents/Home/bin/java");
    resources.write("verapdf/veraPDF-greenfield-1.30.2.jar", "");
    EXPECT_NE(
        DiagnosticsSheet::currentReport(model, sources).text().find("Validator: veraPDF 1.30.2\n"),
        std::string::npos);
    sources.resourcesRoot.reset();
    EXPECT_EQ(sources.validatorName(), "Not installed") << "no installation";
}

} // namespace
} // namespace pelorin::test
