/*
 * Shows one of three stacked pages under a switch: an empty one, the draft preview or the PDF
 * canvas. The workspace holds the state: the switch only writes its flag, and the workspace's
 * change signals bring the column back to refresh(), which sets the switch and picks the page. The
 * canvas is then given a newly assembled content value, but only while its page is showing.
 */
#include "Pelorin/ui/structure/StructurePageColumn.h"

#include "Pelorin/model/structure/StructureWorkspaceModel.h"
#include "Pelorin/ui/structure/StructureDraftPreview.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvasState.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin {

namespace {

// These indices must match the order in which the constructor adds the pages to the stack.
constexpr int nothingPage = 0;
constexpr int previewPage = 1;
constexpr int canvasPage = 2;

} // namespace

StructurePageColumn::StructurePageColumn(StructureWorkspaceModel& workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace), canvasState_(std::make_unique<PDFCanvasState>()) {
    setObjectName(QStringLiteral("structure.page-column"));
    setMinimumWidth(minimumWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(6);

    switch_ = new QCheckBox(tr("Reading preview"), this);
    switch_->setObjectName(QStringLiteral("structure.reading-preview"));
    column->addWidget(switch_, 0, Qt::AlignLeft);
    // The page is not changed here; that follows when the workspace reports
    // semanticPreviewChanged.
    connect(switch_, &QCheckBox::toggled, this,
            [this](bool on) { workspace_.setSemanticPreview(on); });

    pages_ = new QStackedWidget(this);
    // A blank widget holds index 0, so the column has something to show while no project is open.
    pages_->addWidget(new QWidget(pages_));
    pages_->addWidget(makePreview());
    canvas_ = new PDFCanvas(*canvasState_, pages_);
    canvas_->setObjectName(QStringLiteral("structure.canvas"));
    canvas_->setAccessibleName(tr("Page"));
    pages_->addWidget(canvas_);
    column->addWidget(pages_, 1);

    connect(&workspace_, &StructureWorkspaceModel::semanticPreviewChanged, this,
            &StructurePageColumn::refresh);
    connect(&workspace_, &StructureWorkspaceModel::planChanged, this,
            &StructurePageColumn::refresh);
    // A new selection can move the canvas to another page but never changes which stacked page
    // shows, so the lighter refresh is enough.
    connect(&workspace_, &StructureWorkspaceModel::selectionChanged, this,
            &StructurePageColumn::refreshCanvas);
    refresh();
}

// Defined here because the header only forward-declares PDFCanvasState, and unique_ptr needs the
// complete type to delete it.
StructurePageColumn::~StructurePageColumn() = default;

QWidget* StructurePageColumn::makePreview() {
    auto* page = new QWidget(pages_);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(12, 4, 12, 0);
    column->setSpacing(4);
    auto* heading = new HeadingLabel(tr("Draft reading preview"), page);
    heading->setFont(TextStyle::headline(heading->font()));
    column->addWidget(heading);
    auto* note = wrappingLabel(
        tr("This shows draft order and alternatives. Test the exported PDF in a screen reader "
           "as well."),
        page);
    TextStyle::secondaryCaption(*note);
    column->addWidget(note);
    preview_ = new StructureDraftPreview(workspace_, page);
    column->addWidget(preview_, 1);
    return page;
}

bool StructurePageColumn::showsPreview() const {
    return pages_->currentIndex() == previewPage;
}

bool StructurePageColumn::showsPage() const {
    return pages_->currentIndex() == canvasPage;
}

void StructurePageColumn::refresh() {
    {
        // Without the blocker, setting the switch from the workspace's flag would emit toggled and
        // write the flag back in the middle of a refresh.
        const QSignalBlocker quiet(switch_);
        switch_->setChecked(workspace_.semanticPreview());
    }
    if (workspace_.semanticPreview())
        pages_->setCurrentIndex(previewPage);
    else
        pages_->setCurrentIndex(workspace_.project() ? canvasPage : nothingPage);
    // Must come after the page is chosen, because refreshCanvas() checks the current page to
    // decide whether to do anything.
    refreshCanvas();
}

void StructurePageColumn::refreshCanvas() {
    // Changes that arrive while the canvas is hidden are skipped; refresh() fills it with current
    // values when its page is shown again.
    if (!showsPage())
        return;
    const std::optional<LocalProject>& project = workspace_.project();
    CanvasContent content;
    if (project) {
        content.data = project->original;
        content.identity = project->inspection->sha256;
        content.projectId = project->id;
    }
    content.page = workspace_.canvasPage();
    content.selectionId = workspace_.selected();
    // The overlay is moved into a shared constant object; when the workspace has none, the
    // content's overlay stays as default-constructed.
    if (std::optional<ReadingOverlayContext> overlay = workspace_.overlayContext())
        content.overlay = std::make_shared<const ReadingOverlayContext>(std::move(*overlay));
    canvas_->setContent(content);
}

} // namespace pelorin
