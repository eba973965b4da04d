/*
 * Shows the text contrast check of the workspace and turns clicks into workspace calls. The
 * constructor fills the detail column that the shared frame supplies, and refresh then reads one
 * ContrastPanelState and spreads it over the controls, rows, detail and canvas. Click handlers
 * change only the workspace; the widgets follow when refresh is called. The canvas is fed
 * separately by refreshCanvas, because the outline of a line depends on page text that the canvas
 * reads after it has been given the page.
 */
#include "Pelorin/ui/colour/ContrastPanel.h"

#include "Pelorin/model/colour/ColorWorkspaceModel.h"
#include "Pelorin/ui/colour/ColorSamples.h"
#include "Pelorin/ui/colour/ContrastCheckFrame.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"
#include "core/checks/ContrastAudit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin {

ContrastPanel::ContrastPanel(ColorWorkspaceModel& workspace, PDFCanvasState& canvas,
                             QWidget* parent)
    : QWidget(parent), workspace_(workspace),
      frame_(new ContrastCheckFrame(
          "colors.contrast",
          {QStringLiteral("preferences-desktop-theme"), tr("Check this PDF's text contrast"),
           tr("Measures every line of selectable text against what is drawn behind it, then "
              "proposes the smallest color change that meets WCAG.")},
          workspace, canvas, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(frame_);

    // The column belongs to the frame and already begins with its headline, so everything added
    // here comes below that. New widgets take the column's own parent.
    QVBoxLayout* detail = frame_->detail();
    QWidget* pane = detail->parentWidget();
    fixSentence_ = detailLabel(pane, false);
    detail->addWidget(fixSentence_);
    addFix_ = new QPushButton(tr("Add fix to draft"), pane);
    addFix_->setObjectName(QStringLiteral("colors.contrast.add-fix"));
    addFix_->setAutoDefault(false);
    AccentStyle::apply(*addFix_);
    detail->addWidget(addFix_, 0, Qt::AlignLeft);
    // The notes get a nested layout so that refresh can replace them without moving the scope
    // texts that follow.
    notesColumn_ = new QVBoxLayout;
    notesColumn_->setSpacing(12);
    detail->addLayout(notesColumn_);
    QLabel* scope = detailLabel(pane, true);
    // The text is passed with its length, so it need not end in a null character.
    scope->setText(QString::fromUtf8(ContrastAudit::scope.data(),
                                     static_cast<qsizetype>(ContrastAudit::scope.size())));
    detail->addWidget(scope);
    QLabel* graphics = detailLabel(pane, true);
    graphics->setText(tr("Graphics and form borders need 3:1: see Graphics to review."));
    detail->addWidget(graphics);
    detail->addStretch(1);

    connect(frame_, &ContrastCheckFrame::rowSelected, this,
            [this](const std::string& id) { workspace_.setSelectedIssue(id); });
    connect(addAllButton(), &QPushButton::clicked, this,
            [this] { workspace_.addToDraft(workspace_.fixAll()); });
    // The state is computed anew on each click, so the fix added is that of the line selected now,
    // not the one selected at the last refresh.
    connect(addFix_, &QPushButton::clicked, this, [this] {
        if (const std::optional<FixEntry> fix = ContrastPanelState::of(workspace_).fix)
            workspace_.addToDraft(fix->fixes);
    });
    // Page text arrives after the content was set; this second pass adds the outline that the
    // first could not place.
    connect(frame_->canvas(), &PDFCanvas::pageTextShown, this, &ContrastPanel::refreshCanvas);
}

QPushButton* ContrastPanel::addAllButton() const {
    return frame_->panelButton();
}

void ContrastPanel::refresh() {
    const ContrastPanelState state = ContrastPanelState::of(workspace_);
    frame_->showControls(state.controls);
    frame_->showContent(state.content);
    addAllButton()->setVisible(state.addAllTitle.has_value());
    addAllButton()->setText(QString::fromStdString(state.addAllTitle.value_or(std::string())));
    addAllButton()->setEnabled(state.addAllEnabled);
    frame_->showRows(
        state.rows,
        [this](const IssueRow& row) {
            return ColorSamples::text(row.foreground, row.background, TextStyle::callout(font()),
                                      palette().color(QPalette::Mid));
        },
        workspace_.selectedIssue());
    frame_->headline()->setText(QString::fromStdString(state.headline));
    fixSentence_->setVisible(state.fix.has_value());
    fixSentence_->setText(state.fix ? QString::fromStdString(state.fix->sentence) : QString());
    // A fix may carry a sentence but no changes. The sentence then shows without a button, as
    // there is nothing to add.
    addFix_->setVisible(state.fix && !state.fix->fixes.empty());
    addFix_->setEnabled(state.fix && state.fix->addEnabled);
    // Deleting a label also takes it out of its layout. The vector is emptied right after, so that
    // notes() hands out no dangling pointers.
    for (QLabel* note : notes_)
        delete note;
    notes_.clear();
    for (const std::string& text : state.notes) {
        QLabel* note = detailLabel(frame_->headline()->parentWidget(), true);
        note->setText(QString::fromStdString(text));
        notesColumn_->addWidget(note);
        notes_.push_back(note);
    }
    refreshCanvas();
}

// Runs from refresh and from the canvas's pageTextShown signal, so it must tolerate being called
// with nothing changed.
void ContrastPanel::refreshCanvas() {
    const std::optional<LocalProject>& project = workspace_.project();
    const std::optional<ContrastIssue> issue = workspace_.issue();
    CanvasContent content = ContrastCheckFrame::measuredPage(project, "contrast-");
    if (issue) {
        content.page = issue->page;
        content.selectionId = issue->id;
        // The outline follows the text the canvas read of the issue's page.
        const CanvasPageText* text = frame_->canvas()->shownText();
        // Issue pages count from 1 and the canvas's text pages from 0: an issue on page 3 needs
        // text page 2. While the canvas still holds another page's text, the markers stay empty.
        if (text && text->source && text->page == issue->page - 1) {
            const PageTextSource& source = *text->source;
            content.markers = pageMarkers(
                ColorWorkspaceModel::rects(*issue, source.text(), [&](const TextRange& range) {
                    return source.rects(range);
                }));
        }
    }
    // Reading the page's text calls here again: only a change reaches the canvas.
    auto shown = std::make_tuple(content.identity, content.projectId, content.page,
                                 content.selectionId, content.markers);
    // Only these five values count as a change; the identity stands for the document, since it
    // contains the project's revision. Before the first call shown_ is empty, so the first content
    // passes.
    if (shown == shown_)
        return;
    // Remembered before the canvas is told, so that a signal sent from within setContent already
    // compares against the new content.
    shown_ = std::move(shown);
    frame_->canvas()->setContent(content);
}

} // namespace pelorin
