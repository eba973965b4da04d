#include "Pelorin/ui/shell/ContentView.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/ui/agent/AgentBanner.h"
#include "Pelorin/ui/panels/DocumentSidebar.h"
#include "Pelorin/ui/panels/FixQueueBar.h"
#include "Pelorin/ui/panels/Inspector.h"
#include "Pelorin/ui/panels/ReadingOrderStrip.h"
#include "Pelorin/ui/panels/WalkthroughBar.h"
#include "Pelorin/ui/panels/Welcome.h"
#include "Pelorin/ui/shell/AlertPresenter.h"
#include "Pelorin/ui/shell/OpeningPane.h"
#include "Pelorin/ui/shell/SheetContents.h"
#include "Pelorin/ui/shell/SheetPresenter.h"
#include "Pelorin/ui/shell/WindowMinimumSize.h"
#include "Pelorin/ui/shell/WindowRoom.h"
#include "Pelorin/ui/shell/WindowTitle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/Divider.h"
#include "Pelorin/ui/widgets/canvas/CanvasArguments.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin {

namespace {

constexpr int sidebarMinimum = 210;
constexpr int sidebarMaximum = 310;
constexpr int inspectorMinimum = 285;
constexpr int inspectorMaximum = 390;

// A bar of the detail column with the divider below it; both show and hide together.
QWidget* withDivider(QWidget* part, QWidget* parent) {
    auto* group = new QWidget(parent);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    part->setParent(group);
    layout->addWidget(part);
    layout->addWidget(divider(group));
    return group;
}

// A side column: its panel, or while a PDF is being opened before its project exists, a pane
// that says the open is working.
QStackedWidget* sideColumn(QWidget* panel, DocumentModel& editor, const char* identifier,
                           const QString& name, QWidget* parent) {
    auto* column = new QStackedWidget(parent);
    column->addWidget(panel);
    auto* opening = new OpeningPane(editor, name, column);
    opening->setObjectName(QString::fromLatin1(identifier));
    column->addWidget(opening);
    return column;
}

} // namespace

ContentView::ContentView(DocumentModel& editor, AgentController& agents, QWidget* parent)
    : QWidget(parent), editor_(editor), agents_(agents) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Screen readers hear notices and the sheets' status and error texts through this label:
    // one pixel in the corner that nobody sees, kept shown because the accessibility layer
    // ignores hidden widgets.
    auto* spoken = new QLabel(this);
    spoken->setObjectName(QStringLiteral("workspace.announcements"));
    spoken->setGeometry(0, 0, 1, 1);
    spoken->setAttribute(Qt::WA_TransparentForMouseEvents);
    announcer_ = std::make_unique<AccessibleAnnouncer>(*spoken);
    root_ = new QStackedWidget(this);
    root_->setObjectName(QStringLiteral("workspace.root"));
    root_->addWidget(makeWelcome());
    root_->addWidget(makeSplit());
    layout->addWidget(root_);

    new WindowMinimumSize(*this, minimumContentSize, host_);
    room_ = new ColumnRoom([this](bool inspector) { makeRoom(inspector); },
                           [this](bool shown) { inspector_->setVisible(shown); }, this);
    contents_ = std::make_unique<SheetContents>(editor_, typedEdits_,
                                                DiagnosticsSources::installed(), *announcer_);
    contents_->setAgents(agents_);
    sheets_ = new SheetPresenter(
        *this, sheetRegistry(editor_, agents_),
        [this](const SheetEntry& entry, std::function<void()> close) {
            return contents_->build(entry, std::move(close));
        },
        this);
    sheets_->setAfterClose("sheet.advisories", [this] { openAfterAdvisories(); });
    alerts_ = new AlertPresenter(
        editor_,
        [this]() -> QWidget* {
            if (QWidget* sheet = sheets_->current())
                return sheet;
            return window();
        },
        this);

    connect(&editor_, &DocumentModel::projectChanged, this, [this] {
        refreshRoot();
        refreshTitle();
        // A project arriving for the PDF shown while it opened is handed to the canvas with its
        // selection, once the open has let go of the file: the page the person is on stays,
        // rather than following the first element's page as a freshly shown project would.
        if (!showsOpeningFile_)
            refreshCanvas();
        focusOpenedDocument();
    });
    // The PDF being opened shows in the canvas before its project exists.
    connect(&editor_, &DocumentModel::openingFileChanged, this, [this] {
        showsOpeningFile_ = editor_.openingFilename().has_value();
        refreshRoot();
        refreshTitle();
        refreshCanvas();
    });
    connect(&editor_, &DocumentModel::savedChanged, this, &ContentView::refreshTitle);
    for (auto changed :
         {&DocumentModel::walkthroughStepChanged, &DocumentModel::fixQueueActiveChanged,
          &DocumentModel::showReadingOrderChanged})
        connect(&editor_, changed, this, &ContentView::refreshDetail);
    connect(&agents_, &AgentController::enabledChanged, this, &ContentView::refreshDetail);
    for (auto changed :
         {&DocumentModel::showCandidateChanged, &DocumentModel::selectedPageChanged,
          &DocumentModel::selectedNodeChanged, &DocumentModel::showReadingOrderChanged})
        connect(&editor_, changed, this, &ContentView::refreshCanvas);
    connect(&editor_, &DocumentModel::showInspectorChanged, this,
            [this] { room_->setShowInspector(editor_.showInspector()); });

    refreshRoot();
    refreshDetail();
    refreshCanvas();
    refreshTitle();
}

void ContentView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // The model's wish for the inspector, once as the content first appears.
    room_->setShowInspector(editor_.showInspector());
}

ContentView::~ContentView() = default;

void ContentView::setProjectLibrary(ProjectStore& store, Executor& executor) {
    contents_->setLibrary(store, executor);
}

int ContentView::stripHeight(bool fixQueue, bool readingOrder) {
    if (fixQueue && readingOrder)
        return 170;
    if (fixQueue)
        return 134;
    return readingOrder ? 66 : 0;
}

QWidget* ContentView::makeWelcome() {
    return new Welcome(editor_, agents_, applicationMotionReduced, this);
}

QWidget* ContentView::makeSplit() {
    split_ = new QSplitter(Qt::Horizontal, this);
    split_->setObjectName(QStringLiteral("workspace.split"));
    split_->setChildrenCollapsible(false);
    documentSidebar_ = new DocumentSidebar(editor_, editor_.project());
    connect(&editor_, &DocumentModel::projectChanged, documentSidebar_,
            [this] { documentSidebar_->setProject(editor_.project()); });
    sidebar_ = sideColumn(documentSidebar_, editor_, "sidebar.opening",
                          documentSidebar_->accessibleName(), split_);
    sidebar_->setMinimumWidth(sidebarMinimum);
    sidebar_->setMaximumWidth(sidebarMaximum);
    split_->addWidget(sidebar_);
    split_->addWidget(makeDetail());
    inspector_ = sideColumn(new Inspector(editor_, inspectorDraft_), editor_, "inspector.opening",
                            tr("Inspector"), split_);
    inspector_->setMinimumWidth(inspectorMinimum);
    inspector_->setMaximumWidth(inspectorMaximum);
    inspector_->setVisible(false);
    split_->addWidget(inspector_);
    split_->setStretchFactor(1, 1);
    return split_;
}

QWidget* ContentView::makeDetail() {
    auto* detail = new QWidget(this);
    detail->setObjectName(QStringLiteral("detail"));
    auto* stack = new QVBoxLayout(detail);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    banner_ = withDivider(new AgentBanner(agents_), detail);
    stack->addWidget(banner_);
    walkthrough_ = withDivider(new WalkthroughBar(editor_, *announcer_), detail);
    stack->addWidget(walkthrough_);
    stack->addWidget(new CanvasBar(editor_, canvasState_, detail));
    stack->addWidget(divider(detail));

    strip_ = new QScrollArea(detail);
    strip_->setObjectName(QStringLiteral("strip"));
    holdsControls(*strip_);
    strip_->setWidgetResizable(true);
    strip_->setFrameShape(QFrame::NoFrame);
    auto* strips = new QWidget;
    auto* stripStack = new QVBoxLayout(strips);
    stripStack->setContentsMargins(0, 0, 0, 0);
    stripStack->setSpacing(0);
    fixQueue_ = withDivider(new FixQueueBar(editor_, *announcer_), strips);
    stripStack->addWidget(fixQueue_);
    readingOrder_ = withDivider(new ReadingOrderStrip(editor_, canvasState_), strips);
    stripStack->addWidget(readingOrder_);
    // The bars keep their own heights at the top of the area.
    stripStack->addStretch(1);
    strip_->setWidget(strips);
    stack->addWidget(strip_);

    canvas_ = new PDFCanvas(canvasState_, detail);
    canvas_->setObjectName(QStringLiteral("canvas"));
    canvas_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    stack->addWidget(canvas_, 1);
    stack->addWidget(divider(detail));
    stack->addWidget(new StatusBar(editor_, applicationMotionReduced, detail));
    return detail;
}

void ContentView::refreshRoot() {
    const bool opening = editor_.openingFilename().has_value();
    root_->setCurrentIndex(editor_.project() || opening ? 1 : 0);
    sidebar_->setCurrentIndex(opening ? 1 : 0);
    inspector_->setCurrentIndex(opening ? 1 : 0);
}

void ContentView::refreshDetail() {
    banner_->setVisible(agents_.enabled());
    walkthrough_->setVisible(editor_.walkthroughStep().has_value());
    const bool fixQueue = editor_.fixQueueActive();
    const bool readingOrder = editor_.showReadingOrder();
    fixQueue_->setVisible(fixQueue);
    readingOrder_->setVisible(readingOrder);
    strip_->setVisible(fixQueue || readingOrder);
    strip_->setFixedHeight(stripHeight(fixQueue, readingOrder));
}

void ContentView::refreshTitle() {
    if (const std::optional<LocalProject>& project = editor_.project())
        window()->setWindowTitle(WindowTitle::text(project->filename, editor_.saved()));
    else if (std::optional<std::string> opening = editor_.openingFilename())
        window()->setWindowTitle(WindowTitle::opening(*opening));
    else
        window()->setWindowTitle(WindowTitle::text(std::nullopt, editor_.saved()));
}

void ContentView::refreshCanvas() {
    CanvasContent content;
    content.data = editor_.displayData();
    content.identity = editor_.displayIdentity();
    if (const std::optional<LocalProject>& project = editor_.project())
        content.projectId = project->id;
    // The overlay's model is cached first, so the page asked for can follow the reading order.
    if (std::optional<ReadingOverlayContext> overlay = editor_.readingOverlayContext())
        content.overlay = std::make_shared<const ReadingOverlayContext>(std::move(*overlay));
    content.page = CanvasArguments::page(editor_);
    content.selectionId = editor_.selectedNode();
    canvas_->setContent(content);
    canvas_->setAccessibleName(CanvasArguments::accessibleName(editor_.showCandidate()));
}

void ContentView::setColumns(Columns columns) {
    if (columns == columns_)
        return;
    columns_ = columns;
    sidebar_->setVisible(columns == Columns::all);
    room_->setColumns(columns);
    emit columnsChanged();
}

bool ContentView::inspectorShown() const {
    return room_->inspectorShown();
}

void ContentView::openAfterAdvisories() {
    if (!editor_.afterAdvisories)
        return;
    const FixTool tool = *editor_.afterAdvisories;
    editor_.afterAdvisories.reset();
    editor_.open(tool);
}

void ContentView::focusOpenedDocument() {
    const std::optional<LocalProject>& project = editor_.project();
    const std::optional<Uuid> shown = project ? std::optional<Uuid>(project->id) : std::nullopt;
    if (shown == shownProject_)
        return;
    shownProject_ = shown;
    // A sheet over the window keeps the keys; closing it gives them back to its opener.
    if (shown && !QApplication::activeModalWidget())
        documentSidebar_->focusFirstControl();
}

void ContentView::makeRoom(bool inspector) {
    QWidget* window = host_.window;
    if (!window)
        return;
    const QRect frame = window->frameGeometry();
    const QRect available = window->screen() ? window->screen()->availableGeometry() : frame;
    const std::optional<QRect> widened = WindowRoom::widened(
        frame, width(), WindowRoom::neededWidth(inspector, columns_ == Columns::detailOnly),
        available);
    if (!widened)
        return;
    const QRect inner = window->geometry();
    const QMargins decorations(inner.left() - frame.left(), inner.top() - frame.top(),
                               frame.right() - inner.right(), frame.bottom() - inner.bottom());
    window->setGeometry(widened->marginsRemoved(decorations));
}

} // namespace pelorin
