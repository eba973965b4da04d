/*
 * Shows the graphics check of the workspace, with a fix and a dismissal for the selected graphic.
 * It shares the frame and the flow of the text panel: handlers write to the workspace, and refresh
 * reads one GraphicsPanelState and sets the widgets from it. The canvas needs no second pass here,
 * because the outlined boxes come from the issue itself and not from page text.
 */
#include "Pelorin/ui/colour/GraphicsPanel.h"

#include "Pelorin/model/colour/ColorWorkspaceModel.h"
#include "Pelorin/model/colour/GraphicsPanelState.h"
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

GraphicsPanel::GraphicsPanel(ColorWorkspaceModel& workspace, PDFCanvasState& canvas,
                             QWidget* parent)
    : QWidget(parent), workspace_(workspace),
      frame_(new ContrastCheckFrame(
          "colors.graphics",
          {QStringLiteral("x-office-spreadsheet"), tr("Check this PDF's graphics"),
           tr("Compares chart shapes, icons and form borders with what surrounds them. You "
              "decide which ones carry meaning.")},
          workspace, canvas, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(frame_);

    // Entries appear in the order they are added, below the frame's headline. Those kept as
    // members change with the state, while the two local labels hold fixed text.
    QVBoxLayout* detail = frame_->detail();
    QWidget* pane = detail->parentWidget();
    QLabel* decide = detailLabel(pane, false);
    decide->setText(tr("These may be decorative, which cannot be detected automatically. If one "
                       "carries meaning, fix it. If it does not, dismiss it."));
    detail->addWidget(decide);
    fixSentence_ = detailLabel(pane, false);
    detail->addWidget(fixSentence_);
    addFix_ = new QPushButton(tr("Add fix to draft"), pane);
    addFix_->setObjectName(QStringLiteral("colors.graphics.add-fix"));
    addFix_->setAutoDefault(false);
    AccentStyle::apply(*addFix_);
    detail->addWidget(addFix_, 0, Qt::AlignLeft);
    // Created without text, since its title depends on the selected graphic and is set in refresh.
    dismiss_ = new QPushButton(pane);
    dismiss_->setObjectName(QStringLiteral("colors.graphics.dismiss"));
    dismiss_->setAutoDefault(false);
    detail->addWidget(dismiss_, 0, Qt::AlignLeft);
    dismissCaption_ = detailLabel(pane, true);
    dismissCaption_->setText(
        tr("Dismissing only tidies this list. It does not resolve a review check."));
    detail->addWidget(dismissCaption_);
    complex_ = detailLabel(pane, true);
    detail->addWidget(complex_);
    notListed_ = detailLabel(pane, true);
    detail->addWidget(notListed_);
    QLabel* scope = detailLabel(pane, true);
    scope->setText(QString::fromUtf8(ContrastAudit::graphicsScope.data(),
                                     static_cast<qsizetype>(ContrastAudit::graphicsScope.size())));
    detail->addWidget(scope);
    // The stretch takes the spare height, which keeps the entries together at the top.
    detail->addStretch(1);

    connect(frame_, &ContrastCheckFrame::rowSelected, this,
            [this](const std::string& id) { workspace_.setSelectedGraphic(id); });
    // The decision is looked up at the click, so it matches the current selection; with none, the
    // click does nothing.
    connect(addFix_, &QPushButton::clicked, this, [this] {
        if (const auto decision = GraphicsPanelState::of(workspace_).decision)
            workspace_.addToDraft(decision->fix.fixes);
    });
    // The issue is copied out of the workspace first, so the call works on a value that does not
    // hang on the selection. One button serves both directions, as the call toggles.
    connect(dismiss_, &QPushButton::clicked, this, [this] {
        if (const std::optional<GraphicIssue> issue = workspace_.graphic())
            workspace_.toggleDismissed(*issue);
    });
}

// Everything comes from a single snapshot, so rows, detail and buttons agree with each other. The
// canvas part below asks the workspace directly for the selected graphic.
void GraphicsPanel::refresh() {
    const GraphicsPanelState state = GraphicsPanelState::of(workspace_);
    frame_->showControls(state.controls);
    frame_->notice()->setVisible(state.notice.has_value());
    frame_->notice()->setText(QString::fromStdString(state.notice.value_or(std::string())));
    frame_->showContent(state.content);
    // The sample is drawn as a shape, so it takes only the border colour from the palette and,
    // unlike a text sample, no font.
    frame_->showRows(
        state.rows,
        [this](const IssueRow& row) {
            return ColorSamples::shape(row.foreground, row.background,
                                       palette().color(QPalette::Mid));
        },
        workspace_.selectedGraphic());
    frame_->headline()->setText(QString::fromStdString(state.headline));
    const bool decided = state.decision.has_value();
    fixSentence_->setVisible(decided);
    // The order of the test matters: the decision may be read only once it is known to exist.
    addFix_->setVisible(decided && !state.decision->fix.fixes.empty());
    dismiss_->setVisible(decided);
    dismissCaption_->setVisible(decided);
    // Without a decision these widgets are hidden and keep their former texts, which the next
    // decision overwrites before they matter.
    if (decided) {
        fixSentence_->setText(QString::fromStdString(state.decision->fix.sentence));
        addFix_->setEnabled(state.decision->fix.addEnabled);
        dismiss_->setText(QString::fromStdString(state.decision->dismissTitle));
        dismiss_->setEnabled(state.decision->dismissEnabled);
    }
    complex_->setVisible(state.complexCaption.has_value());
    complex_->setText(QString::fromStdString(state.complexCaption.value_or(std::string())));
    notListed_->setText(QString::fromStdString(state.notListed));

    const std::optional<LocalProject>& project = workspace_.project();
    // With no graphic selected, the content keeps the page and the empty markers that measuredPage
    // gave it.
    CanvasContent content = ContrastCheckFrame::measuredPage(project, "graphics-");
    if (const std::optional<GraphicIssue> issue = workspace_.graphic()) {
        content.page = issue->page;
        content.selectionId = issue->id();
        // Sent on each refresh without comparing, which cannot loop because no canvas signal is
        // connected to this panel.
        content.markers = pageMarkers(ColorWorkspaceModel::rects(*issue));
    }
    frame_->canvas()->setContent(content);
}

} // namespace pelorin
