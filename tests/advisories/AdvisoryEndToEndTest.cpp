// The advisory checks of a real document as the application runs them: the staged engine's
// layout facts, the on-device scan on a low-priority worker, and the sheet acting on what they
// found.

#include "Pelorin/model/advisories/AdvisorySheetModel.h"
#include "Pelorin/model/shell/LowPriorityExecutor.h"
#include "core/checks/Advisories.h"
#include "core/pdf/PageLayerServices.h"
#include "core/storage/ProjectStore.h"
#include "core/storage/SymmetricKey.h"
#include "tests/model_document/ApplicationModel.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/StructureTree.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>

namespace pelorin::test {
namespace {

// Milliseconds, as waitFor takes them. It is an upper bound: the wait ends as soon as its
// condition holds.
constexpr int twoMinutes = 120'000;

// One English page: a heading, a paragraph, a French paragraph, a paragraph whose "click here"
// is a link annotation no tag holds, and a paragraph drawn white on the white page.
Bytes advisoryFixture() {
    // Each tree.mark opens the tagged content that the matching endMarked closes, so the two must
    // stay paired around the text they tag.
    FixtureDocument document;
    StructureTree tree(document);
    ContentStream content;
    QPDFObjectHandle page = document.addPage();
    QPDFObjectHandle top = tree.add(tree.root(), "Document");
    tree.mark(top, "H1", page, content);
    content.text(72, 780, 18, "Annual report").endMarked();
    tree.mark(top, "P", page, content);
    content.text(72, 740, 11, "The committee met in March to review the budget and the plans.")
        .endMarked();
    tree.mark(top, "P", page, content);
    content.text(72, 710, 11, "Le conseil municipal a vote le budget de la ville pour les deux")
        .text(72, 696, 11, "prochaines annees avec une large majorite des voix exprimees.")
        .endMarked();
    tree.mark(top, "P", page, content);
    content.text(72, 650, 11, "For the full figures,").text(190, 650, 11, "click here").endMarked();
    tree.mark(top, "P", page, content);
    // Gray 1 is white and gray 0 is black. The fill is set back before the mark ends so that text
    // added later would be visible again.
    content.fillGray(1)
        .text(72, 600, 11, "Internal reviewer note kept out of sight")
        .fillGray(0)
        .endMarked();
    document.setContents(page, content);
    // The rectangle encloses the words drawn at x 190 on baseline 650: it spans 188 to 240 across
    // and 646 to 662 up. Move the text and the rectangle has to move with it, or the link no
    // longer covers "click here".
    QPDFObjectHandle link = document.add(
        "<< /Type /Annot /Subtype /Link /Rect [188 646 240 662] /Border [0 0 0] /Contents "
        "(click here) /A << /S /URI /URI (https://example.org/figures) >> >>");
    page.replaceKey("/Annots", QPDFObjectHandle::newArray({link}));
    // The declared language is what makes the French paragraph a passage in another language.
    document.catalog().replaceKey("/Lang", QPDFObjectHandle::newString("en"));
    return document.bytes();
}

// The application's engine, store and document model wired together over one temporary folder,
// with the scan replaced by a wrapper that records its priority and then does the real work. The
// folder must outlive this object, since the jobs and projects lie inside it.
struct Application {
    explicit Application(const TemporaryFolder& folder)
        : engine(stageFolder() / "lib/pelorin/resources", folder / "jobs",
                 PageLayerServices::engineServices()),
          store(folder / "projects", [key = SymmetricKey::random()] { return key; }) {
        model.advisoryExecutor = &scans;
        // The real scan, noting the scheduling priority of the thread it runs on.
        model.advisoryScan = [this](const SharedBytes& pdf, const PDFInspection& inspection,
                                    const PDFEdits& edits,
                                    const std::optional<AdvisoryFacts>& facts,
                                    const std::optional<std::string>& reason,
                                    const std::function<bool()>& isCancelled) {
            // On Linux a nice value belongs to a thread, so the thread id gives the worker's own
            // value and not that of the main thread.
            scanNiceness = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
            return DocumentModel::scanOnThisComputer(pdf, inspection, edits, facts, reason,
                                                     isCancelled);
        };
    }

    // Members are built in the order declared: running takes the engine, the store and the
    // settings, and model refers into running, so none of these can move below its user.
    LocalEngine engine;
    ProjectStore store;
    MemoryPreferencesBackend settings;
    ApplicationModel running{engine, store, settings};
    DocumentModel& model = running.model;
    LowPriorityExecutor scans;
    // Written on the thread that scans and read by the test, hence atomic.
    std::atomic<int> scanNiceness = 0;
};

// Runs the advisory checks and waits for their report.
void refresh(DocumentModel& model) {
    // The future finishing does not prove success, because a failed run finishes too. The report
    // is therefore checked separately, and the status sentence is printed if there is none.
    QFuture<void> run = model.refreshAdvisories();
    ASSERT_TRUE(waitFor([&] { return run.isFinished(); }, twoMinutes));
    ASSERT_TRUE(model.advisoryReport()) << model.advisoryStatus().value_or("no status");
}

std::vector<AdvisoryRow> rowsOf(AdvisorySheetModel& sheet, std::string_view check) {
    // Choosing the check changes the sheet itself, so the sheet stays on this section after the
    // call.
    sheet.setCheck(std::string(check));
    std::vector<AdvisoryRow> rows;
    for (const AdvisoryBlock& block : sheet.section())
        if (const auto* row = std::get_if<AdvisoryRow>(&block))
            rows.push_back(*row);
    return rows;
}

AdvisoryButton buttonOf(const AdvisoryRow& row, const std::string& label) {
    for (const auto& part : row.parts)
        if (const auto* controls = std::get_if<AdvisoryControls>(&part))
            for (const AdvisoryControl& control : *controls)
                if (const auto* button = std::get_if<AdvisoryButton>(&control))
                    if (button->label == label)
                        return *button;
    // A missing label is recorded as a failure without ending the test, and an empty button is
    // returned.
    ADD_FAILURE() << "no button " << label;
    return {};
}

TEST(AdvisoryEndToEnd, FindsTheLinkThePassageAndTheHiddenTextAndActsOnThem) {
    const TemporaryFolder folder;
    const Bytes pdf = advisoryFixture();
    folder.write("Annual report.pdf", std::string(pdf.begin(), pdf.end()));
    Application app(folder);
    DocumentModel& model = app.model;
    model.startOpen(
        QUrl::fromLocalFile(QString::fromStdString((folder / "Annual report.pdf").string())));
    ASSERT_TRUE(waitFor([&] { return !model.busy(); }, twoMinutes));
    // The message is only evaluated when the assertion fails, which is exactly when there is an
    // error to dereference.
    ASSERT_EQ(model.error(), std::nullopt) << *model.error();
    refresh(model);
    // A higher nice value means a lower priority, so the scan must run at least at the executor's
    // value.
    EXPECT_GE(app.scanNiceness.load(), LowPriorityExecutor::niceness)
        << "the scan gives way to the rest of the application";

    const AdvisoryReport& report = *model.advisoryReport();
    ASSERT_EQ(report.links.size(), 1u);
    EXPECT_EQ(report.links[0].text, "click here");
    ASSERT_EQ(report.language.passages.size(), 1u);
    EXPECT_EQ(report.language.passages[0].language, "fr");
    ASSERT_EQ(report.hiddenLines.size(), 1u);
    EXPECT_EQ(report.hiddenLines[0].text, "Internal reviewer note kept out of sight");

    AdvisorySheetModel sheet(model, [] {});
    // Leaving the link as it is filters the sheet and not the scan: the second run still reports
    // one link, while the sheet lists none.
    buttonOf(rowsOf(sheet, Advisories::links).at(0), "Leave as is").press();
    refresh(model);
    EXPECT_EQ(model.advisoryReport()->links.size(), 1u);
    EXPECT_TRUE(rowsOf(sheet, Advisories::links).empty());

    const std::vector<AdvisoryRow> passages = rowsOf(sheet, Advisories::language);
    ASSERT_EQ(passages.size(), 1u);
    const std::string element = *report.language.passages[0].elementID;
    // No refresh follows this press. The row goes because the draft now declares a language for
    // the element.
    buttonOf(passages[0], "Set element language").press();
    EXPECT_EQ(sheet.message(), std::nullopt);
    EXPECT_TRUE(rowsOf(sheet, Advisories::language).empty());
    bool declared = false;
    // The edit must name both the passage's element and the recognized language; either one alone
    // does not count.
    for (const NodeEdit& edit : model.project()->edits.nodes)
        declared = declared || (edit.id == element && edit.language == "fr");
    EXPECT_TRUE(declared);
    // Acting on the link and the passage leaves the hidden line's row in place.
    EXPECT_EQ(rowsOf(sheet, Advisories::hidden).size(), 1u);
}

} // namespace
} // namespace pelorin::test
