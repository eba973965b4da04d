// Opens each sheet offscreen over projects at the sizes the engine admits and prints, for each
// size, the longest stall of the GUI thread while the sheet opens, while it takes one keystroke,
// one change of selection, one edit or publication and one button press (see StallClock.h), one
// line each:
//   <sheet> <tab> <size> <tab> <action> <tab> <GUI thread ms> <tab> <wall-clock ms>
// A sheet without such a control leaves its line out. The graphics contrast check runs on a
// worker, so its lines give the worker's time for the whole page and how long a cancellation
// takes to be heard instead.
//   bench_ui [sheet[:size]…]        (default: every sheet at both sizes; names as printed, with
//                                   hyphens for spaces)
// Run with QT_QPA_PLATFORM=offscreen or a display.

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/colour/DocumentColorHost.h"
#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/settings/Preferences.h"
#include "Pelorin/model/shell/ThreadPoolExecutor.h"
#include "Pelorin/model/structure/DocumentStructureHost.h"
#include "Pelorin/model/structure/StructureWorkspaceModel.h"
#include "Pelorin/model/tools/DocumentToolsHost.h"
#include "Pelorin/ui/advisories/AdvisoryWorkspace.h"
#include "Pelorin/ui/colour/ColorWorkspace.h"
#include "Pelorin/ui/drafting/ImageReviewWorkspace.h"
#include "Pelorin/ui/drafting/TaggingProposalView.h"
#include "Pelorin/ui/panels/DocumentSidebar.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/shell/MainWindow.h"
#include "Pelorin/ui/structure/StructureWorkspace.h"
#include "Pelorin/ui/tools/DocumentTools.h"
#include "Pelorin/ui/tools/NavigationWorkspace.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/DisclosureGroup.h"
#include "bench/ui/GeneratedProjects.h"
#include "bench/ui/StallClock.h"
#include "core/base/CancellationError.h"
#include "core/checks/Advisories.h"
#include "core/checks/ContrastAudit.h"
#include "core/checks/ContrastRaster.h"
#include "core/diagnostics/DiagnosticsLog.h"
#include "core/storage/FileSystem.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/support/AgentDoubles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace {

using namespace pelorin;
using bench::StallClock;
namespace Generated = bench::GeneratedProjects;

class QuietAnnouncer final : public Announcer {
public:
    void announce(const QString&) override {}
};

// The project store of the benchmark: opens the one project it holds and forgets every save.
class HeldStore final : public StoreService {
public:
    explicit HeldStore(LocalProject project) : project_(std::move(project)) {}
    void save(const LocalProject&) override {}
    LocalProject open(const Uuid&) override { return project_; }
    std::optional<LocalProject> recoverLatest() override { return std::nullopt; }

private:
    LocalProject project_;
};

// The document model of the running application over one generated project, opened as from
// the project library, its work on a thread pool.
class OpenDocument {
public:
    explicit OpenDocument(LocalProject project) : store_(project) {
        editor.openProject(project.id);
        while (!editor.project() || editor.busy())
            StallClock::idle(10);
    }

    // The engine double, whose answers a benchmark sets.
    test::FakeEngine engine;

private:
    HeldStore store_;
    test::FakePanels panels_;
    test::MemoryPreferencesBackend preferencesBackend_;
    Preferences preferences_{preferencesBackend_};
    test::RecordingSystemLog systemLog_;
    DiagnosticsLog diagnostics_;
    test::FakeRecognition recognition_;
    ThreadPoolExecutor executor_;

public:
    DocumentModel editor{DocumentServices{engine, store_, panels_, preferences_, systemLog_,
                                          SystemClock::shared(), executor_, diagnostics_,
                                          FileSystem::real(), recognition_}};
};

std::function<bool()> always() {
    return [] { return true; };
}

template <class Widget> Widget* find(const QWidget& within, const char* name) {
    auto* found = within.findChild<Widget*>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "No widget named %s.\n", name);
        std::exit(1);
    }
    return found;
}

// One key typed into `target`, pressed and released, as the keyboard delivers it.
void type(QWidget* target, Qt::Key key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// The row after the selected one chosen, as a click or the Down key chooses it.
void selectNext(QAbstractItemView* list) {
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    const int row = selected.isEmpty() ? list->currentIndex().row() : selected.first().row();
    list->selectionModel()->setCurrentIndex(list->model()->index(row + 1, 0),
                                            QItemSelectionModel::ClearAndSelect);
}

void show(QWidget& sheet, QSize size) {
    sheet.resize(size);
    sheet.show();
    sheet.activateWindow();
}

class Bench {
public:
    explicit Bench(std::set<std::string> chosen) : chosen_(std::move(chosen)) {}

    bool wants(const std::string& sheet, std::size_t size) const {
        std::string named = sheet;
        std::replace(named.begin(), named.end(), ' ', '-');
        return chosen_.empty() || chosen_.contains(named) ||
               chosen_.contains(named + ":" + std::to_string(size));
    }

    void record(const char* sheet, std::size_t size, const char* action, StallClock::Stall stall) {
        std::printf("%s\t%zu\t%s\t%.1f\t%.1f\n", sheet, size, action, stall.threadMilliseconds,
                    stall.wallMilliseconds);
        std::fflush(stdout);
    }

    void bookmarks(std::size_t count);
    void bookmarkTags(std::size_t count);
    // Opens the navigation workspace over the document, timed as the sheet's opening.
    std::unique_ptr<QWidget> openNavigation(const char* sheet, std::size_t count,
                                            OpenDocument& document);
    void links(std::size_t count);
    void structure(std::size_t count);
    void textContrast(std::size_t issues);
    void allColors(std::size_t count);
    void hidden(std::size_t lines);
    void imageReview(std::size_t images);
    void sidebar(std::size_t tags);
    // Opens the sidebar over the document and publishes its project once more.
    std::unique_ptr<DocumentSidebar> openSidebar(const char* sheet, std::size_t tags,
                                                 OpenDocument& document);
    void validatedSidebar(std::size_t tags);
    void mainWindow(std::size_t tags);
    void proposal(std::size_t elements);
    void graphics(std::size_t shapes);

    StallClock clock;
    QuietAnnouncer announcer;

private:
    std::set<std::string> chosen_;
};

std::unique_ptr<QWidget> Bench::openNavigation(const char* sheet, std::size_t count,
                                               OpenDocument& document) {
    std::unique_ptr<QWidget> workspace;
    record(sheet, count, "open",
           clock.measure(
               [&] {
                   workspace.reset(NavigationWorkspace::make(document.editor, announcer, [] {}));
                   show(*workspace, NavigationWorkspace::wanted);
               },
               always()));
    return workspace;
}

void Bench::bookmarks(std::size_t count) {
    const char* sheet = "bookmark editor";
    PDFInspection inspection = Generated::inspection(40);
    Generated::addOutline(inspection, count);
    OpenDocument document(Generated::project(std::move(inspection), 40));
    const std::unique_ptr<QWidget> workspace = openNavigation(sheet, count, document);
    auto* list = find<QAbstractItemView>(*workspace, "navigation.bookmarks.list");
    record(sheet, count, "selection", clock.measure([&] { selectNext(list); }, always()));
    auto* title = find<QLineEdit>(*workspace, "navigation.bookmarks.title");
    record(sheet, count, "keystroke",
           clock.measure([&] { type(title, Qt::Key_X, QStringLiteral("x")); }, always()));
    auto* later = find<QPushButton>(*workspace, "navigation.bookmarks.later");
    record(sheet, count, "button", clock.measure([&] { later->click(); }, always()));
}

// The "Tag" picker of a bookmark that leads to a page, over 40,000 tags, 100 to a page: choosing
// another bookmark lists the elements of its page, and choosing one of them is an edit.
void Bench::bookmarkTags(std::size_t count) {
    const char* sheet = "bookmark tag picker";
    PDFInspection inspection = Generated::inspection(1);
    Generated::addTags(inspection, 40'000);
    Generated::addOutline(inspection, count);
    const auto pages = static_cast<std::size_t>(inspection.pageCount);
    OpenDocument document(Generated::project(std::move(inspection), pages));
    const std::unique_ptr<QWidget> workspace = openNavigation(sheet, count, document);
    auto* list = find<QAbstractItemView>(*workspace, "navigation.bookmarks.list");
    auto* tag = find<QComboBox>(*workspace, "navigation.bookmarks.tag");
    selectNext(list);
    StallClock::idle(100);
    record(sheet, count, "selection", clock.measure([&] { selectNext(list); }, always()));
    record(sheet, count, "edit", clock.measure([&] { type(tag, Qt::Key_Down); }, always()));
}

// The Links tab of the document tools over `count` links without descriptions and 40,000 tags
// in all: the picker built as the sheet opens, a keystroke in the description, another link
// chosen, and Return, which applies the description (a new revision of the project) and moves
// the picker to the next link without one.
void Bench::links(std::size_t count) {
    const char* sheet = "links tab";
    PDFInspection inspection = Generated::inspection(1);
    Generated::addTags(inspection, 40'000 - count + count / 4);
    Generated::addLinks(inspection, count);
    const auto pages = static_cast<std::size_t>(inspection.pageCount);
    OpenDocument document(Generated::project(std::move(inspection), pages));
    document.editor.setToolsTab("Links");
    std::unique_ptr<DocumentTools> tools;
    record(sheet, count, "open",
           clock.measure(
               [&] {
                   tools = std::make_unique<DocumentTools>(
                       std::make_unique<DocumentToolsHost>(document.editor), DocumentToolsSheets{},
                       announcer, [] {});
                   show(*tools, DocumentTools::wanted);
               },
               always()));
    auto* label = find<QLineEdit>(*tools, "links.label");
    auto* picker = find<QComboBox>(*tools, "links.link");
    record(sheet, count, "selection", clock.measure([&] { type(picker, Qt::Key_Down); }, always()));
    record(sheet, count, "keystroke",
           clock.measure([&] { type(label, Qt::Key_X, QStringLiteral("x")); }, always()));
    const std::uint64_t revision = document.editor.project()->revision;
    record(sheet, count, "edit",
           clock.measure([&] { type(label, Qt::Key_Return); },
                         [&] { return document.editor.project()->revision != revision; }));
    record(sheet, count, "edit",
           clock.measure([&] { type(label, Qt::Key_Return); },
                         [&] { return document.editor.project()->revision > revision + 1; }));
}

void Bench::structure(std::size_t count) {
    const char* sheet = "structure workspace";
    PDFInspection inspection = Generated::inspection(1);
    Generated::addTags(inspection, count);
    const auto pages = static_cast<std::size_t>(inspection.pageCount);
    OpenDocument document(Generated::project(std::move(inspection), pages));
    ThreadPoolExecutor preparation;
    std::unique_ptr<StructureWorkspace> workspace;
    record(sheet, count, "open",
           clock.measure(
               [&] {
                   workspace = std::make_unique<StructureWorkspace>(
                       std::make_unique<DocumentStructureHost>(document.editor, preparation),
                       announcer, [] {});
                   show(*workspace, StructureWorkspace::wanted);
               },
               [&] { return !workspace->model().plan().empty(); }));
    auto* list = find<QAbstractItemView>(*workspace, "structure.list");
    record(sheet, count, "selection", clock.measure([&] { selectNext(list); }, always()));
    auto* alt = find<QPlainTextEdit>(*workspace, "structure.alt");
    record(sheet, count, "keystroke",
           clock.measure([&] { type(alt, Qt::Key_X, QStringLiteral("x")); }, always()));
    // Another element chosen after typing: the typed value joins the plan first.
    record(sheet, count, "selection after typing",
           clock.measure([&] { selectNext(list); }, always()));
    auto* later = find<QPushButton>(*workspace, "structure.later");
    record(sheet, count, "button", clock.measure([&] { later->click(); }, always()));

    // The table grid of the plan's table, over the workspace: a keystroke in its summary.
    const char* table = "table workspace";
    QWidget* grid = nullptr;
    const auto gridShown = [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() &&
                (grid = window->findChild<QWidget*>(QStringLiteral("table.summary"))) != nullptr)
                return true;
        return false;
    };
    record(table, count, "open",
           clock.measure([&] { find<QPushButton>(*workspace, "structure.table")->click(); },
                         gridShown));
    record(table, count, "keystroke",
           clock.measure([&] { type(grid, Qt::Key_X, QStringLiteral("x")); }, always()));
}

void Bench::textContrast(std::size_t issues) {
    const char* sheet = "text contrast";
    const std::size_t greys = std::max<std::size_t>(issues / 4, 1);
    PDFInspection inspection = Generated::inspection(20);
    Generated::addColors(inspection, issues * 32, greys);
    OpenDocument document(Generated::project(std::move(inspection), 20));
    const ContrastReport report = Generated::contrastReport(issues, greys);
    ThreadPoolExecutor checks;
    ContrastMeasure measure = [report](const SharedBytes&, const std::vector<GraphicFact>&,
                                       const std::map<std::string, std::string>&,
                                       const std::function<bool()>&) {
        return ContrastResults{report, GraphicReport{}};
    };
    std::unique_ptr<ColorWorkspace> workspace;
    record(sheet, issues, "open",
           clock.measure(
               [&] {
                   workspace = std::make_unique<ColorWorkspace>(
                       std::make_unique<DocumentColorHost>(document.editor), checks, measure,
                       announcer, [] {});
                   show(*workspace, ColorWorkspace::wanted);
                   find<QPushButton>(*workspace, "colors.contrast.check")->click();
               },
               [&] { return workspace->model().report() && !workspace->model().checking(); }));
    auto* list = find<QAbstractItemView>(*workspace, "colors.contrast.list");
    record(sheet, issues, "selection", clock.measure([&] { selectNext(list); }, always()));
    auto* add = find<QPushButton>(*workspace, "colors.contrast.add-fix");
    record(sheet, issues, "button", clock.measure([&] { add->click(); }, always()));
}

void Bench::allColors(std::size_t count) {
    const char* sheet = "all colors";
    PDFInspection inspection = Generated::inspection(84);
    Generated::addColors(inspection, count, 64);
    OpenDocument document(Generated::project(std::move(inspection), 84));
    ThreadPoolExecutor checks;
    ColorWorkspace workspace(std::make_unique<DocumentColorHost>(document.editor), checks,
                             ContrastMeasure{}, announcer, [] {});
    show(workspace, ColorWorkspace::wanted);
    StallClock::idle(200);
    record(sheet, count, "open",
           clock.measure([&] { workspace.modeButton(ColorWorkspaceModel::Mode::colors)->click(); },
                         always()));
    auto* list = find<QAbstractItemView>(workspace, "colors.all.list");
    record(sheet, count, "selection", clock.measure([&] { selectNext(list); }, always()));
    auto* field = find<QLineEdit>(workspace, "color.replacement");
    record(sheet, count, "keystroke",
           clock.measure([&] { type(field, Qt::Key_A, QStringLiteral("A")); }, always()));
    auto* suggest = find<QPushButton>(workspace, "color.suggest");
    record(sheet, count, "button", clock.measure([&] { suggest->click(); }, always()));
}

void Bench::hidden(std::size_t lines) {
    const char* sheet = "advisory hidden";
    PDFInspection inspection = Generated::inspection(200);
    Generated::addContent(inspection, 20'000);
    OpenDocument document(Generated::project(std::move(inspection), 200));
    document.editor.setAdvisoryReport(
        Generated::hiddenReport(*document.editor.project()->inspection, lines));
    document.editor.advisoryCheck = std::string(Advisories::hidden);
    std::unique_ptr<AdvisoryWorkspace> workspace;
    record(sheet, lines, "open",
           clock.measure(
               [&] {
                   workspace =
                       std::make_unique<AdvisoryWorkspace>(document.editor, announcer, [] {});
                   show(*workspace, QSize(800, 660));
               },
               [&] { return !workspace->drawing(); }));
    // The advisory run publishes its status as it goes; the sheet shows it in its status line.
    record(sheet, lines, "model signal",
           clock.measure(
               [&] { document.editor.setAdvisoryStatus(std::string("Checking advisories…")); },
               always()));
    // The project published again, as each change of the draft publishes it: the section is
    // drawn again over the blocks it keeps.
    record(sheet, lines, "publication",
           clock.measure([&] { document.editor.update(*document.editor.project()); }, always()));
    QPushButton* leave = nullptr;
    for (QPushButton* button : workspace->findChildren<QPushButton*>())
        if (!leave && button->text() == QStringLiteral("Leave as is"))
            leave = button;
    if (leave)
        record(sheet, lines, "button", clock.measure([&] { leave->click(); }, always()));
}

void Bench::imageReview(std::size_t images) {
    const char* sheet = "image review";
    auto [pdf, regions] = Generated::imagePages(images);
    ThreadPoolExecutor executor;
    ImageReviewServices services{
        [regions = regions](ByteView, CancellationFlag&) { return regions; },
        [](ByteView, const std::vector<ImageRegion>& shown, bool,
           const std::function<void()>& check) {
            std::vector<ImageAnalysis> found;
            for (const ImageRegion& region : shown) {
                check();
                found.push_back({region.id, {}, {{"Sales rose in the third quarter", 0.9F}}});
            }
            return found;
        },
        nullptr, executor};
    std::unique_ptr<ImageReviewWorkspace> workspace;
    record(sheet, images, "open",
           clock.measure(
               [&] {
                   workspace = std::make_unique<ImageReviewWorkspace>(
                       pdf, std::vector<StructureItem>{},
                       [](const StructureItem& item) { return item.id; }, [] { return true; },
                       [] {}, [](const std::string&, const std::string&) {},
                       ImageReviewWorkspace::CurrentPlan{}, services);
                   show(*workspace, QSize(800, 680));
               },
               [&] { return workspace->controller().regions().has_value(); }));
    auto* field = find<QPlainTextEdit>(*workspace, "imageReview.image.region 1.description");
    record(sheet, images, "keystroke",
           clock.measure([&] { type(field, Qt::Key_A, QStringLiteral("a")); }, always()));
    auto* draft = find<QPushButton>(*workspace, "imageReview.images.draft");
    record(sheet, images, "button",
           clock.measure([&] { draft->click(); },
                         [&] { return !workspace->controller().running(); }, 600, 2000));
}

std::unique_ptr<DocumentSidebar> Bench::openSidebar(const char* sheet, std::size_t tags,
                                                    OpenDocument& document) {
    std::unique_ptr<DocumentSidebar> column;
    record(sheet, tags, "open",
           clock.measure(
               [&] {
                   column = std::make_unique<DocumentSidebar>(document.editor,
                                                              document.editor.project());
                   show(*column, QSize(DocumentSidebar::idealWidth, 800));
               },
               always()));
    // The periodic work publishes the project every 15 seconds; the window hands it on.
    record(sheet, tags, "publication",
           clock.measure([&] { column->setProject(document.editor.project()); }, always()));
    return column;
}

void Bench::sidebar(std::size_t tags) {
    const char* sheet = "sidebar";
    PDFInspection inspection = Generated::inspection(1);
    Generated::addTags(inspection, tags);
    const auto pages = static_cast<std::size_t>(inspection.pageCount);
    LocalProject project = Generated::project(inspection, pages);
    project.edits = Generated::nodeEdits(inspection);
    OpenDocument document(std::move(project));
    const std::unique_ptr<DocumentSidebar> column = openSidebar(sheet, tags, document);
    auto* list = find<QAbstractItemView>(*column, "structure.list");
    record(sheet, tags, "selection", clock.measure([&] { selectNext(list); }, always()));
    auto* search = find<QLineEdit>(*column, "structure.search");
    record(sheet, tags, "keystroke",
           clock.measure([&] { type(search, Qt::Key_P, QStringLiteral("P")); }, always()));
}

// A project of `tags` tags (GeneratedProjects::addTags) over as many pages as they fill.
LocalProject taggedProject(std::size_t tags) {
    PDFInspection inspection = Generated::inspection(1);
    Generated::addTags(inspection, tags);
    const auto pages = static_cast<std::size_t>(inspection.pageCount);
    return Generated::project(std::move(inspection), pages);
}

// The sidebar of a document validated with many failed rules, each found at many places: the
// periodic work publishes the project every 15 seconds, and every edit publishes it too.
void Bench::validatedSidebar(std::size_t tags) {
    const char* sheet = "validated sidebar";
    LocalProject project = taggedProject(tags);
    Generated::addFailedValidation(project, 20);
    OpenDocument document(std::move(project));
    const std::unique_ptr<DocumentSidebar> column = openSidebar(sheet, tags, document);
    // A failed rule's places (200 of them) are made when its row is first expanded.
    find<QToolButton>(*column, "sidebar.section.Checks")->click();
    StallClock::idle(200);
    DisclosureGroup* rule = column
                                ->findChildren<DisclosureGroup*>(
                                    QRegularExpression(QStringLiteral("^checks\\.rule\\.")))
                                .constFirst();
    record(sheet, tags, "expansion", clock.measure([&] { rule->setExpanded(true); }, always()));
}

// The main window's content over a tagged document: an edit of one element that makes a new
// revision of the draft (each a language other than the last), and another element chosen in
// the sidebar's list.
void Bench::mainWindow(std::size_t tags) {
    const char* sheet = "main window";
    OpenDocument document(taggedProject(tags));
    test::AgentDoubles agentDoubles;
    AgentController agents{agentDoubles.services()};
    agents.setEditor(&document.editor);
    std::unique_ptr<ContentView> view;
    record(sheet, tags, "open",
           clock.measure(
               [&] {
                   view = std::make_unique<ContentView>(document.editor, agents);
                   show(*view, MainWindow::defaultSize);
               },
               always()));
    const std::string element = "p" + std::to_string(tags / 2 + 5);
    document.editor.setSelectedNode(element);
    StallClock::idle(200);
    record(sheet, tags, "edit",
           clock.measure([&] { document.editor.setElementLanguage(element, "fr"); }, always()));
    record(sheet, tags, "edit",
           clock.measure([&] { document.editor.setElementLanguage(element, "de"); }, always()));
    auto* list = find<QAbstractItemView>(*view, "structure.list");
    record(sheet, tags, "selection", clock.measure([&] { selectNext(list); }, always()));
}

// The tag proposal sheet as a proposal of `elements` elements arrives from the layout tagger.
void Bench::proposal(std::size_t elements) {
    const char* sheet = "tag proposal";
    PDFInspection inspection = Generated::inspection(200);
    Generated::addContent(inspection, elements);
    LocalProject project = Generated::project(std::move(inspection), 200);
    OpenDocument document(project);
    document.engine.tagging = Generated::proposal(*project.inspection, elements);
    std::unique_ptr<TaggingProposalView> view;
    record(sheet, elements, "open",
           clock.measure(
               [&] {
                   view = std::make_unique<TaggingProposalView>(
                       project.original, project.inspection, false, [] { return true; },
                       [](std::vector<StructureItem>, std::map<std::string, TaggingNote>) {},
                       document.editor.drafting(), announcer);
                   show(*view, TaggingProposalView::wanted);
               },
               always()));
    record(sheet, elements, "publication",
           clock.measure([&] { view->proposeButton()->click(); },
                         [&] { return view->controller().proposal().has_value(); }));
    record(sheet, elements, "button",
           clock.measure([&] { view->flaggedOnly()->click(); }, always()));
}

// One page of light grey squares on white, each below 3:1, all painted by one instruction.
class SquaresPage final : public ContrastPages {
public:
    static constexpr int scale = 2;

    explicit SquaresPage(std::size_t shapes) {
        bitmap_.width = 595 * scale;
        bitmap_.height = 842 * scale;
        bitmap_.rgba.assign(static_cast<std::size_t>(bitmap_.width * bitmap_.height) * 4, 255);
        bitmap_.transform = {scale, 0, 0, -scale, 0, 842.0 * scale};
        for (std::size_t index = 0; index < shapes; ++index) {
            const double x = 10 + static_cast<double>(index % 100) * 5.7;
            const double y = 10 + static_cast<double>((index / 100) % 160) * 5.1;
            GraphicFact fact;
            fact.id = "shape " + std::to_string(index);
            fact.page = 1;
            fact.kind = "graphic";
            fact.bounds = {x, y, x + 3, y + 3};
            fact.color = "#CCCCCC";
            fact.colorID = "color 1";
            facts.push_back(std::move(fact));
            for (int row = 0; row < 3 * scale; ++row)
                for (int column = 0; column < 3 * scale; ++column) {
                    const auto px = static_cast<std::size_t>(x * scale) + column;
                    const auto py = static_cast<std::size_t>((842 - y - 3) * scale) + row;
                    const std::size_t at = (py * static_cast<std::size_t>(bitmap_.width) + px) * 4;
                    bitmap_.rgba[at] = bitmap_.rgba[at + 1] = bitmap_.rgba[at + 2] = 0xCC;
                }
        }
    }

    std::vector<GraphicFact> facts;

    std::size_t pageCount() override { return 1; }
    std::vector<ContrastLine> lines(std::size_t) override { return {}; }
    std::optional<ContrastBitmap> render(std::size_t) override { return bitmap_; }
    PageBox cropBox(std::size_t) override { return {0, 0, 595, 842}; }
    std::string textIn(std::size_t, const PageBox&) override { return {}; }

private:
    ContrastBitmap bitmap_;
};

void Bench::graphics(std::size_t shapes) {
    SquaresPage page(shapes);
    QElapsedTimer timer;
    timer.start();
    const GraphicReport report = ContrastAudit::measureGraphics(page, page.facts, {}, {});
    const double whole = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("graphics check\t%zu\twhole page (worker)\t%.1f\t%.1f\n", shapes, whole, whole);
    if (report.items.size() + report.complex.size() != 1)
        std::fprintf(stderr, "The squares were not merged into one finding.\n");
    // Cancelled as soon as the check has begun (its first question whether it is cancelled):
    // how long until it stops. Both moments are read on one steady clock.
    using Steady = std::chrono::steady_clock;
    std::atomic<bool> begun{false};
    std::atomic<bool> cancelled{false};
    Steady::time_point stopped;
    std::thread worker([&] {
        try {
            ContrastAudit::measureGraphics(page, page.facts, {}, [&] {
                begun = true;
                return cancelled.load();
            });
        } catch (const CancellationError&) {
        }
        stopped = Steady::now();
    });
    while (!begun)
        std::this_thread::yield();
    const Steady::time_point cancelledAt = Steady::now();
    cancelled = true;
    worker.join();
    const double latency =
        std::max(std::chrono::duration<double, std::milli>(stopped - cancelledAt).count(), 0.0);
    std::printf("graphics check\t%zu\tcancellation (worker)\t%.1f\t%.1f\n", shapes, latency,
                latency);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::set<std::string> chosen;
    for (int index = 1; index < argc; ++index)
        chosen.insert(argv[index]);
    Bench bench(chosen);
    // Each sheet at a tenth of its limit, then at the limit.
    struct Sheet {
        const char* name;
        std::size_t sizes[2];
        void (Bench::*run)(std::size_t);
    };
    const Sheet sheets[] = {
        {"bookmark editor", {1'000, 10'000}, &Bench::bookmarks},
        {"bookmark tag picker", {1'000, 10'000}, &Bench::bookmarkTags},
        {"links tab", {1'000, 10'000}, &Bench::links},
        {"structure workspace", {4'000, 40'000}, &Bench::structure},
        {"text contrast", {200, 2'000}, &Bench::textContrast},
        {"all colors", {6'400, 64'000}, &Bench::allColors},
        {"advisory hidden", {200, 2'000}, &Bench::hidden},
        {"image review", {30, 300}, &Bench::imageReview},
        {"sidebar", {2'000, 20'000}, &Bench::sidebar},
        {"validated sidebar", {4'000, 40'000}, &Bench::validatedSidebar},
        {"main window", {4'000, 40'000}, &Bench::mainWindow},
        {"tag proposal", {2'000, 20'000}, &Bench::proposal},
        {"graphics check", {4'000, 16'000}, &Bench::graphics},
    };
    for (const Sheet& sheet : sheets)
        for (const std::size_t size : sheet.sizes)
            if (bench.wants(sheet.name, size))
                (bench.*sheet.run)(size);
    return 0;
}
